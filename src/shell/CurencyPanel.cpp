/*
 * Shows the player's currencies, level and power, and opens other screens from its buttons. Start
 * fetches the profile and level table, subscribes to the change events and fills the bar once.
 * After that, plain events set a figure directly, while the animation events go through CountUp.
 * Both ways store the figure reached, which is where the next count-up begins. The power arrives
 * through a shared hook that Start installs and OnDestroy clears.
 */
#include "shell/CurencyPanel.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/ClickBinding.h"
#include "framework/ui/TabsUI.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/ShopManager.h"
#include "progression/PlayerLevelData.h"
#include "progression/PowerCalculator.h"
#include "shell/GameManager.h"
#include "shell/MainTabs.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

// Diamonds are written in full up to and including this figure: 9999 stays "9999", and 10000
// already takes the short form.
constexpr int DIAMOND_PLAIN_LIMIT = 9999;

// NumberPart and UnitPart split this text at its first blank, so a change of format here must be
// matched there.
std::string Short(const BigInteger& value) {
    return NumberConverter::ToStringN0(value, NumberLengthType::Short);
}

std::string FixedTwo(float value) {
    return fmt::format("{:.2f}", value);
}

}  // namespace

float CurencyPanel::NumberPart(const std::string& shortText) {
    // Without a blank, find returns npos and substr takes the whole text, so "950" is parsed as it
    // stands.
    const std::string head = shortText.substr(0, shortText.find(' '));
    float value = 0.0f;
    const auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), value);
    // The number must use up the whole head. A text such as "1,234" stops at the comma and gives 0
    // rather than a misleading 1.
    if (error != std::errc() || end != head.data() + head.size() || !std::isfinite(value)) return 0.0f;
    return value;
}

std::string CurencyPanel::UnitPart(const std::string& shortText) {
    const size_t blank = shortText.find(' ');
    return blank == std::string::npos ? std::string() : shortText.substr(blank + 1);
}

void CurencyPanel::Start() {
    BaseUI::Start();
    playerProfile = GameManager::Profile<PlayerProfile>();
    playerLevelDatas = GameManager::Data<PlayerLevelData>();
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &CurencyPanel::ReloadGold);
    bus.AddListener(this, &CurencyPanel::ReloadGoldWithAnimation);
    bus.AddListener(this, &CurencyPanel::ReloadLevel);
    bus.AddListener(this, &CurencyPanel::ReloadDiamond);
    bus.AddListener(this, &CurencyPanel::ReloadDiamondWithAnimation);
    Ref<CurencyPanel> self(this);
    BindClick(settingButton.Get(), this, &CurencyPanel::OnSettingClick);
    BindClick(profileButton.Get(), this, &CurencyPanel::OnOpenProfileClick);
    BindClick(goldButton.Get(), this, &CurencyPanel::OnGoldClick);
    BindClick(gemButton.Get(), this, &CurencyPanel::OnGemClick);
    // Besides filling the texts, these calls set the stored gold and diamond figures, so the first
    // count-up starts from the player's real totals.
    ReloadLevel();
    ReloadGold();
    ReloadDiamond();
    // The hook is a single shared slot that can be called at any time. The closure tests its Ref
    // first, so it does nothing once the panel is gone.
    PowerScreenHooks::setPower = [self](const BigInteger& power) {
        if (self) self->SetPower(power);
    };
    ServiceManager* services = ServiceManager::ExistingInstance();
    // Shows the total already computed; later totals come through the hook.
    if (const PowerCalculator* power = services ? services->PowerCalculator.get() : nullptr)
        SetPower(power->TotalPower);
}

void CurencyPanel::OnDestroy() {
    PowerScreenHooks::setPower = nullptr;
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(this, &CurencyPanel::ReloadGold);
    bus.RemoveListener(this, &CurencyPanel::ReloadGoldWithAnimation);
    bus.RemoveListener(this, &CurencyPanel::ReloadLevel);
    bus.RemoveListener(this, &CurencyPanel::ReloadDiamond);
    bus.RemoveListener(this, &CurencyPanel::ReloadDiamondWithAnimation);
    // CountUp sets these texts as the target of its tweens, so killing by text stops the colour,
    // scale and number animations together.
    for (Text* text : {goldValue.Get(), diamondValue.Get()}) {
        if (text) Tween::Kill(text);
    }
}

