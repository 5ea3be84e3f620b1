#pragma once
// Closes the panel on its object after a countdown of whole seconds, telling the caller each second and at
// the end. Hiding the panel earlier ends the countdown at its next second, with the end callback.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rh {

class BaseUI;
class CountDownProcessPause;
class ProcessManager;

class AutoCloseUI : public Component {
public:
    float delayAutoClose = 5.0f;
    Ref<BaseUI> baseUIComponent;
    std::unique_ptr<CountDownProcessPause> countDownProcess;
    std::function<void(int)> onTimeUpdate;
    std::function<void()> onTerminate;

    AutoCloseUI();
    ~AutoCloseUI() override;

    // A delay below 0 means delayAutoClose; the fraction of a second is dropped.
    void StartAutoClose(float delay, std::function<void(int)> _onTimeUpdate, std::function<void()> _onTerminate);
    // Ends the running countdown now, which closes the panel.
    void DisposeProcessAutoClose();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCountDownUpdate(int current);
    void OnCountDownEnd();
    ProcessManager* Processes() const;
};

}  // namespace rh
