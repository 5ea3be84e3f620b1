/*
 * Puts the camp's screens together from code and runs them: a main panel where holding the pointer
 * turns zombies into building progress, upgrade rows for a finished island, and two pop-ups with a
 * building's figures. BuildSurvivalCamp makes the controller first, then the node trees, and
 * stores the widgets in the panels' fields. Refreshes read the controller, the current island and
 * the profile anew, while the zombie-change and notify events update the count, the affordable
 * marks and the paging marks in between. A hold starts in OnPointerDown, which works out the
 * rates, and goes on in HoldStep, which takes zombies from the profile and then hands the same
 * number to the building.
 */
#include "minigames/camp/SurvivalCampScreens.h"

#include <algorithm>
#include <cmath>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/render/WorldVisual.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/RectangleUtils.h"
#include "framework/utils/NumberConverter.h"
#include "minigames/MinigameScene.h"
#include "minigames/camp/Island.h"
#include "minigames/camp/ProductionBuilding.h"
#include "minigames/camp/SurvivalCampController.h"
#include "minigames/camp/SurvivalCampData.h"
#include "minigames/camp/SurvivalCampProfile.h"
#include "modes/common/ModePanels.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "services/TrackingManager.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/PopupBuilder.h"
#include "shell/SpriteCollection.h"

namespace rh {

using namespace main_screen;

namespace {

// Layer orders on the shared canvas: the pop-ups get the higher one because they open while the
// main panel is still up.
constexpr int PANEL_ORDER = 5;
constexpr int DIALOG_ORDER = 20;
const Color DIM{0, 0, 0, 0.65f};
using namespace popup_ui::palette;
const Color RED_MARK{0.9f, 0.2f, 0.2f, 1};
const Color WHITE{1, 1, 1, 1};
const Color COST_RED{1, 0, 0, 1};

std::string Short(const BigInteger& value) {
    return NumberConverter::ToStringN0(value, NumberLengthType::Short);
}

// The table keeps output and capacity as text. Unreadable text counts as 0, so a damaged row shows
// 0 and the screen still opens; the controller then applies the row's own scaling.
BigInteger Scaled(const RawSurvivalCamp& row, const std::string& base) {
    return SurvivalCampController::CalculateProductionAmount(row, BigInteger::ParseOr(base, BigInteger(0)));
}

// A missing sprite leaves the image as it was, so callers can pass the lookups below straight in
// without testing them.
void SetIcon(Image* image, const std::string* sprite) {
    if (image && sprite) image->sprite = *sprite;
}

// Gives null while the sprite collection is not available, which SetIcon accepts.
const std::string* RewardIcon(ItemType type) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    return sprites ? sprites->GetItemRewardIconSprite(type) : nullptr;
}

// Building ids count from 1 and the sprite list from 0, so building 3 takes sprite 2.
const std::string* BuildingIcon(int buildingId) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    return sprites ? sprites->GetIconBuildingsSprite(buildingId - 1) : nullptr;
}

void SetShownObject(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

RectTransform* Rect(Component* c) {
    return c->GetComponent<RectTransform>();
}

// The text sits on a child of the named node, and that child's Text is what is returned. With an
// empty word id the label stays blank until code fills it. It is no raycast target, so a label
// does not take the pointer from what lies under it.
Text* LabelText(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                const std::string& wordId, float fontSize, Color color = Color::white()) {
    RectTransform* node = Node(name, parent, anchor, size, position);
    Text* t = TextNode("Text", node, "", fontSize, color);
    if (!wordId.empty()) t->SetWordId(wordId);
    t->raycastTarget = false;
    return t;
}

// The label is taken out of raycasts so that a press on the words lands on the button itself.
Button* LabelledButton(const std::string& name, RectTransform* parent, Color color, Vector2 anchor, Vector2 size,
                       Vector2 position, const std::string& wordId, float fontSize = 40) {
    Button* button = ButtonNode(name, parent, color, anchor, size, position);
    Text* text = TextNode("Label", Rect(button), "", fontSize);
    if (!wordId.empty()) text->SetWordId(wordId);
    text->raycastTarget = false;
    return button;
}

// The three value lines of a building row: cycle time, output and capacity.
struct RowTexts {
    Text* time = nullptr;
    Text* amount = nullptr;
    Text* capacity = nullptr;
};

// Widgets may be null and are then left out. The cycle time is written as the table has it, 250
// giving "250s", while output and capacity both go through Scaled and the short number form.
void WriteRow(const RawSurvivalCamp& row, Text* time, Text* amount, Text* capacity) {
    if (time) time->SetText(std::to_string(row.ProductionTime) + "s");
    if (amount) amount->SetText("+" + Short(Scaled(row, row.ProductValue)));
    if (capacity) capacity->SetText(Short(Scaled(row, row.Capacity)));
}

}  // namespace

// ---- upgrade list item ----

void UIItem_BuildingUpgrade::Start() {
    if (buttonUpgrade) {
        // The listener holds a Ref instead of a bare this, so a click that arrives after the row
        // is gone does nothing.
        Ref<UIItem_BuildingUpgrade> self(this);
        buttonUpgrade->onClick.AddListener([self] {
            if (self) self->OnUpgradeClicked();
        });
    }
    // Keeps the cost colour and the mark right while zombies are earned or spent elsewhere.
    // OnDestroy has to undo this, or the event manager would go on calling a destroyed row.
    EventManager::Instance().AddListener(this, &UIItem_BuildingUpgrade::OnZombieChange);
}

