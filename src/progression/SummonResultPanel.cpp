/*
 * Shows the items of a summon in a grid whose cells appear in a diagonal wave from the top left,
 * and offers to summon again. SetInfosAndShow locks the buttons, has Fill set up the cells and the
 * longest delay, and unlocks the buttons after that delay. The two summon buttons pass the tap on
 * to the shop group of the current kind. CloseThisPanel raises tutorial steps and may show a
 * package offer before hiding, and OnThisClosed clears the copied prices so that the next opening
 * fetches them again.
 */
#include "progression/SummonResultPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/ClickBinding.h"
#include "framework/ui/TabsUI.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/ShopSummonProfile.h"
#include "progression/SummonKinds.h"
#include "progression/SummonShopPanel.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/GameManager.h"
#include "shell/ItemRewarded.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {
const Color AFFORDABLE{1, 1, 1, 1};
const Color TOO_DEAR{1, 0, 0, 1};
constexpr Vector2 CELL_SIZE{140, 140};

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

// Steps are passed by enum name, so a name that does not match an EventTutorialTrigger entry
// raises nothing and only logs a warning.
void RaiseTutorialStep(const std::string& step) {
    if (auto trigger = EnumFromName<EventTutorialTrigger>(step)) {
        DoingTutorialEvent::Trigger(*trigger);
    } else {
        Log::Warningf("Summon results: no tutorial trigger named {}", step);
    }
}
}  // namespace

void SummonResultPanel::Awake() {
    BaseUI::Awake();
    BindClick(closeBtn.Get(), this, &SummonResultPanel::CloseThisPanel);
    BindClick(summonOption1Btn.Get(), this, &SummonResultPanel::OnSummonX10);
    BindClick(summonOption2Btn.Get(), this, &SummonResultPanel::OnSummonX35);
}

void SummonResultPanel::OnDestroy() {
    enableBtns_.Kill();
    // The delayed step captures only the tutorial's name and does not check for the panel, so
    // without this it would still fire after the panel is destroyed.
    tutorialStep_.Kill();
}

int SummonResultPanel::Columns() const {
    const GridLayoutGroup* grid = thisGridLayout.Get();
    // A missing grid or a column count of zero falls back to 5, so the row and column arithmetic
    // has a usable divisor.
    return grid && grid->columnCount > 0 ? grid->columnCount : 5;
}

// The delay grows by one step per column and per row, so cells on the same diagonal appear
// together. In rows of 5, index 0 waits 1 step, while index 7 is column 3 of row 2 and waits 3 + 2
// - 1 = 4 steps.
float SummonResultPanel::RevealDelay(int index, int columns, float speedShow) {
    if (columns < 1) columns = 1;
    const int column = index % columns + 1;
    const int row = index / columns + 1;
    return speedShow * STEP_SECONDS * static_cast<float>(column + row - 1);
}

float SummonResultPanel::SlowestRevealDelay(int count, int columns, float speedShow) {
    if (count <= 0) return 0.0f;
    if (columns < 1) columns = 1;
    // The last row's last cell, or the first row's last column when the rows below are not full: the
    // farthest cell from the top left.
    const int rows = (count + columns - 1) / columns;
    const int lastRowCells = count - (rows - 1) * columns;
    // With more than one row, the row above the last is full and its end cell waits columns + rows
    // - 2 steps. For 12 cells in rows of 5 there are 3 rows with 2 cells in the last: the
    // candidates are 5 + 3 - 2 = 6 and 2 + 3 - 1 = 4, so 6 wins. For 10 cells the last row is full
    // and wins with 5 + 2 - 1 = 6 over 5.
    const int far = rows > 1 ? std::max(columns + rows - 2, lastRowCells + rows - 1) : lastRowCells;
    return speedShow * STEP_SECONDS * static_cast<float>(far);
}

// The close button answers for all three, since SetButtonsInteractable switches them together.
// Without a close button the answer is false.
bool SummonResultPanel::ButtonsInteractable() const {
    const Button* close = closeBtn.Get();
    return close && close->interactable();
}

void SummonResultPanel::SetButtonsInteractable(bool on) {
    for (const Ref<Button>& b : {closeBtn, summonOption1Btn, summonOption2Btn}) {
        if (Button* button = b.Get()) button->SetInteractable(on);
    }
}