void CurencyPanel::ShowGold(const BigInteger& gold) {
    if (goldValue) goldValue->SetText(Short(gold));
    // Stored even when there is no text, so the figure stays current for the next count-up.
    tempGoldValueNow = gold;
}

void CurencyPanel::ShowDiamond(const BigInteger& diamond) {
    if (diamondValue) diamondValue->SetText(diamond > DIAMOND_PLAIN_LIMIT ? Short(diamond) : diamond.ToString());
    tempDiamondValueNow = diamond;
}

void CurencyPanel::ReloadGold(GoldChangedEvent& e) {
    ShowGold(e.curGold);
}

void CurencyPanel::ReloadGold() {
    if (playerProfile) ShowGold(playerProfile->currentGold);
}

void CurencyPanel::ReloadDiamond(DiamondChangedEvent& e) {
    ShowDiamond(e.curDiamond);
}

void CurencyPanel::ReloadDiamond() {
    if (playerProfile) ShowDiamond(playerProfile->currentDiamond);
}

void CurencyPanel::ReloadLevel(ExpChangedEvent&) {
    ReloadLevel();
}

void CurencyPanel::ReloadLevel() {
    if (!playerProfile) return;
    const int level = playerProfile->currentPlayerLevel;
    const int exp = playerProfile->currentExp;
    // Without a level table the requirement is 0, which the bar below treats as full.
    const int require = playerLevelDatas ? playerLevelDatas->GetLevelExpRequire(level) : 0;
    if (levelText) levelText->SetText(std::to_string(level));
    // A table without a requirement for the level shows a full bar rather than a division by zero.
    if (levelSlider) levelSlider->SetValue(require > 0 ? static_cast<float>(exp) / static_cast<float>(require) : 1.0f);
    if (levelProgressText) levelProgressText->SetText(fmt::format("{}/{}", exp, require));
}

void CurencyPanel::ReloadGoldWithAnimation(GoldChangedNeedAnimationEvent& e) {
    CountUp(goldValue.Get(), tempGoldValueNow, e.curGold, GOLD_POP_SCALE, goldCrBigNumberText);
    if (playerProfile) tempGoldValueNow = playerProfile->currentGold;
}

void CurencyPanel::ReloadGoldWithAnimation() {
    if (!playerProfile) return;
    CountUp(goldValue.Get(), tempGoldValueNow, playerProfile->currentGold, GOLD_POP_SCALE, goldCrBigNumberText);
    tempGoldValueNow = playerProfile->currentGold;
}

void CurencyPanel::ReloadDiamondWithAnimation(DiamondChangedNeedAnimationEvent& e) {
    CountUp(diamondValue.Get(), tempDiamondValueNow, e.curDiamond, DIAMOND_POP_SCALE, diamondCrBigNumberText);
    // Updated as soon as the count starts, not when it ends, so a second event during the
    // animation counts on from this total.
    tempDiamondValueNow = e.curDiamond;
}

void CurencyPanel::ReloadDiamondWithAnimation() {
    if (!playerProfile) return;
    CountUp(diamondValue.Get(), tempDiamondValueNow, playerProfile->currentDiamond, DIAMOND_POP_SCALE,
            diamondCrBigNumberText);
    tempDiamondValueNow = playerProfile->currentDiamond;
}