void UIItem_BuildingUpgrade::OnDestroy() {
    currentBuilding = nullptr;
    EventManager::Instance().RemoveAllListeners(this);
}

// Can be called again at each refresh, for the same or another building. Without a building or a
// table row the widgets keep what they last showed.
void UIItem_BuildingUpgrade::SetInfo(ProductionBuilding* building) {
    currentBuilding = building;
    const RawSurvivalCamp* row = building ? building->CurrentBuildingLevelData() : nullptr;
    if (!row) return;
    SetIcon(imageProductionIcon.Get(), RewardIcon(row->ProductType));
    SetIcon(imageBuildingIcon.Get(), BuildingIcon(row->BuildingId));
    if (textBuildingLevel)
        textBuildingLevel->SetText("Level " + std::to_string(building->GetSavedBuildingData().BuildingLevel));
    WriteRow(*row, textProductionTime.Get(), textProductionAmount.Get(), textCapacity.Get());
    // The price of an upgrade is the UnlockCost of the next level's row, not of the current one.
    // No next row means the top level is reached.
    const RawSurvivalCamp* next = building->NextBuildingLevelData();
    if (textUpgradeCost) textUpgradeCost->SetText(next ? std::to_string(next->UnlockCost) : std::string("MAX!"));
    ApplyAffordable();
}

// Called from SetInfo and on each zombie change, so it touches just what depends on the count or
// the next level. The button stays pressable when zombies are short: it is disabled solely at the
// top level, and the shortage shows in the colour and the hidden mark.
void UIItem_BuildingUpgrade::ApplyAffordable() {
    const RawSurvivalCamp* next = currentBuilding ? currentBuilding->NextBuildingLevelData() : nullptr;
    SurvivalCampProfile* profile = SurvivalCampController::Profile();
    // Having exactly the cost is enough: 300 zombies against a cost of 300 count as affordable.
    const bool affordable = next && profile && profile->zombieKilled >= BigInteger(next->UnlockCost);
    if (textUpgradeCost) textUpgradeCost->color = affordable ? WHITE : COST_RED;
    if (buttonUpgrade) buttonUpgrade->SetInteractable(next != nullptr);
    if (imageIconUp) imageIconUp->gameObject()->SetActive(next != nullptr);
    SetShownObject(notiUpgradeAvailable, affordable);
}

void UIItem_BuildingUpgrade::OnZombieChange(SurvivalCampZombieChangeEvent&) {
    ApplyAffordable();
}

// The row is filled again whether or not the upgrade went through, since level, figures and next
// cost are all read back from the building.
void UIItem_BuildingUpgrade::OnUpgradeClicked() {
    if (!currentBuilding) return;
    currentBuilding->Upgrade();
    SetInfo(currentBuilding);
}

// ---- pop-ups ----

void BuildingUpgradeSuccesPanel::SetUpgradeInfoAndShow(const RawSurvivalCamp& oldLevelData,
                                                       const RawSurvivalCamp& newLevelData) {
    SetIcon(currentProductIcon.Get(), RewardIcon(newLevelData.ProductType));
    SetIcon(upgradeProductIcon.Get(), RewardIcon(newLevelData.ProductType));
    SetIcon(buildingIcon.Get(), BuildingIcon(oldLevelData.BuildingId));
    // The old level fills the left column and the new level the right one. Texts are written
    // before Show so that the window does not open with the previous building's figures.
    WriteRow(oldLevelData, currentTimeValueTxt.Get(), currentProductValueTxt.Get(), currentCapacityValueTxt.Get());
    WriteRow(newLevelData, upgradeTimeValueTxt.Get(), upgradeProductValueTxt.Get(), upgradeCapacityValueTxt.Get());
    Show();
}

// Everything is filled in before Show, because the same window is used again for later buildings.
void NewBuildingUnlockPanel::SetNewBuildingInfoAndShow(const RawSurvivalCamp& newBuildingData) {
    SetIcon(productIcon.Get(), RewardIcon(newBuildingData.ProductType));
    SetIcon(buildingIcon.Get(), BuildingIcon(newBuildingData.BuildingId));
    WriteRow(newBuildingData, timeValueTxt.Get(), productValueTxt.Get(), capacityValueTxt.Get());
    Show();
}

// ---- main panel ----

void SurvivalCampMainPanel::LookUp() {
    // Looks up just what is still unset, so it is cheap to call from several entry points. Either
    // pointer may still be null afterwards, also when the battle holds a controller of another
    // type, and callers have to test for that.
    if (!survivalCampController) {
        if (GameController* battle = GameController::ExistingInstance())
            survivalCampController = dynamic_cast<SurvivalCampController*>(battle->survivalCampController);
    }
    if (!survivalCampProfile) survivalCampProfile = SurvivalCampController::Profile();
}

