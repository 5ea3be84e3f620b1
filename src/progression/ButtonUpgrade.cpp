/*
 * Runs one upgrade button: it shows the price, the step from the present bonus to the next, and
 * two rows of advertisement offers, and turns presses into upgrades through the UpgradeManager.
 * SetInfo redraws the whole button at the start and after each upgrade, while a gold change goes
 * through RefreshGoldState, which redraws what depends on the player's gold. That refresh also
 * sets canUpgradeByAds, which both buying click handlers consult. SetLevelUpInfo likewise leaves
 * isLevelWagonUp for LevelUp to pass on. Methods that need the manager skip that work while there
 * is none.
 */
#include "progression/ButtonUpgrade.h"

#include <charconv>

#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/utils/EnumNames.h"
#include "framework/utils/NumberConverter.h"
#include "framework/utils/TableMath.h"
#include "progression/UpgradeManager.h"
#include "progression/UpgradeProfile.h"
#include "progression/UpgradeTrainPanel.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "services/TrackingManager.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerEvents.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"

namespace rh {

namespace {

const GameConfig* Config() {
    return GameManager::Data<GameConfig>();
}

std::string Short(const BigInteger& value) {
    return NumberConverter::ToStringN0(value, NumberLengthType::Short);
}

// Accepts null, so optional parts of the button need no check by the caller, and leaves an object
// alone when it is already in the wanted state.
void SetShown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Builds rich text in which the new value alone is coloured.
std::string OldToNew(const std::string& oldValue, const std::string& newValue) {
    return oldValue + ButtonUpgrade::VALUE_ARROW + "<color=" + ButtonUpgrade::NEW_VALUE_COLOR + ">" + newValue +
           "</color>";
}

}  // namespace

std::string ButtonUpgrade::ShortFloatText(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale: 1.5 gives "1.5" and 20 gives "20", with no trailing zeros.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Looked up at each use and not stored, so callers must handle null each time.
UpgradeManager* ButtonUpgrade::Manager() const {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->UpgradeManager.get() : nullptr;
}

void ButtonUpgrade::Start() {
    if (upgradeCountTxt) SetShown(upgradeCountTxt->gameObject(), false);
    // Has to come before SetInfo, because it chooses the advertisement button and the count text
    // that SetInfo then fills.
    SetupAbTest();
    SetInfo();
    EventManager::Instance().AddListener(this, &ButtonUpgrade::OnGoldChanged);
    languageRevision_ = Localization::Revision();
    // The handler is run once by hand, so the tutorial check and the panel height do not wait for
    // the first real change of gold.
    GoldChangedEvent now;
    OnGoldChanged(now);
}

void ButtonUpgrade::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void ButtonUpgrade::Update() {
    // The word tables or the language changed.
    if (Localization::Revision() == languageRevision_) return;
    // Stored before the handler runs, so one change is handled once and not on every frame.
    languageRevision_ = Localization::Revision();
    OnLanguageChanged();
}

void ButtonUpgrade::SetupAbTest() {
    // An empty list leaves buyAdsBut and adsCountTxt as they were, and spares the wrapping a size
    // of 0.
    if (buyAdsButOptions.empty()) return;
    const GameConfig* config = Config();
    const int variant = WrapIndex(config ? config->adsUpgradeType : 0, static_cast<int>(buyAdsButOptions.size()));
    // Every variant is hidden first; RefreshGoldState later shows the chosen one if the offer
    // applies.
    for (size_t i = 0; i < buyAdsButOptions.size(); ++i)
        SetShown(buyAdsButOptions[i], false);
    buyAdsBut = buyAdsButOptions[variant];
    // The list of count texts may be shorter than the list of buttons; a variant without one gets
    // null, and SetInfo then skips the count.
    adsCountTxt = variant < static_cast<int>(adsCountOptions.size()) ? adsCountOptions[variant] : nullptr;
}

void ButtonUpgrade::RefreshGoldState() {
    UpgradeManager* manager = Manager();
    if (!manager) return;
    const bool affordable = manager->CanUpgradeByGold(upgradeType);
    if (textUpgradePrice) textUpgradePrice->color = affordable ? Color::white() : Color(1, 0, 0, 1);
    if (upgradeCountTxt) {
        const UpgradeProfile* profile = manager->upgradeProfile;
        upgradeCountTxt->SetText(std::to_string(profile ? profile->GetUpgradeCount(upgradeType) : 0));
    }
    // The advertisement is offered as a way out when gold falls short, so it vanishes as soon as
    // the price can be paid.
    canUpgradeByAds = !affordable && manager->CanUpgradeBuyAds(upgradeType);
    SetShown(buyAdsBut, canUpgradeByAds);
    // Must follow the change of visibility, since the rows are placed by what is active now.
    PlaceOfferRows();
}

void ButtonUpgrade::SetInfo() {
    UpgradeManager* manager = Manager();
    if (!manager) return;
    const BigInteger price = manager->GetUpgradeCost(upgradeType);
    if (textUpgradePrice)
        textUpgradePrice->SetText(price > BigInteger(PLAIN_PRICE_MAX) ? Short(price) : price.ToString());
    RefreshGoldState();

    const int b = manager->GetCurrentUpgradeBonus(upgradeType);
    const int n = manager->GetNextUpgradeBonus(upgradeType);
    if (textUpgradeValue) {
        switch (upgradeType) {
            case UpgradeType::AttackBonus:
            case UpgradeType::GoldBonus: {
                // One large number switches both to the short form, so the two sides match: 990
                // and 1010 both go through Short, while 980 and 990 are written out in full.
                const bool large = b >= 1000 || n >= 1000;
                const std::string from = large ? Short(BigInteger(b)) : std::to_string(b);
                const std::string to = large ? Short(BigInteger(n)) : std::to_string(n);
                textUpgradeValue->SetText(OldToNew("+" + from + "%", "+" + to + "%"));
                break;
            }
            case UpgradeType::MergeWagon:
                textUpgradeValue->SetText(Localization::Get(MERGE_WORD) + " x" + std::to_string(b));
                break;
            case UpgradeType::BuyWagon: {
                const UpgradeProfile* profile = manager->upgradeProfile;
                textUpgradeValue->SetText("+" + std::to_string(b) + " " + Localization::Get(WAGON_WORD) + " Lv" +
                                          std::to_string(profile ? profile->GetLevelWagonBuy() : 1));
                break;
            }
            default:
                break;
        }
    }
    if (adsCountTxt) {
        const GameConfig* config = Config();
        const int limit = config ? config->adsUpgradePerDay : 0;
        // Shows what is left of the day's limit, not what was used: a limit of 5 with 2 used reads
        // "(3/5)".
        adsCountTxt->SetText("(" + std::to_string(limit - manager->GetAdsCount(upgradeType)) + "/" +
                             std::to_string(limit) + ")");
    }
    // Cleared here because SetLevelUpInfo sets the flag but does not clear it; an old true would
    // otherwise reach the next LevelUp.
    isLevelWagonUp = false;
    SetLevelUpInfo();
    // Comes last, once the offer rows have been shown or hidden for the new state.
    if (panel) panel->RecalculateMaxHeightAndNotifyHeightChange();
}

void ButtonUpgrade::SetLevelUpInfo() {
    UpgradeManager* manager = Manager();
    const RawUpgradeBonus* offer = manager ? manager->CheckShowOfferLevelUp(upgradeType) : nullptr;
    // Holds a copy of the offer, so it does not depend on the manager's row staying in place.
    levelUpData = offer ? std::optional<RawUpgradeBonus>(*offer) : std::nullopt;
    SetShown(groupOfferLevelUpUpgrade, offer != nullptr);
    PlaceOfferRows();
    if (!offer) return;
    const RawUpgradeBonus* current = manager->GetCurrentUpgradeLevelData(upgradeType);
    // Before the first level there is no current row, so the offer's own base bonus serves as the
    // old value.
    const float a = current ? current->Bonus : offer->BaseBonus;
    // The old value is cut to a whole number while the new one keeps its fraction, so 1.5 to 2.5
    // reads as 1 to 2.5.
    const std::string from = std::to_string(TruncateToInt(a));
    const std::string to = ShortFloatText(offer->Bonus);
    if (!levelUpUpgradeText) return;
    switch (upgradeType) {
        case UpgradeType::AttackBonus:
        case UpgradeType::GoldBonus:
            levelUpUpgradeText->SetText(OldToNew(from + "%", to + "%"));
            break;
        case UpgradeType::MergeWagon:
            levelUpUpgradeText->SetText(OldToNew("x" + from, "x" + to));
            break;
        case UpgradeType::BuyWagon: {
            const int level = manager->upgradeProfile ? manager->upgradeProfile->GetLevelWagonBuy() : 1;
            // The wagon level offered, within the wagon table.
            const int offeredLevel = std::min(TruncateToInt(offer->WagonLevel), UpgradeProfile::MaxLevelWagonBuy());
            // An offer for wagons can raise the number bought or their level, and the number is
            // shown first. With 2 wagons now and 2 offered, the level decides: level 3 now and 5
            // offered shows "Lv3" to "Lv5" and marks the offer as a level raise.
            if (offer->Bonus > static_cast<float>(TruncateToInt(a))) {
                levelUpUpgradeText->SetText(OldToNew("x" + from, "x" + to));
            } else if (offeredLevel > level) {
                levelUpUpgradeText->SetText(
                    OldToNew("Lv" + std::to_string(level), "Lv" + std::to_string(offeredLevel)));
                isLevelWagonUp = true;
            }
            break;
        }
        default:
            break;
    }
}

int ButtonUpgrade::GetExtraButtonShownCount() const {
    int count = 0;
    if (groupOfferLevelUpUpgrade && groupOfferLevelUpUpgrade->activeSelf()) ++count;
    // The advertisement row counts when both the row and the chosen button inside it are active,
    // the same test PlaceOfferRows uses; the two must agree or the count would not match the rows
    // placed.
    if (groupOfferAdsUpgrade && groupOfferAdsUpgrade->activeSelf() && buyAdsBut && buyAdsBut->activeSelf()) ++count;
    return count;
}

void ButtonUpgrade::PlaceOfferRows() {
    // The rows stack above the button: the advertisement offer first, then the level-up offer.
    float y = UpgradeTrainPanel::BUTTON_HEIGHT;
    const float step = panel ? panel->extraButtonHeight : 125.0f;
    auto place = [&](GameObject* row, bool shown) {
        // A hidden row takes no space, so the next one moves down. With both shown and a step of
        // 125, the level-up row sits 125 above the advertisement row; alone, it takes that row's
        // place.
        if (!row || !shown) return;
        if (auto* rect = row->GetComponent<RectTransform>()) rect->anchoredPosition = {0, y};
        y += step;
    };
    place(groupOfferAdsUpgrade,
          groupOfferAdsUpgrade && groupOfferAdsUpgrade->activeSelf() && buyAdsBut && buyAdsBut->activeSelf());
    place(groupOfferLevelUpUpgrade, groupOfferLevelUpUpgrade && groupOfferLevelUpUpgrade->activeSelf());
}

void ButtonUpgrade::OnGoldChanged(GoldChangedEvent&) {
    RefreshGoldState();
    if (panel) panel->RecalculateMaxHeightAndNotifyHeightChange();
    UpgradeManager* manager = Manager();
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    // Past this point the code deals with the tutorial alone, and it needs a price the player can
    // pay at this moment.
    if (!manager || !tutorial || tutorial->isCompleteBuyAndMerge || !manager->CanUpgradeByGold(upgradeType)) return;
    // The tutorial holds the game until this button's press goes through: it is offered only while the train
    // would take the merge or the new wagon.
    const GameController* controller = GameController::ExistingInstance();
    const Train* train = controller ? controller->train : nullptr;
    if (upgradeType == UpgradeType::MergeWagon) {
        if (train && train->CanMerge()) ScreenHooks::StartTutorial("StartMerge");
    } else if (upgradeType == UpgradeType::BuyWagon && !tutorial->isCompleteBuy) {
        const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
        // Free places for wagons: a maximum of 10 with 8 owned leaves 2, enough for a purchase of
        // 1 or 2. Without a profile the room counts as 0.
        const int room = player ? player->maxWagonCount - static_cast<int>(player->wagons.size()) : 0;
        if (room >= manager->GetCurrentUpgradeBonus(UpgradeType::BuyWagon)) ScreenHooks::StartTutorial("StartBuy");
    }
}

// Handles the two types whose value contains a translated word; the percentages of the other two
// read the same in every language.
void ButtonUpgrade::OnLanguageChanged() {
    UpgradeManager* manager = Manager();
    if (!manager || !textUpgradeValue) return;
    const std::string bonus = std::to_string(manager->GetCurrentUpgradeBonus(upgradeType));
    if (upgradeType == UpgradeType::MergeWagon)
        textUpgradeValue->SetText(Localization::Get(MERGE_WORD) + " x" + bonus);
    else if (upgradeType == UpgradeType::BuyWagon)
        textUpgradeValue->SetText("+" + bonus + " " + Localization::Get(WAGON_WORD));
}

void ButtonUpgrade::ShowMessage(const std::string& message) {
    if (!message.empty()) ScreenHooks::ShowTooltip(message);
}

void ButtonUpgrade::OnThisUpgradeClicked() {
    const GameConfig* config = Config();
    // In this configuration the main button itself leads to the advertisement when gold is short.
    // Otherwise the press goes on to the gold check, which explains a refusal in a tooltip.
    if (canUpgradeByAds && config && config->adsUpgradeType < 1) {
        OnUpgradeByAdsClicked();
        return;
    }
    UpgradeManager* manager = Manager();
    if (!manager) return;
    std::string message;
    if (manager->CanUpgrade(upgradeType, message, false)) {
        // Tracked after the upgrade has been applied, so refused presses are not counted as used
        // upgrades.
        FinishUpgrade(false);
        TrackingManager::TrackEvent("use_upgrade", "upgrade_type", EnumName(upgradeType), "buy_method", "buy_gold");
    } else {
        ShowMessage(message);
    }
}

void ButtonUpgrade::OnUpgradeByAdsClicked() {
    if (!canUpgradeByAds) return;
    UpgradeManager* manager = Manager();
    if (!manager) return;
    std::string message;
    // Checked before the video, so the player does not watch one for an upgrade that would be
    // refused.
    if (!manager->CanUpgrade(upgradeType, message, true)) {
        ShowMessage(message);
        return;
    }
    AdManager* ads = AdManager::ExistingInstance();
    if (!ads) {
        Log::Warning("No advertising service: the upgrade by advertisement is not offered");
        return;
    }
    // The callback runs later, when the button may be gone. It therefore holds a reference it can
    // test, and looks the manager up again through the button.
    Ref<ButtonUpgrade> self(this);
    ads->ShowRewardedVideo(
        [self] {
            ButtonUpgrade* button = self.Get();
            UpgradeManager* m = button ? button->Manager() : nullptr;
            if (!m) return;
            // The train may have changed while the advertisement played: a buy that no longer fits is refused.
            std::string reason;
            if (!m->CanUpgrade(button->upgradeType, reason, true)) {
                ShowMessage(reason);
                return;
            }
            button->FinishUpgrade(true);
            TrackingExtension::TrackRewardComplete(ADS_BUY_PLACEMENT);
            TrackingManager::TrackEvent("use_upgrade", "upgrade_type", EnumName(button->upgradeType), "buy_method",
                                        "buy_ads");
        },
        nullptr, ADS_BUY_PLACEMENT);
}

void ButtonUpgrade::OnLevelUpUpgradeClicked() {
    AdManager* ads = AdManager::ExistingInstance();
    if (!ads) {
        Log::Warning("No advertising service: the upgrade level-up is not offered");
        return;
    }
    // Each upgrade type has its own placement name. The callback captures the string by value,
    // because this function has returned by the time the video ends.
    const std::string placement = LEVEL_UP_PLACEMENT + std::string(EnumName(upgradeType));
    Ref<ButtonUpgrade> self(this);
    ads->ShowRewardedVideo(
        [self, placement] {
            if (ButtonUpgrade* button = self.Get()) {
                button->LevelUp();
                TrackingExtension::TrackRewardComplete(placement);
            }
        },
        nullptr, placement);
}

void ButtonUpgrade::LevelUp() {
    // The flag is handed over before SetInfo, which resets it and works it out again for the next
    // offer.
    if (UpgradeManager* manager = Manager()) manager->LevelUpUpgrade(upgradeType, isLevelWagonUp);
    SetInfo();
}

// Does not check whether the upgrade is allowed; both callers ask CanUpgrade first. The button is
// redrawn before the tutorial hears of the step, so a tutorial that moves on finds the new state.
void ButtonUpgrade::FinishUpgrade(bool upgradeByAds) {
    if (UpgradeManager* manager = Manager()) manager->ApplyUpgrade(upgradeType, upgradeByAds);
    SetInfo();
    CheckTutorialStep();
}

void ButtonUpgrade::CheckTutorialStep() {
    // An empty name means no tutorial is running, and then nothing is reported. The attack and
    // gold upgrades report no step even during one.
    if (ScreenHooks::RunningTutorial().empty()) return;
    if (upgradeType == UpgradeType::MergeWagon)
        DoingTutorialEvent::Trigger(EventTutorialTrigger::MergeWagon);
    else if (upgradeType == UpgradeType::BuyWagon)
        DoingTutorialEvent::Trigger(EventTutorialTrigger::BuyWagon);
}

}  // namespace rh
