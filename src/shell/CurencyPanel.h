#pragma once
// The main screen's top bar: gold and diamonds (with a count-up when they rise), the player level with its
// experience bar, the total power, and the buttons to the settings, the profile and the shop.
#include <functional>
#include <string>

#include "engine/core/BigInteger.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "liveops/ShopCategory.h"
#include "shell/PlayerEvents.h"

namespace rh {

class Button;
class PlayerLevelData;
class PlayerProfile;
class RectTransform;
class Slider;
class Text;

class CurencyPanel : public BaseUI, public EventListenerOwner {
public:
    static constexpr float COUNT_UP_SECONDS = 0.45f;
    static constexpr float POP_SECONDS = 0.1f;
    static constexpr float GOLD_POP_SCALE = 1.4f;
    static constexpr float DIAMOND_POP_SCALE = 1.2f;

    Ref<Text> goldValue;
    Ref<Text> diamondValue;
    Ref<Text> levelText;
    Ref<Text> levelProgressText;
    Ref<Text> powerTxt;
    Ref<RectTransform> goldIconTf;
    Ref<RectTransform> diamondIconTf;
    Ref<RectTransform> levelIconTf;
    Ref<Slider> levelSlider;
    Ref<Button> settingButton;
    Ref<Button> profileButton;
    Ref<Button> goldButton;
    Ref<Button> gemButton;

    PlayerProfile* playerProfile = nullptr;
    const PlayerLevelData* playerLevelDatas = nullptr;
    // The gold figure last shown; the gold count-up starts from it.
    BigInteger tempGoldValueNow;
    // The diamond figure last shown; the diamond count-up starts from it.
    BigInteger tempDiamondValueNow;
    // The unit shown during a count-up.
    std::string goldCrBigNumberText;
    std::string diamondCrBigNumberText;

    // The screens the buttons open, installed by those screens when they are built. While one is missing the
    // button writes what it would open to the log.
    std::function<void()> showSettings;
    std::function<void()> showUserProfile;
    std::function<void(ShopCategory)> showShopCategory;

    // Plain refreshes: the event's total, or the profile's without an event. The level refresh reads the
    // profile either way.
    void ReloadGold(GoldChangedEvent& e);
    void ReloadGold();
    void ReloadDiamond(DiamondChangedEvent& e);
    void ReloadDiamond();
    void ReloadLevel(ExpChangedEvent& e);
    void ReloadLevel();
    // Refreshes with the count-up.
    void ReloadGoldWithAnimation(GoldChangedNeedAnimationEvent& e);
    void ReloadGoldWithAnimation();
    void ReloadDiamondWithAnimation(DiamondChangedNeedAnimationEvent& e);
    void ReloadDiamondWithAnimation();
    // The power text in its short form.
    void SetPower(const BigInteger& power);

    void OnSettingClick();
    void OnOpenProfileClick();
    void OnGoldClick();
    void OnGemClick();

    // The number part and the unit of a short number text ("1.2 K" gives 1.2 and "K"; "950" gives 950 and "").
    static float NumberPart(const std::string& shortText);
    static std::string UnitPart(const std::string& shortText);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowGold(const BigInteger& gold);
    void ShowDiamond(const BigInteger& diamond);
    // Steps of the count-up shared by gold and diamonds.
    void CountUp(Text* text, const BigInteger& oldValue, const BigInteger& newValue, float popScale,
                 std::string& unitField);
    void OpenShop(ShopCategory category);
};

}  // namespace rh