void SurvivalCampMainPanel::Start() {
    BaseUI::Start();
    // Has to come before UpdateTextAdsBonusZombie, which uses the controller without looking it up
    // and would otherwise log an error and leave the text empty.
    LookUp();
    UpdateTextAdsBonusZombie();
    if (panelUpgrade) {
        if (auto* rect = panelUpgrade->GetComponent<RectTransform>()) {
            // Anchors at 0 and 1 with both side offsets at 0 make the panel as wide as its parent;
            // its height and vertical place stay as built.
            rect->anchorMin.x = 0;
            rect->anchorMax.x = 1;
            RectangleUtils::SetLeft(*rect, 0);
            RectangleUtils::SetRight(*rect, 0);
        }
    }
    Ref<SurvivalCampMainPanel> self(this);
    // A button that is not set is left out. The stored listener copies the Ref and the member
    // pointer, so it does not depend on this function's locals once Start has returned.
    auto bind = [&](const Ref<Button>& button, void (SurvivalCampMainPanel::*handler)()) {
        if (!button) return;
        button->onClick.AddListener([self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonPrev, &SurvivalCampMainPanel::OnPrevClicked);
    bind(buttonNext, &SurvivalCampMainPanel::OnNextClicked);
    bind(buttonCollectAll, &SurvivalCampMainPanel::OnCollectAllClicked);
    bind(buttonBackToNormalMode, &SurvivalCampMainPanel::OnBackClicked);
    for (const Ref<Button>& button : buttonMoreZombie)
        bind(button, &SurvivalCampMainPanel::OnMoreZombieClicked);
    // Both registrations belong to this object and are dropped together in OnDestroy.
    EventManager::Instance().AddListener(this, &SurvivalCampMainPanel::OnZombieChange);
    EventManager::Instance().AddListener(this, &SurvivalCampMainPanel::OnNotify);
}

void SurvivalCampMainPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void SurvivalCampMainPanel::OnInAnimationStart() {
    // The controller may not have been there at Start, and the number of islands comes from it.
    LookUp();
    const int islands = survivalCampController ? survivalCampController->TotalIslandCount() : 0;
    // Dots are added up to the island count, so opening the panel again adds none. The container
    // is part of the condition because without it the list could not grow and the loop would not
    // end.
    while (static_cast<int>(imagePaginations.size()) < islands && containerPagination) {
        const int i = static_cast<int>(imagePaginations.size());
        // Centres the row of dots 50 apart: five islands give -100, -50, 0, 50 and 100, four give
        // -75, -25, 25 and 75.
        const float x = (static_cast<float>(i) - (static_cast<float>(islands) - 1) / 2.0f) * 50.0f;
        Image* dot = ImageNode("Dot" + std::to_string(i), containerPagination.Get(), colorNotCurrentIsland,
                               {0.5f, 0.5f}, {30, 30}, {x, 0});
        dot->raycastTarget = false;
        imagePaginations.emplace_back(dot);
    }
    UpdateUI();
}

// The order matters: UpdateLockState asks the controller for the building under construction, and
// UpdateUIBaseOnIslandState then uses that stored pointer.
void SurvivalCampMainPanel::UpdateUI() {
    LookUp();
    UpdatePagination();
    UpdateLockState();
    UpdateUIBaseOnIslandState();
    UpdateUIUpgradeBuilding();
    // Uses the controller's cached list, since turning to another island changes which side a mark
    // belongs on even when no notify event is raised.
    if (survivalCampController) ApplyPagingMarks(survivalCampController->CachedIslandIndexThatHaveNotify());
}

void SurvivalCampMainPanel::ApplyPagingMarks(const std::vector<int>& list) {
    SetShownObject(notiPrev, HasNotifyOnPrevIsland(list));
    SetShownObject(notiNext, HasNotifyOnNextIsland(list));
}

// The current island itself is left out by the strict comparison. With marks on islands 0 and 2,
// standing on 1 marks both arrows, while standing on 2 marks just this one.
bool SurvivalCampMainPanel::HasNotifyOnPrevIsland(const std::vector<int>& list) const {
    if (!survivalCampController) return false;
    const int current = survivalCampController->CurrentIslandIndex();
    return std::any_of(list.begin(), list.end(), [current](int i) { return i < current; });
}

bool SurvivalCampMainPanel::HasNotifyOnNextIsland(const std::vector<int>& list) const {
    if (!survivalCampController) return false;
    const int current = survivalCampController->CurrentIslandIndex();
    return std::any_of(list.begin(), list.end(), [current](int i) { return i > current; });
}

void SurvivalCampMainPanel::UpdatePagination() {
    // Without a controller the first dot is shown as the current one.
    const int current = survivalCampController ? survivalCampController->CurrentIslandIndex() : 0;
    for (size_t i = 0; i < imagePaginations.size(); ++i)
        if (imagePaginations[i])
            imagePaginations[i]->color = static_cast<int>(i) == current ? colorCurrentIsland : colorNotCurrentIsland;
}

void SurvivalCampMainPanel::UpdateLockState() {
    Island* island = survivalCampController ? survivalCampController->CurrentIsland() : nullptr;
    // Refreshes the pointer that the hold code and UpdateUIBaseOnIslandState also use.
    beingBuiltBuilding = survivalCampController ? survivalCampController->GetBeingBuiltBuilding() : nullptr;
    const bool unlocked = island && island->IsUnlocked();
    if (textUnlockStage) {
        textUnlockStage->SetText(Localization::Get("Text_UnlockAtStage") + " " +
                                 std::to_string(island ? island->GetUnlockStage() : 0));
        // The stage text appears just for an island that exists and is still locked, so the 0 used
        // when there is no island is not seen.
        textUnlockStage->gameObject()->SetActive(island && !unlocked);
    }
    if (buttonCollectAll) buttonCollectAll->gameObject()->SetActive(unlocked);
    // unlocked is true only when there is an island, so the short circuit keeps a null island from
    // being followed here and two lines below.
    const bool building = unlocked && !island->IsAllBuildingsFullyBuilt();
    SetShownObject(panelZombieInfo, building);
    // The hint needs the building under construction to stand on the island being viewed, the same
    // condition OnPointerDown sets for starting a hold.
    SetShownObject(panelHoldToBuild, building && island->ContainsBuilding(beingBuiltBuilding));
}

// Also called on its own by HoldStep when a building is completed. It must not reassign
// beingBuiltBuilding, because HoldStep still reads the finished building's ID after this returns.
void SurvivalCampMainPanel::UpdateUIBaseOnIslandState() {
    Island* island = survivalCampController ? survivalCampController->CurrentIsland() : nullptr;
    const bool unlocked = island && island->IsUnlocked();
    SetShownObject(panelHoldToBuild,
                   unlocked && !island->IsAllBuildingsFullyBuilt() && island->ContainsBuilding(beingBuiltBuilding));
    if (island) island->UpdateAllBuildingsUIState();
    UpdateUIUpgradeBuilding();
}

// The upgrade list replaces the building controls once the whole island is built. Until then the
// panel is hidden and its rows are left alone.
void SurvivalCampMainPanel::UpdateUIUpgradeBuilding() {
    Island* island = survivalCampController ? survivalCampController->CurrentIsland() : nullptr;
    const bool allBuilt = island && island->IsAllBuildingsFullyBuilt();
    SetShownObject(panelUpgrade, allBuilt);
    if (!allBuilt) return;
    for (size_t k = 0; k < uiItemBuildingUpgrades.size(); ++k) {
        UIItem_BuildingUpgrade* item = uiItemBuildingUpgrades[k].Get();
        if (!item) continue;
        // Rows and buildings are paired by index. An island with two buildings hides row 2, and a
        // building beyond the last row would have no place in the list.
        const bool has = k < island->buildings.size() && island->buildings[k];
        item->gameObject()->SetActive(has);
        if (has) item->SetInfo(island->buildings[k].Get());
    }
}

void SurvivalCampMainPanel::SetZombieCountLeft(const BigInteger& count) {
    // The count is written in full digits, unlike the shortened figures in the building rows.
    const std::string text = count.ToString();
    for (const Ref<Text>& t : textZombieCount)
        if (t) t->SetText(text);
    LookUp();
    // The advertisement offer needs both an empty count and the controller's consent; as soon as
    // zombies come in, the next change event hides the buttons.
    const bool offer = survivalCampController && survivalCampController->CanWatchAdsForKey() && count <= BigInteger(0);
    for (const Ref<Button>& button : buttonMoreZombie)
        if (button) button->gameObject()->SetActive(offer);
}

// Checks and logs each thing the text needs in turn. SetAdsBonusTxt relies on this, as it follows
// the controller and the data without testing them.
void SurvivalCampMainPanel::UpdateTextAdsBonusZombie() {
    const SurvivalCampData* data = SurvivalCampController::Data();
    if (!GameManager::ExistingInstance()) {
        Log::Error("GameManager.Instance is null");
        return;
    }
    if (!data) {
        Log::Error("survivalCampData is null");
        return;
    }
    if (!survivalCampController) {
        Log::Error("survivalCampController is null");
        return;
    }
    if (textAdsBonusZombie.empty()) {
        Log::Error("textAdsBonusZombie is null or empty");
        return;
    }
    for (int i = 0; i < static_cast<int>(textAdsBonusZombie.size()); ++i)
        SetAdsBonusTxt(i, data);
}

void SurvivalCampMainPanel::SetAdsBonusTxt(int i, const SurvivalCampData* data) {
    Text* text = textAdsBonusZombie[static_cast<size_t>(i)].Get();
    if (!text) {
        Log::Errorf("textAdsBonusZombie {} is null or empty", i);
        return;
    }
    // Counts down the views still open. With a bonus of 50, a maximum of 5 and 2 watched, the
    // label reads "+50" and below it, small and green, "(3/5)".
    const int left = survivalCampController->GetAdsMax() - survivalCampController->GetAdsWatchedCount();
    text->SetText("+" + std::to_string(data->watchAdsBonusZombieCount) + "\n<color=green><size=24>(" +
                  std::to_string(left) + "/" + std::to_string(data->maxAdsPerDay) + ")</size></color>");
}

void SurvivalCampMainPanel::OnPrevClicked() {
    if (survivalCampController) survivalCampController->PrevIsland();
    // Lock state, dots, marks and upgrade rows all depend on the current island, so the whole
    // panel is refreshed after paging.
    UpdateUI();
}

void SurvivalCampMainPanel::OnNextClicked() {
    if (survivalCampController) survivalCampController->NextIsland();
    UpdateUI();
}

void SurvivalCampMainPanel::OnCollectAllClicked() {
    if (survivalCampController) survivalCampController->CollectAllResourcesFromCurrentIsland();
}

void SurvivalCampMainPanel::OnBackClicked() {
    // Ends the hold before leaving, so that Update does not go on spending zombies during the
    // change of mode.
    isHolding = false;
    if (survivalCampController) survivalCampController->GotoNormalMode();
}

void SurvivalCampMainPanel::OnMoreZombieClicked() {
    LookUp();
    // The count is tested again at the click, because the bonus is meant for an empty count and
    // the button's visibility dates from the last change event.
    if (!survivalCampProfile || survivalCampProfile->zombieKilled > BigInteger(0)) return;
    AdManager* ads = AdManager::ExistingInstance();
    if (!ads) {
        Log::Error("SurvivalCampMainPanel: no advertising service; no bonus zombies");
        return;
    }
    // The reward comes back later, when the panel may already be gone; the Ref lets the callback
    // find that out.
    Ref<SurvivalCampMainPanel> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (!self || !self->survivalCampProfile) return;
            // The data is looked up when the reward arrives, with a built-in default, so that a
            // viewer is still paid if it is missing.
            const SurvivalCampData* data = SurvivalCampController::Data();
            const int bonus =
                data ? data->watchAdsBonusZombieCount : SurvivalCampData::DEFAULT_WATCH_ADS_BONUS_ZOMBIE_COUNT;
            // Comes first because it raises the change event, which updates the shown count and
            // hides the offer. The notification state is then worked out with the new count, and
            // the view is booked before the label is written again.
            self->survivalCampProfile->ModifyCurrentZombieKillCount(BigInteger(bonus));
            if (self->survivalCampController) {
                self->survivalCampController->UpdateNotificationState();
                self->survivalCampController->AddAdsKey();
            }
            self->UpdateTextAdsBonusZombie();
            TrackingExtension::TrackRewardComplete("survival_camp_bonus_zombie_reward");
        },
        nullptr, "");
}

