#pragma once
// A button of the main screen's bottom tab bar. Its tab unlocks at a stage set by the configuration (by the
// tab's place in the bar); while locked it shows a lock and a tap tells the player when it unlocks. The
// current tab grows wider and taller and its icon larger.
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/TabsUI.h"

namespace rh {

class Image;
class RectTransform;
class Text;

class MainBottomTab : public TabButtonUI {
public:
    static constexpr float EFFECT_SECONDS = 0.2f;
    static constexpr float ACTIVE_WIDTH = 1.5f;
    static constexpr float ACTIVE_HEIGHT = 1.2f;
    static constexpr float ACTIVE_ICON_SCALE = 1.5f;

    Ref<Text> tabTxt;
    Ref<RectTransform> iconTrans;
    Ref<Image> icon;
    Ref<GameObject> lockIcon;
    std::string lockIconSprite = "icon_lock";
    std::string unlockIconSprite;
    float orginalWidth = 0.0f;
    float originalHeight = 0.0f;
    Sequence animSeq;

    void SetLockState(LockState state) override;
    void SetActiveEffect(bool isActive) override;
    void OnLockClicked() override;
    void CheckUnlockState();
    // The stage the tab unlocks at, by its place in the bar; 0 or less: not in this version.
    int GetUnlockStage() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A page of the main tab bar whose screen is not part of this build: showing it writes what it would open to
// the log.
class MainTabPage : public BaseUI {
public:
    std::string screenName;
    // A full-screen page hides the side columns while it is open.
    bool fullScreen = true;
    void Show() override;
    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;
};

}  // namespace rh