void SummonResultPanel::SetInfosAndShow(const std::vector<int>& summonResult, SummonItemType type) {
    currentType = type;
    // Every cell is reset, including those the new result will not use, before Fill gives the
    // needed ones their new item and delay.
    for (const Ref<ItemRewarded>& cell : listItemReward) {
        if (ItemRewarded* c = cell.Get()) c->BackToPrepareToShow();
    }
    SetButtonsInteractable(false);
    // Chip results have no shop group to repeat from, so both summon buttons are hidden for them.
    const bool repeats = type != SummonItemType::ChipShard;
    for (const Ref<Button>& b : {summonOption1Btn, summonOption2Btn}) {
        if (Button* button = b.Get()) button->gameObject()->SetActive(repeats);
    }
    Fill(summonResult, type);
    if (RectTransform* title = titleAnimator.Get()) {
        // The title's entrance: it pops in again for every result.
        title->transform().SetLocalScale(Vector3(0.6f, 0.6f, 1));
        // The tween can outlive the title, so it holds a Ref and checks it at each step.
        Ref<RectTransform> titleRef(title);
        Tween::Value(0.6f, 1.0f, 0.3f, [titleRef](float s) {
            if (titleRef) titleRef->transform().SetLocalScale(Vector3(s, s, 1));
        });
    }
    open_ = true;
    Show();
    // Summoning again while the panel is open comes through here too. An unlock still pending from
    // the earlier result would free the buttons before the new cells have appeared.
    enableBtns_.Kill();
    Ref<SummonResultPanel> self(this);
    // lastDelayValue was set by Fill above, so this has to come after it.
    enableBtns_ = Tween::DelayedCall(lastDelayValue, [self] {
        if (self) self->SetButtonsInteractable(true);
    });
}

// Any kind but PetShard takes the weapon group here; Fill keeps chips away. The casts give both
// branches the common base type that the conditional needs. If the group is missing, the prices
// stay 0 and the next Fill tries again.
void SummonResultPanel::CopyOptions(SummonItemType type) {
    GroupSummonBase* group = type == SummonItemType::PetShard ? static_cast<GroupSummonBase*>(petGroup.Get())
                                                              : static_cast<GroupSummonBase*>(weaponGroup.Get());
    if (!group) return;
    priceSummonOs1 = group->priceSummonOs1;
    numberSummonOs1 = group->numberSummonOs1;
    priceSummonOs2 = group->priceSummonOs2;
    numberSummonOs2 = group->numberSummonOs2;
    SetText(priceSummonOs1Txt, std::to_string(priceSummonOs1));
    SetText(numberSummonOs1Txt, GroupSummonBase::SummonCountText(numberSummonOs1));
    SetText(priceSummonOs2Txt, std::to_string(priceSummonOs2));
    SetText(numberSummonOs2Txt, GroupSummonBase::SummonCountText(numberSummonOs2));
}

// Runs on every Fill, because the diamonds may have changed since the last result. Without a
// player profile both prices take the colour for too dear.
void SummonResultPanel::ColourPrices() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    auto colour = [player](const Ref<Text>& text, int price) {
        if (Text* t = text.Get())
            t->color = player && player->CanConsumeDiamond(BigInteger(price)) ? AFFORDABLE : TOO_DEAR;
    };
    colour(priceSummonOs1Txt, priceSummonOs1);
    colour(priceSummonOs2Txt, priceSummonOs2);
}

void SummonResultPanel::Fill(const std::vector<int>& ids, SummonItemType type) {
    if (type != SummonItemType::ChipShard) {
        const std::string tutorial = summon_kind::TutorialName(type);
        if (ScreenHooks::RunningTutorial() == tutorial) {
            // Replaces a step still waiting from an earlier result, so that at most one is
            // pending.
            tutorialStep_.Kill();
            tutorialStep_ = Tween::DelayedCall(
                TUTORIAL_STEP_DELAY, [tutorial] { RaiseTutorialStep(tutorial); }, true);
        }
        // A price of 0 means the options have not been copied since the panel last closed.
        // Repeated summons in an open panel therefore keep the copied values.
        if (priceSummonOs1 == 0) CopyOptions(type);
        ColourPrices();
    }
    RectTransform* content = contentTransform.Get();
    // Cells are reused and only added when short: 35 results after 10 add 25 cells. Without a
    // content transform none can be made, and ids beyond the existing cells are not shown.
    while (listItemReward.size() < ids.size()) {
        if (!content) {
            Log::Error("SummonResultPanel: no content to make result cells in");
            break;
        }
        listItemReward.push_back(
            ItemRewarded::Create("Cell" + std::to_string(listItemReward.size()), content, CELL_SIZE));
    }
    const int columns = Columns();
    const ItemType cellType = summon_kind::CellType(type);
    for (size_t k = 0; k < listItemReward.size(); ++k) {
        ItemRewarded* cell = listItemReward[k].Get();
        if (!cell) continue;
        // Surplus cells stay in the list but are switched off: 10 results after 35 hide cells 10
        // to 34.
        if (k >= ids.size()) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        cell->gameObject()->SetActive(true);
        const int id = ids[k];
        // Each id is one piece, so an id drawn twice takes two cells with an amount of 1 each.
        cell->SetInfosItem(ItemData(id, cellType, BigInteger(1), summon_kind::Rarity(type, id)),
                           RevealDelay(static_cast<int>(k), columns, speedShow));
    }
    // The buttons wait for the slowest cell, which is not always the last one (12 cells in rows of 5: the
    // fifth of the second row comes after the last).
    lastDelayValue =
        SlowestRevealDelay(static_cast<int>(std::min(ids.size(), listItemReward.size())), columns, speedShow);
    // Comes after the cells have been switched on and off, so the layout is built from the final
    // set.
    if (content) LayoutGroup::RebuildBelow(content);
}