void SurvivalCampMainPanel::OnPointerDown(const PointerData&) {
    LookUp();
    if (!survivalCampController || !survivalCampProfile) return;
    // Asked anew at each press, since the building under construction may have changed since the
    // last refresh.
    beingBuiltBuilding = survivalCampController->GetBeingBuiltBuilding();
    Island* island = survivalCampController->CurrentIsland();
    if (!beingBuiltBuilding || !island || !island->IsUnlocked() || !island->ContainsBuilding(beingBuiltBuilding) ||
        survivalCampProfile->zombieKilled <= BigInteger(0))
        return;
    isHolding = true;
    // All timers start from zero, so each press has to go through the warm-up again and no partial
    // interval is carried over from an earlier hold.
    holdTimer = 0;
    zombieAddTimer = 0;
    zombieSpawnTimer = 0;
    const RawSurvivalCamp* row = beingBuiltBuilding->CurrentBuildingLevelData();
    // The rate is a percentage of the row's cost per second, and the interval is its inverse, the
    // seconds for one zombie. At 20 percent and a cost of 250 that is 50 a second, or 0.02 seconds
    // each. A cost of at least 1 keeps the division from going by zero.
    const double cost = row ? std::max(1, row->UnlockCost) : 1.0;
    // In floating point: a small cost must not make the pour rate zero.
    zombieAddInterval = 1.0 / (static_cast<double>(spawnZombiePercentagePerSecond) * cost / 100.0);
    // At least 1, because it is a divisor two lines below.
    const int leftover = std::max(1, beingBuiltBuilding->LeftoverCostRequire());
    // Sets the shortest time the rest of the build may take once the warm-up is over. If 10
    // zombies are left at 0.02 seconds each, they would take 0.2 seconds; with a rest of 1.5 the
    // interval is stretched to 0.15.
    const double rest = static_cast<double>(minBuildTime - holdWarmupTime);
    if (zombieAddInterval * leftover < rest) zombieAddInterval = rest / leftover;
    // Limits how often figures appear. It does not change the amount poured, which HoldStep counts
    // on a timer of its own, so one figure can stand for several zombies.
    zombieSpawnInterval = std::max(zombieAddInterval, static_cast<double>(minZombieSpawnInterval));
    // The path ends 2 units above the building's origin. It is worked out once per press, before
    // HoldStep asks for the first figure.
    const Vector3 end = beingBuiltBuilding->transform().position() + Vector3{0, 2, 0};
    const Vector3 start = ZombieSpawnWorldPoint(end);
    survivalCampController->CalculateZombiePath(start, end);
}