// Animates a figure from its old to its new value. The text turns green and grows while the number
// runs, then returns to white and normal size when the count completes. Every tween has the text
// as its target and is linked to its life, so a new call or OnDestroy can stop the whole set
// through the text alone.
void CurencyPanel::CountUp(Text* text, const BigInteger& oldValue, const BigInteger& newValue, float popScale,
                           std::string& unitField) {
    if (!text) return;
    const std::string newText = Short(newValue);
    const std::string oldText = Short(oldValue);
    // The count runs on the bare numbers of the short texts: "1.2 K" to "1.5 K" counts from 1.2 to
    // 1.5, and the unit is added again at each step.
    const float from = NumberPart(oldText);
    const float to = NumberPart(newText);

    // Ends a run still in progress before the new tweens start; otherwise two counters would write
    // to the same text.
    Tween::Kill(text, true);
    Transform* tf = &text->transform();
    Ref<Text> ref(text);
    // The scale tweens use a plain Transform pointer without a check of their own, so they depend
    // on this link to stop when the text goes away. The colour and number setters also test the
    // Ref.
    const std::weak_ptr<void> link = text->LifeToken();
    Tween::To([ref] { return ref ? ref->color : Color::white(); },
              [ref](Color c) {
                  if (ref) ref->color = c;
              },
              Color(0, 1, 0, 1), POP_SECONDS)
        .SetTarget(text)
        .SetLink(link);
    Tween::To([tf] { return tf->localScale(); }, [tf](Vector3 s) { tf->SetLocalScale(s); },
              Vector3(popScale, popScale, popScale), POP_SECONDS)
        .SetTarget(text)
        .SetLink(link);

    unitField = UnitPart(newText);
    // The counter gets its own copy of the unit, so it neither reaches into the panel nor changes
    // when the field is overwritten.
    const std::string unit = unitField;
    TweenHandle counter;
    if (!unit.empty()) {
        counter = Tween::Value(from, to, COUNT_UP_SECONDS, [ref, unit](float v) {
            if (ref) ref->SetText(FixedTwo(v) + " " + unit);
        });
    } else {
        // Figures without a unit are counted as whole numbers, so no decimals flicker by; 120 to
        // 950 ends on "950 " with a trailing blank.
        const auto whole = [](float v) { return static_cast<long long>(std::trunc(v)); };
        counter = Tween::Value(whole(from), whole(to), COUNT_UP_SECONDS, [ref](long long v) {
            if (ref) ref->SetText(std::to_string(v) + " ");
        });
    }
    // Pop and count start together, the pop taking 0.1 s and the count 0.45 s. The text therefore
    // stays green and enlarged for about 0.35 s before this callback starts the 0.1 s return.
    counter.SetEase(Ease::Linear).SetTarget(text).SetLink(link).OnComplete([ref, tf, link] {
        Tween::To([tf] { return tf->localScale(); }, [tf](Vector3 s) { tf->SetLocalScale(s); }, Vector3(1, 1, 1),
                  POP_SECONDS)
            .SetTarget(ref.Get())
            .SetLink(link);
        // These closing tweens carry the same target and link as the first ones, so they too can
        // be killed through the text.
        Tween::To([ref] { return ref ? ref->color : Color::white(); },
                  [ref](Color c) {
                      if (ref) ref->color = c;
                  },
                  Color(1, 1, 1, 1), POP_SECONDS)
            .SetTarget(ref.Get())
            .SetLink(link);
    });
}

void CurencyPanel::SetPower(const BigInteger& power) {
    if (powerTxt) powerTxt->SetText(Short(power));
}

void CurencyPanel::OnSettingClick() {
    // An unset callback means the settings screen has not been installed; the click is then only
    // logged.
    if (showSettings) {
        showSettings();
    } else {
        Log::Info("Top bar: the settings screen would open (not built yet)");
    }
}

void CurencyPanel::OnOpenProfileClick() {
    if (showUserProfile) {
        showUserProfile();
    } else {
        Log::Info("Top bar: the user profile would open (not built yet)");
    }
}

void CurencyPanel::OnGoldClick() {
    OpenShop(ShopCategory::Gold);
}

void CurencyPanel::OnGemClick() {
    OpenShop(ShopCategory::Gem);
}

// Opens the shop on a given page. A missing or still locked shop ends the call before anything
// changes, so the player stays on the current tab.
void CurencyPanel::OpenShop(ShopCategory category) {
    ServiceManager* services = ServiceManager::ExistingInstance();
    const ShopManager* shop = services ? services->ShopManager.get() : nullptr;
    if (!shop || !shop->IsShopUnlock()) return;
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) {
        // The tab is switched before the page is chosen, and this happens even when no page
        // callback is installed.
        if (TabsUI* tabs = ui->mainTabs.Get()) tabs->OnTabButtonClicked(main_tabs::SHOP);
    }
    if (showShopCategory) {
        showShopCategory(category);
    } else {
        Log::Infof("Top bar: the shop would open on its {} page (not built yet)", EnumToString(category));
    }
}

}  // namespace rh