// Triggers the first option of the kind's shop group; the count in the method's name plays no
// part. Other kinds do nothing.
void SummonResultPanel::OnSummonX10() {
    if (currentType == SummonItemType::PetShard) {
        if (GroupSummonPet* g = petGroup.Get()) g->SummonPetOs1();
    } else if (currentType == SummonItemType::WeaponShard) {
        if (GroupSummonWeapon* g = weaponGroup.Get()) g->SummonWeaponOs1();
    }
}

void SummonResultPanel::OnSummonX35() {
    if (currentType == SummonItemType::PetShard) {
        if (GroupSummonPet* g = petGroup.Get()) g->SummonPetOs2();
    } else if (currentType == SummonItemType::WeaponShard) {
        if (GroupSummonWeapon* g = weaponGroup.Get()) g->SummonWeaponOs2();
    }
}

void SummonResultPanel::CloseThisPanel() {
    // Read once, before any step is raised. The weapon offer's test below thus uses the tutorial
    // that was running at the tap, even if the raised step ends it.
    const std::string running = ScreenHooks::RunningTutorial();
    ServiceManager* services = ServiceManager::ExistingInstance();
    auto bought = [services](const std::string& id) {
        // Without a shop manager the package counts as not bought.
        return services && services->ShopManager && services->ShopManager->IsBoughtBefore(id);
    };
    if (currentType == SummonItemType::ChipShard) {
        if (running == "FirstTimeChipSocket") RaiseTutorialStep("CloseSummonChipResult");
    } else if (currentType == SummonItemType::WeaponShard) {
        if (running == "SummonWeapon") RaiseTutorialStep("CloseSummonWeaponResult");
        const SummonProfileBase* profile = summon_kind::Profile(currentType);
        // The offer needs the profile's due flag, an unbought package and no running weapon summon
        // tutorial. The flag is only read here, not cleared.
        if (profile && profile->requireShowOfferIAP && running != "SummonWeapon" && !bought(idPackageWeapon)) {
            EquipmentScreenHooks::ShowWeaponPackageOffer();
        }
    } else if (currentType == SummonItemType::PetShard) {
        if (running == "SummonPet") RaiseTutorialStep("CloseSummonPetResult");
        const SummonProfileBase* profile = summon_kind::Profile(currentType);
        if (profile && profile->requireShowOfferIAP && !bought(idPackagePet)) {
            EquipmentScreenHooks::ShowPetPackageOffer();
        }
    }
    Hide();
}

void SummonResultPanel::OnThisClosed() {
    if (currentType == SummonItemType::PetShard) {
        const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
        UIMainManager* ui = UIMainManager::ExistingInstance();
        TabsUI* tabs = ui ? ui->mainTabs.Get() : nullptr;
        // True only when the tab list exists and its first tab is present and active, so the block
        // below can use tabs without another null check.
        const bool firstTabActive =
            tabs && !tabs->Tabs().empty() && tabs->Tabs()[0] && tabs->Tabs()[0]->gameObject()->activeInHierarchy();
        if (tutorial && tutorial->isCompleteSummonPet && !tutorial->isCompleteEquipPet && firstTabActive) {
            // Leads from the finished pet summon tutorial to the one for equipping. The tab is
            // switched first, so the tutorial starts after the change.
            tabs->OnTabButtonClicked(2);
            ScreenHooks::StartTutorial("EquipPet");
        }
    }
    // Marks the options as not copied. Without this, a panel opened next for the other kind would
    // keep showing this kind's prices and counts.
    priceSummonOs1 = 0;
    open_ = false;
}

}  // namespace rh