Vector3 SurvivalCampMainPanel::ZombieSpawnWorldPoint(Vector3 fallback) const {
    // The spawn point's place on the panel, as a share of the panel from its lower left corner, is the same
    // share of the screen: the world point shown there, on the ground, is where the figures start.
    const RectTransform* area = GetComponent<RectTransform>();
    // Without a rect of its own the panel is taken to fill the design canvas.
    const Vector2 size = area ? area->Size() : Vector2{CANVAS_WIDTH, CANVAS_HEIGHT};
    WorldProjection view;
    // Written as "not greater than" so that a size that is not a number is refused along with
    // zero, before it is used as a divisor. OnPointerDown passes the path's end as the fallback,
    // so start and end then coincide.
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !WorldView::MainProjection({CANVAS_WIDTH, CANVAS_HEIGHT}, view))
        return fallback;
    // The spawn point is measured from the panel's centre; adding half the size moves the origin
    // to the lower left corner. On a panel 1080 wide, x = -270 gives (-270 + 540) / 1080 = 0.25.
    const Vector2 viewport{(zombieSpawnPoint.x + size.x * 0.5f) / size.x,
                           (zombieSpawnPoint.y + size.y * 0.5f) / size.y};
    // The share counts upwards from the bottom while the canvas point counts downwards from the
    // top, so a height of 0.25 becomes 0.75.
    return view.ToWorld({viewport.x * view.canvasSize.x, (1.0f - viewport.y) * view.canvasSize.y});
}

void SurvivalCampMainPanel::OnPointerUp(const PointerData&) {
    // What has been poured so far stays in the building; the timers are reset by the next press.
    isHolding = false;
}

