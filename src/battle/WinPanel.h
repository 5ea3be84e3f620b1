#pragma once
// The result of a won battle: the reward (credited as soon as the pop-up is filled), a claim button and an
// advertisement button that multiplies the reward, then the chain of what follows.
#include <deque>
#include <functional>

#include "engine/core/Component.h"
#include "shell/WinPanelShowRequest.h"

namespace rh {

class WinPanel : public Component {
public:
    float waitTime = 1.0f;

    void SetInfosAndShow(WinPanelShowRequest request);
    bool IsVisible() const { return visible; }
    // The claim button: the pop-up closes and the chain runs.
    void OnClaimClicked();

    // The request shown now.
    const WinPanelShowRequest& Current() const { return current; }
    bool claimButtonsEnabled = false;

protected:
    void Update() override;

private:
    void Show(WinPanelShowRequest request);
    void HideAndRunChain();

    WinPanelShowRequest current;
    std::deque<WinPanelShowRequest> queueShowRequest;
    bool visible = false;
    float showIn = -1.0f;
};

}  // namespace rh