// True means that pouring cannot go on, which covers running out of zombies as well as completion.
// Callers that need to know which it was must ask HasFullyBuilt themselves. False guarantees that
// both the profile and the building are set.
bool SurvivalCampMainPanel::IsFinishBuilding() const {
    return !survivalCampProfile || survivalCampProfile->zombieKilled <= BigInteger(0) || !beingBuiltBuilding ||
           beingBuiltBuilding->HasFullyBuilt();
}

void SurvivalCampMainPanel::Update() {
    if (isHolding) HoldStep(Time::deltaTime());
}

void SurvivalCampMainPanel::HoldStep(float dt) {
    if (!isHolding) return;
    holdTimer += dt;
    // During the warm-up neither timer below runs, so a short tap costs nothing.
    if (holdTimer < holdWarmupTime) return;
    zombieAddTimer += dt;
    if (zombieAddTimer >= zombieAddInterval) {
        // A long frame pours several at once: 0.1 seconds at an interval of 0.03 gives 3.33,
        // rounded to 3. The timer has reached the interval, so the result is at least 1; the
        // remainder is dropped with the reset.
        int n = static_cast<int>(std::nearbyint(static_cast<double>(zombieAddTimer) / zombieAddInterval));
        zombieAddTimer = 0;
        // Tested before pouring, so a building completed by Build below is noticed when the next
        // interval is up.
        if (IsFinishBuilding()) {
            // Cleared first so that the pop-up and the tracking event come once for a completed
            // building and not again on later frames.
            isHolding = false;
            if (beingBuiltBuilding && beingBuiltBuilding->HasFullyBuilt()) {
                if (const RawSurvivalCamp* row = beingBuiltBuilding->CurrentBuildingLevelData())
                    if (auto* popup = FindModePanel<NewBuildingUnlockPanel>()) popup->SetNewBuildingInfoAndShow(*row);
                UpdateUIBaseOnIslandState();
                TrackingManager::TrackEvent("survival_camp", "unlock_building_id",
                                            std::to_string(beingBuiltBuilding->ID));
            }
        } else {
            // A copy, because the profile's own value changes during the spending below.
            const BigInteger count = survivalCampProfile->zombieKilled;
            // Capped by what the building still needs, then by what the player has: 7 due, 5
            // needed and 3 owned gives 3. The conversion from the big integer happens just when
            // the count is below an int, so it cannot overflow.
            n = std::min(n, beingBuiltBuilding->LeftoverCostRequire());
            if (count < BigInteger(n)) n = static_cast<int>(count.ToInt64());
            if (n > 0) {
                // The same n is taken and given, and as it is no larger than the count, the
                // profile's floor at 0 does not swallow a part of the payment.
                survivalCampProfile->ModifyCurrentZombieKillCount(-BigInteger(n));
                beingBuiltBuilding->Build(n);
            }
        }
    }
    zombieSpawnTimer += dt;
    if (zombieSpawnTimer >= zombieSpawnInterval) {
        zombieSpawnTimer = 0;
        // Both conditions are tested again because the block above may have ended the hold, used
        // up the last zombie or completed the building in this very frame.
        if (isHolding && !IsFinishBuilding() && survivalCampController) survivalCampController->SpawnZombie();
    }
}

void SurvivalCampMainPanel::OnZombieChange(SurvivalCampZombieChangeEvent& e) {
    SetZombieCountLeft(e.curZombieKilledCount);
}

void SurvivalCampMainPanel::OnNotify(SurvivalCampNotifyEvent& e) {
    ApplyPagingMarks(e.CachedIslandIndexThatHaveNotify);
}

// ---- builder ----

namespace {

// Returns the full-screen root and hands the window back through the reference. The panel
// component goes on the root, so that the dimming belongs to the dialog, while the contents go
// into the window.
RectTransform* DialogRoot(RectTransform* canvas, const std::string& name, RectTransform*& window) {
    RectTransform* root = RectTransform::Create(name, canvas);
    root->Stretch();
    // The size of zero is of no account, as Stretch fits the image to the root right away.
    ImageNode("Dim", root, DIM, {0.5f, 0.5f}, {0, 0})->rectTransform()->Stretch();
    Canvas::AddLayer(root, DIALOG_ORDER);
    MakePanelElement(root, true, 0.2f);
    window = ImageNode("Window", root, WINDOW, {0.5f, 0.5f}, {860, 760})->rectTransform();
    return root;
}

// Works for a panel type that offers CloseThisPanel. The Ref keeps a late click from reaching a
// destroyed panel.
template <class Panel>
void BindClose(Panel* panel, RectTransform* window) {
    Button* close = LabelledButton("CloseButton", window, GREY, {0.5f, 0}, {320, 110}, {0, 90}, "Camp_Close");
    Ref<Panel> ref(panel);
    close->onClick.AddListener([ref] {
        if (ref) ref->CloseThisPanel();
    });
}

void BuildNewBuildingPanel(RectTransform* canvas) {
    RectTransform* window = nullptr;
    RectTransform* root = DialogRoot(canvas, "NewBuildingUnlockPanel", window);
    auto* panel = root->gameObject()->AddComponent<NewBuildingUnlockPanel>();
    LabelText("Title", window, {0.5f, 1}, {760, 90}, {0, -70}, "Camp_NewBuilding", 52, ORANGE);
    panel->buildingIcon = ImageNode("BuildingIcon", window, CARD, {0.5f, 1}, {180, 180}, {-200, -250});
    panel->productIcon = ImageNode("ProductIcon", window, CARD, {0.5f, 1}, {120, 120}, {200, -250});
    // The three value labels have no word id; they stay blank until SetNewBuildingInfoAndShow
    // writes them.
    panel->timeValueTxt = LabelText("Time", window, {0.5f, 1}, {700, 60}, {0, -400}, "", 40);
    panel->productValueTxt = LabelText("Amount", window, {0.5f, 1}, {700, 60}, {0, -470}, "", 40);
    panel->capacityValueTxt = LabelText("Capacity", window, {0.5f, 1}, {700, 60}, {0, -540}, "", 40);
    BindClose(panel, window);
}

void BuildUpgradeSuccessPanel(RectTransform* canvas) {
    RectTransform* window = nullptr;
    RectTransform* root = DialogRoot(canvas, "BuildingUpgradeSuccesPanel", window);
    auto* panel = root->gameObject()->AddComponent<BuildingUpgradeSuccesPanel>();
    LabelText("Title", window, {0.5f, 1}, {760, 90}, {0, -70}, "Camp_Upgraded", 52, ORANGE);
    panel->buildingIcon = ImageNode("BuildingIcon", window, CARD, {0.5f, 1}, {160, 160}, {0, -210});
    // Two columns of equal size, 200 to either side of the centre. Their children use the same
    // offsets, so old and new values stand on one line, the new ones in green.
    RectTransform* current = Node("Current", window, {0.5f, 1}, {360, 300}, {-200, -450});
    RectTransform* upgraded = Node("Upgraded", window, {0.5f, 1}, {360, 300}, {200, -450});
    panel->currentProductIcon = ImageNode("ProductIcon", current, CARD, {0.5f, 1}, {80, 80}, {0, -40});
    panel->upgradeProductIcon = ImageNode("ProductIcon", upgraded, CARD, {0.5f, 1}, {80, 80}, {0, -40});
    panel->currentTimeValueTxt = LabelText("Time", current, {0.5f, 1}, {340, 50}, {0, -120}, "", 36);
    panel->currentProductValueTxt = LabelText("Amount", current, {0.5f, 1}, {340, 50}, {0, -180}, "", 36);
    panel->currentCapacityValueTxt = LabelText("Capacity", current, {0.5f, 1}, {340, 50}, {0, -240}, "", 36);
    panel->upgradeTimeValueTxt = LabelText("Time", upgraded, {0.5f, 1}, {340, 50}, {0, -120}, "", 36, GREEN);
    panel->upgradeProductValueTxt = LabelText("Amount", upgraded, {0.5f, 1}, {340, 50}, {0, -180}, "", 36, GREEN);
    panel->upgradeCapacityValueTxt = LabelText("Capacity", upgraded, {0.5f, 1}, {340, 50}, {0, -240}, "", 36, GREEN);
    BindClose(panel, window);
}

UIItem_BuildingUpgrade* BuildUpgradeItem(RectTransform* list, int k) {
    // Rows are 150 high and 165 apart, which leaves a gap of 15: k = 0, 1 and 2 give y = -90, -255
    // and -420.
    RectTransform* row = ImageNode("Item" + std::to_string(k), list, CARD, {0.5f, 1}, {1000, 150},
                                   {0, -90.0f - 165.0f * static_cast<float>(k)})
                             ->rectTransform();
    auto* item = row->gameObject()->AddComponent<UIItem_BuildingUpgrade>();
    item->imageBuildingIcon = ImageNode("BuildingIcon", row, GREY, {0, 0.5f}, {110, 110}, {75, 0});
    item->imageProductionIcon = ImageNode("ProductIcon", row, GREY, {0, 0.5f}, {60, 60}, {190, 30});
    item->textBuildingLevel = LabelText("Level", row, {0, 0.5f}, {200, 50}, {330, 35}, "", 34);
    item->textProductionTime = LabelText("Time", row, {0, 0.5f}, {150, 50}, {290, -35}, "", 30);
    item->textProductionAmount = LabelText("Amount", row, {0, 0.5f}, {170, 50}, {450, -35}, "", 30);
    item->textCapacity = LabelText("Capacity", row, {0, 0.5f}, {170, 50}, {620, -35}, "", 30);
    Button* upgrade = ButtonNode("UpgradeButton", row, GREEN, {1, 0.5f}, {220, 110}, {-130, 0});
    item->buttonUpgrade = upgrade;
    item->textUpgradeCost = LabelText("Cost", Rect(upgrade), {0.5f, 0.5f}, {200, 60}, {0, -15}, "", 34);
    Image* up = ImageNode("IconUp", Rect(upgrade), GREEN, {0.5f, 1}, {40, 40}, {0, -25});
    // The arrow and the mark lie over the button and would take its presses if they were raycast
    // targets.
    up->raycastTarget = false;
    item->imageIconUp = up;
    Image* noti = ImageNode("Noti", Rect(upgrade), RED_MARK, {1, 1}, {30, 30}, {-10, -10});
    noti->raycastTarget = false;
    item->notiUpgradeAvailable = noti->gameObject();
    return item;
}

void BuildMainPanel(RectTransform* canvas) {
    RectTransform* root = RectTransform::Create("SurvivalCampMainPanel", canvas);
    root->Stretch();
    Canvas::AddLayer(root, PANEL_ORDER);
    MakePanelElement(root, true, 0.2f);
    // The fields are filled in after the component is added. Start binds listeners just to buttons
    // that are set by then, so the assignments below have to be done before it runs.
    auto* panel = root->gameObject()->AddComponent<SurvivalCampMainPanel>();
    // The open area between the top and bottom controls takes the hold.
    Image* holdArea = ImageNode("HoldArea", root, Color(0, 0, 0, 0), {0.5f, 0.5f}, {1080, 1000}, {0, 100});
    // The image is fully transparent and exists to be hit: without a raycast target here, a press
    // on the open area would not reach the panel's OnPointerDown.
    holdArea->raycastTarget = true;

    Button* back = LabelledButton("BackButton", root, GREY, {0, 1}, {200, 100}, {130, -260}, "Camp_Back");
    panel->buttonBackToNormalMode = back;
    Button* prev = LabelledButton("PrevButton", root, CARD, {0, 0.5f}, {120, 160}, {80, 100}, "Camp_Prev", 60);
    Button* next = LabelledButton("NextButton", root, CARD, {1, 0.5f}, {120, 160}, {-80, 100}, "Camp_Next", 60);
    panel->buttonPrev = prev;
    panel->buttonNext = next;
    Image* notiPrev = ImageNode("Noti", Rect(prev), RED_MARK, {1, 1}, {30, 30}, {-10, -10});
    notiPrev->raycastTarget = false;
    panel->notiPrev = notiPrev->gameObject();
    Image* notiNext = ImageNode("Noti", Rect(next), RED_MARK, {1, 1}, {30, 30}, {-10, -10});
    notiNext->raycastTarget = false;
    panel->notiNext = notiNext->gameObject();

    // Left empty here; the dots follow in OnInAnimationStart, once the island count can be asked
    // from the controller.
    RectTransform* pagination = Node("Pagination", root, {0.5f, 1}, {400, 40}, {0, -330});
    panel->containerPagination = pagination;

    Text* unlock = TextNode("UnlockStage", root, "", 48, ORANGE);
    unlock->rectTransform()->Place({0.5f, 0.5f}, {800, 80}, {0, 300});
    unlock->raycastTarget = false;
    panel->textUnlockStage = unlock;

    RectTransform* info = ImageNode("ZombieInfo", root, CARD, {0.5f, 0}, {520, 110}, {0, 560})->rectTransform();
    LabelText("Caption", info, {0, 0.5f}, {240, 80}, {130, 0}, "Camp_Zombies", 34);
    panel->textZombieCount.emplace_back(LabelText("ZombieCount", info, {1, 0.5f}, {250, 80}, {-135, 0}, "", 44));
    panel->panelZombieInfo = info->gameObject();

    Button* more = ButtonNode("MoreZombieButton", root, GREEN, {1, 1}, {300, 130}, {-180, -460});
    // The panel keeps lists for count texts, offer buttons and their labels, and this layout puts
    // one entry in each. SetAdsBonusTxt writes the two-line label.
    panel->textAdsBonusZombie.emplace_back(TextNode("Label", Rect(more), "", 36));
    panel->buttonMoreZombie.emplace_back(more);

    RectTransform* hint = Node("HoldToBuild", root, {0.5f, 0.5f}, {800, 80}, {0, -250});
    LabelText("Text", hint, {0.5f, 0.5f}, {800, 80}, {}, "Camp_HoldToBuild", 40);
    panel->panelHoldToBuild = hint->gameObject();

    Button* collect =
        LabelledButton("CollectAllButton", root, ORANGE, {0.5f, 0}, {360, 120}, {0, 280}, "Camp_CollectAll");
    panel->buttonCollectAll = collect;

    // With the pivot on the lower edge, y is the height of the panel's bottom side. The 280 given
    // here is replaced by 360 just below.
    RectTransform* upgrades =
        ImageNode("UpgradePanel", root, WINDOW, {0.5f, 0}, {1080, 560}, {0, 280}, {0.5f, 0})->rectTransform();
    // Above the collect-all button, which stays pressable on a fully built island.
    upgrades->anchoredPosition = {0, 360};
    panel->panelUpgrade = upgrades->gameObject();
    // The position in this list decides which of the island's buildings a row shows.
    for (int k = 0; k < 3; ++k)
        panel->uiItemBuildingUpgrades.emplace_back(BuildUpgradeItem(upgrades, k));
}

}  // namespace

// The two halves are independent. Without a battle controller the screens are still built, and
// their code copes with a null controller; without a root canvas the controller made above stays
// in the scene but has no screens.
void BuildSurvivalCamp(Scene& scene) {
    GameController* battle = minigame_ui::FindBattle(scene);
    if (battle) {
        GameObject* object = scene.CreateGameObject("SurvivalCampController");
        auto* camp = object->AddComponent<SurvivalCampController>();
        // The link is set in both directions: the main panel's LookUp finds the camp through the
        // battle controller's pointer.
        camp->gameController = battle;
        battle->survivalCampController = camp;
    } else {
        Log::Error("Survival Camp: the scene has no battle controller; the camp is not built");
    }
    RectTransform* canvas = minigame_ui::RootCanvas(scene);
    if (!canvas) {
        Log::Error("Survival Camp: the scene has no root canvas; the camp screens are not built");
        return;
    }
    BuildMainPanel(canvas);
    // The pop-ups are made up front, since HoldStep looks for an existing panel and shows nothing
    // if it finds none.
    BuildNewBuildingPanel(canvas);
    BuildUpgradeSuccessPanel(canvas);
}

}  // namespace rh
