/*
 * Builds the equipment page in code, node by node, and wires each button press to a method of the
 * panel that owns it. BuildEquipmentScreens looks up WeaponPage, adds the tab bar and the four tab
 * contents, then hangs the new-train pop-up on the root canvas. The pet and weapon tabs share one
 * set of templates that differ by Kind and by the component types passed in. The builders store
 * the widgets they make in component fields, through which the panels reach them later. Head cards
 * and inventory cells are made later, through functions stored in the list and in the panels.
 */
#include "progression/EquipmentScreens.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "progression/EquipmentPanels.h"
#include "progression/NewTrainUnlockPanel.h"
#include "progression/TrainHeadPanel.h"
#include "progression/WeaponGroupPanel.h"
#include "shell/MainBottomTab.h"
#include "shell/MainScreen.h"
#include "shell/PanelNodes.h"

namespace rh {

namespace {

// Above the shop's offer windows, from which heads are bought.
constexpr int UNLOCK_POPUP_ORDER = 27;
// Both train-head tooltips get a canvas layer of this order, apart from the list they lie over.
constexpr int TOOLTIP_ORDER = 5;
constexpr float TAB_BAR_HEIGHT = 110.0f;
// The recycling list takes this as the height of one head card, so it has to change together with
// the card's own layout.
constexpr float CARD_HEIGHT = 430.0f;
constexpr int SLOT_COUNT = 5;
// Four cells of 240 with a step of 255, starting at 20, end at 20 + 3 * 255 + 240 = 1025, which
// fits the 1080 width used for the tab bar. A fifth column would run past it.
constexpr int CELL_COLUMNS = 4;

const Color WINDOW(0.13f, 0.15f, 0.22f, 1);
const Color CARD(0.2f, 0.23f, 0.32f, 1);
const Color GREEN(0.25f, 0.7f, 0.3f, 1);
const Color ORANGE(0.95f, 0.6f, 0.15f, 1);
const Color GREY(0.45f, 0.45f, 0.5f, 1);
const Color BLUE(0.3f, 0.5f, 0.9f, 1);
const Color RED_DOT(0.95f, 0.2f, 0.2f, 1);

RectTransform* RectOf(Component* c) {
    return c->GetComponent<RectTransform>();
}

// Adds the listener and hands the same button back, so a button can be made, wired and stored in
// one expression.
template <class F>
Button* Press(Button* button, F&& onClick) {
    button->onClick.AddListener(std::forward<F>(onClick));
    return button;
}

// A button with a label: a word id ("Equip_...") or, for a mark such as "X", the mark itself.
Button* LabelledButton(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                       Color color, const std::string& label) {
    Button* button = PanelNodes::MakeButton(name, parent, anchor, size, position, color, {});
    // A button without a Text child keeps its look and skips the labelling. The prefix decides the
    // rest: "Equip_Ok" is set as a word id, while "X" is set as plain text.
    if (Text* text = button->gameObject()->GetComponentInChildren<Text>()) {
        if (label.starts_with("Equip_"))
            text->SetWordId(label);
        else
            text->SetText(label);
        text->fontSize = 36;
    }
    return button;
}

// A label whose text comes from a word id. The empty argument is the literal text, which the
// callers that show values fill in later on plain labels instead.
Text* Caption(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
              float fontSize, std::string_view wordId) {
    return PanelNodes::Label(name, parent, anchor, size, position, fontSize, {}, wordId);
}

// Puts a dot on the top right corner of a button and gives it the type string it is known by. The
// dot takes no touches, so a tap on that corner still belongs to the button below it.
NotiNeuralPoint* RedDot(RectTransform* parent, const std::string& type) {
    Image* dot = PanelNodes::Picture("Noti", parent, {1, 1}, {36, 36}, {0, 0}, RED_DOT);
    dot->raycastTarget = false;
    auto* noti = dot->gameObject()->AddComponent<NotiNeuralPoint>();
    noti->thisNotiType = type;
    return noti;
}

// A content of a tab bar: fills its place and fades.
RectTransform* TabContent(const std::string& name, RectTransform* parent) {
    RectTransform* node = RectTransform::Create(name, parent);
    node->Stretch();
    main_screen::MakePanelElement(node, true);
    return node;
}

// Looks at direct children and not deeper, and returns the first one with the name. The result is
// null when there is none, so callers test it before use.
RectTransform* FindChild(RectTransform* parent, const std::string& name) {
    for (Transform* child : parent->transform().children()) {
        if (child->gameObject()->name() == name) return child->gameObject()->GetComponent<RectTransform>();
    }
    return nullptr;
}

// Both the name and the Canvas component have to match; a root object merely called "Canvas" is
// passed over.
RectTransform* RootCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Train heads

TrainInfoTooltip* BuildTooltip(const std::string& name, RectTransform* parent) {
    RectTransform* root = RectTransform::Create(name, parent);
    root->Place({0.5f, 0.5f}, {520, 170});
    Canvas::AddLayer(root, TOOLTIP_ORDER);
    main_screen::MakePanelElement(root, true, 0.15f);
    Image* back = root->gameObject()->AddComponent<Image>();
    back->color = Color(0.05f, 0.06f, 0.1f, 0.92f);
    auto* button = root->gameObject()->AddComponent<Button>();
    button->targetGraphic = back;
    auto* tooltip = root->gameObject()->AddComponent<TrainInfoTooltip>();
    // The listener keeps a Ref rather than the raw pointer and tests it on each press, so a press
    // does nothing once the Ref is empty. The other builders here wire their buttons in the same
    // way.
    Ref<TrainInfoTooltip> self(tooltip);
    // A tap on the tooltip puts it away.
    button->onClick.AddListener([self] {
        if (self) self->Hide();
    });
    tooltip->tooltipTxt = PanelNodes::Label("Text", root, {0.5f, 0.5f}, {500, 160}, {}, 32);
    tooltip->tooltipTxt->overflow = TextOverflow::Wrap;
    return tooltip;
}

// Lays out the head tab: a ticket header on top, a recycling list of cards below it and two
// tooltips. The panel component is added first, because the button and the card factory both
// capture a Ref to it.
TrainHeadPanel* BuildTrainHeadPanel(RectTransform* contents) {
    RectTransform* root = TabContent("TrainHeadPanel", contents);
    auto* panel = root->gameObject()->AddComponent<TrainHeadPanel>();
    Ref<TrainHeadPanel> self(panel);

    RectTransform* header = PanelNodes::Node("Header", root, {0.5f, 1}, {1040, 100}, {0, -10});
    Image* ticket =
        PanelNodes::Picture("TicketIcon", header, {0, 0.5f}, {70, 70}, {10, 0}, ORANGE, "icon_train_ticket");
    ticket->raycastTarget = false;
    panel->trainTicketTxt = PanelNodes::Label("TicketText", header, {0, 0.5f}, {300, 80}, {90, 0}, 44);
    panel->trainTicketTxt->alignment = TextAnchor::MiddleLeft;
    Press(LabelledButton("RescueModeButton", header, {1, 0.5f}, {300, 90}, {0, 0}, BLUE, "Equip_RescueMode"), [self] {
        if (self) self->GoToRescueMode();
    });

    RectTransform* list = RectTransform::Create("List", root);
    list->Stretch();
    // The header starts 10 below the top and is 100 high, so it ends at 110. The list starts at
    // 120, which leaves a gap of 10.
    list->SetOffsetMax({0, -120});
    list->SetOffsetMin({0, 10});
    // The almost invisible image gives the list a surface of its own for touches that land between
    // cards. Unlike the decorative pictures, it keeps its raycastTarget.
    Image* listBack = list->gameObject()->AddComponent<Image>();
    listBack->color = Color(0, 0, 0, 0.01f);
    list->gameObject()->AddComponent<RectMask>();
    auto* scroll = list->gameObject()->AddComponent<ScrollView>();
    RectTransform* content = RectTransform::Create("Content", list);
    scroll->content = content;
    auto* recycling = list->gameObject()->AddComponent<RecyclingList>();
    recycling->itemHeight = CARD_HEIGHT;
    // The list calls this when it needs a card. Making the card is left to TrainHeadPanel, which
    // receives the parent and the panel the card works for.
    recycling->createItem = [self](RectTransform* parent) -> RectTransform* {
        return TrainHeadPanel::CreateItemView(parent, self.Get());
    };
    panel->scrollView = scroll;
    panel->mLoopListView = recycling;

    // The tooltips are children of the tab and not of the list, so the list's mask does not cut
    // them off and scrolling does not move them.
    panel->extraBonusInfo = BuildTooltip("ExtraBonusTooltip", root);
    panel->skillInfo = BuildTooltip("SkillTooltip", root);
    return panel;
}

// Builds the pop-up straight under the root canvas with an order of its own, so it does not depend
// on which equipment tab is open or on the page being shown.
NewTrainUnlockPanel* BuildNewTrainUnlockPanel(RectTransform* canvas) {
    UIPanel* element = PanelNodes::Popup("NewTrainUnlockPanel", canvas, UNLOCK_POPUP_ORDER);
    RectTransform* root = element->rectTransform();
    auto* panel = root->gameObject()->AddComponent<NewTrainUnlockPanel>();
    Ref<NewTrainUnlockPanel> self(panel);
    RectTransform* window = PanelNodes::Picture("Window", root, {0.5f, 0.5f}, {940, 1200}, {}, WINDOW)->rectTransform();
    // The two titles have the same place and size. They are kept as separate objects so that the
    // panel can switch between them; with both active they would overlap.
    panel->imageOriginalTitle =
        Caption("TitleNew", window, {0.5f, 1}, {800, 100}, {0, -30}, 56, "Equip_NewTrainHead")->gameObject();
    panel->imageFirstTimeIAPTitle =
        Caption("TitleFirstPurchase", window, {0.5f, 1}, {800, 100}, {0, -30}, 56, "Equip_FirstPurchaseGift")
            ->gameObject();
    panel->rarityBg = PanelNodes::Picture("RarityBg", window, {0.5f, 1}, {460, 360}, {0, -150}, Color::white());
    panel->rarityBg->raycastTarget = false;
    panel->uiVFXShinyRarity = PanelNodes::Picture("Shine", panel->rarityBg->rectTransform(), {0.5f, 0.5f}, {460, 360},
                                                  {}, Color(1, 1, 0.8f, 0.3f), "vfx_shine")
                                  ->gameObject();
    panel->trainHeadIcon = PanelNodes::Picture("TrainHeadIcon", panel->rarityBg->rectTransform(), {0.5f, 0.5f},
                                               {320, 320}, {}, Color::white());
    panel->trainHeadIcon->raycastTarget = false;
    panel->rarityTitle = PanelNodes::Label("RarityTitle", window, {0.5f, 1}, {400, 60}, {0, -520}, 40);
    RectTransform* stars = PanelNodes::Node("Stars", window, {0.5f, 1}, {400, 60}, {0, -590});
    // Stars go in from left to right, so the index in starRarityList is also the position in the
    // row. With a step of 75 the last star starts at 20 + 4 * 75 = 320 and ends at 380, inside the
    // 400 wide node.
    for (int i = 0; i < 5; ++i) {
        Image* star =
            PanelNodes::Picture("Star" + std::to_string(i), stars, {0, 0.5f}, {60, 60},
                                {20.0f + 75.0f * static_cast<float>(i), 0}, Color(1, 0.85f, 0.3f, 1), "icon_star");
        star->raycastTarget = false;
        panel->starRarityList.push_back(star->gameObject());
    }
    panel->trainHeadName = PanelNodes::Label("TrainHeadName", window, {0.5f, 1}, {800, 70}, {0, -660}, 48);
    panel->ownedEffectDetail = PanelNodes::Label("OwnedEffect", window, {0.5f, 1}, {860, 60}, {0, -740}, 34);
    // The skill's icon, title and description share this parent, so the panel can hide or show the
    // whole block through groupSkillTrainHead.
    RectTransform* skill = PanelNodes::Node("SkillGroup", window, {0.5f, 1}, {860, 220}, {0, -820});
    panel->groupSkillTrainHead = skill->gameObject();
    panel->skillTrainHeadIcon = PanelNodes::Picture("SkillIcon", skill, {0, 1}, {120, 120}, {0, 0}, Color::white());
    panel->skillTrainHeadIcon->raycastTarget = false;
    panel->skillTrainHeadTitle = PanelNodes::Label("SkillTitle", skill, {0, 1}, {700, 60}, {140, 0}, 40);
    panel->skillTrainHeadDes = PanelNodes::Label("SkillDescription", skill, {0, 1}, {700, 150}, {140, -60}, 30);
    panel->skillTrainHeadDes->overflow = TextOverflow::Wrap;
    Press(LabelledButton("CloseButton", window, {0.5f, 0}, {360, 110}, {0, 30}, GREEN, "Equip_Ok"), [self] {
        if (self) self->CloseThisPanel();
    });
    return panel;
}

// ---------------------------------------------------------------------------------------------------------------
// Pets and weapons

template <class Kind, class Cell>
void BuildCells(EquipmentTabPanel<Kind>& panel, RectTransform* grid, int count) {
    // Cells hold a Ref to the tab panel, not to the grid, since their clicks are about the panel's
    // items.
    Ref<EquipmentTabPanel<Kind>> owner(&panel);
    // Counting starts at the number of cells already there, so a repeated call adds just the
    // missing ones. With 8 cells and a count of 12 it makes cells 8 to 11; with a count of 6 it
    // makes none, and it removes none either.
    for (int i = static_cast<int>(panel.listItemInventory.size()); i < count; ++i) {
        // The remainder gives the column and the integer division gives the row. Cell 5 is in
        // column 1, row 1, so x = 20 + 255 = 275 and y = -10 - 280 = -290; y goes down as rows are
        // added.
        const float x = 20.0f + 255.0f * static_cast<float>(i % CELL_COLUMNS);
        const float y = -10.0f - 280.0f * static_cast<float>(i / CELL_COLUMNS);
        Image* border = PanelNodes::Picture("Cell" + std::to_string(i), grid, {0, 1}, {240, 270}, {x, y}, CARD);
        auto* cell = border->gameObject()->AddComponent<Cell>();
        Ref<Cell> me(cell);
        cell->panel = owner;
        cell->borderItem = border;
        auto* button = border->gameObject()->AddComponent<Button>();
        button->targetGraphic = border;
        Press(button, [me] {
            if (me) me->OnThisItemClicked();
        });
        RectTransform* rect = border->rectTransform();
        cell->iconItem = PanelNodes::Picture("Icon", rect, {0.5f, 1}, {120, 120}, {0, -15}, Color::white());
        cell->iconItem->raycastTarget = false;
        // The name label is compiled in for kinds that set CELL_SHOWS_NAME. For the others
        // itemNameText is not assigned here, so shared code must not count on it.
        if constexpr (Kind::CELL_SHOWS_NAME) {
            cell->itemNameText = PanelNodes::Label("Name", rect, {0.5f, 1}, {230, 34}, {0, -140}, 28);
        }
        cell->levelItemTxt = PanelNodes::Label("Level", rect, {0, 1}, {110, 36}, {8, -5}, 26);
        cell->levelItemTxt->alignment = TextAnchor::MiddleLeft;
        cell->countTxt = PanelNodes::Label("Count", rect, {0.5f, 0}, {230, 34}, {0, 2}, 28);
        Image* upgrade = PanelNodes::Picture("UpgradeIcon", rect, {1, 1}, {40, 40}, {-5, -5}, GREEN, "icon_arrow_up");
        upgrade->raycastTarget = false;
        cell->iconUpgradeAble = upgrade->gameObject();
        // EquippedGroup and FreeGroup occupy the same strip at the bottom of the cell, one with
        // the unequip button and one with the equip button. They are alternatives, and the cell
        // gets both objects to switch between.
        RectTransform* equipped = PanelNodes::Node("EquippedGroup", rect, {0.5f, 0}, {230, 60}, {0, 38});
        cell->groupIsEquip = equipped->gameObject();
        Press(LabelledButton("UnequipButton", equipped, {0.5f, 0.5f}, {200, 56}, {}, GREY, "Equip_Unequip"), [me] {
            if (me) me->OnUnequipClicked();
        });
        RectTransform* free = PanelNodes::Node("FreeGroup", rect, {0.5f, 0}, {230, 60}, {0, 38});
        cell->groupIsNotEquip = free->gameObject();
        Press(LabelledButton("EquipButton", free, {0.5f, 0.5f}, {200, 56}, {}, GREEN, "Equip_Equip"), [me] {
            if (me) me->OnEquipClicked();
        });
        // The cover is made last in the cell, after the parts it darkens. It takes no touches, so
        // a tap on a locked cell still reaches the cell's own button and OnThisItemClicked.
        Image* lock = PanelNodes::Picture("LockCover", rect, {0.5f, 0.5f}, {240, 270}, {}, Color(0, 0, 0, 0.55f));
        lock->raycastTarget = false;
        Caption("Mark", lock->rectTransform(), {0.5f, 0.5f}, {200, 60}, {}, 34, "Equip_Locked");
        cell->groupLock = lock->gameObject();
        // The position in this list equals the number in the cell's name, and the next call reads
        // the list's size to know where to go on.
        panel.listItemInventory.push_back(cell);
    }
}

// Builds the row of equip slots and appends them to listSlotEquip in order, so a slot's list index
// is its place from the left. Unlike BuildCells it does not look at what is already there, so it
// has to run once per panel.
template <class Kind, class Slot>
void BuildSlots(EquipmentTabPanel<Kind>& panel, RectTransform* root) {
    RectTransform* row = PanelNodes::Node("Slots", root, {0.5f, 1}, {1040, 200}, {0, -10});
    Ref<EquipmentTabPanel<Kind>> owner(&panel);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        // Slots are 190 wide with a step of 206. The fifth starts at 10 + 4 * 206 = 834 and ends
        // at 1024, inside the 1040 wide row.
        Image* border = PanelNodes::Picture("Slot" + std::to_string(i), row, {0, 0.5f}, {190, 190},
                                            {10.0f + 206.0f * static_cast<float>(i), 0}, CARD);
        auto* slot = border->gameObject()->AddComponent<Slot>();
        Ref<Slot> me(slot);
        slot->panel = owner;
        slot->slotBorder = border;
        // A tap on an equipped slot takes its item off.
        auto* button = border->gameObject()->AddComponent<Button>();
        button->targetGraphic = border;
        Press(button, [me] {
            if (me) me->UnequipFromThisSlot();
        });
        RectTransform* rect = border->rectTransform();
        slot->slotItemIcon = PanelNodes::Picture("ItemIcon", rect, {0.5f, 0.5f}, {150, 150}, {}, Color::white());
        slot->slotItemIcon->raycastTarget = false;
        slot->itemLevelText = PanelNodes::Label("LevelText", rect, {0.5f, 0}, {180, 40}, {0, 5}, 28);
        // The lock, the ads icon and the unlock text are separate objects, so the slot can combine
        // them to suit its state. The level and unlock texts overlap at the bottom edge.
        Image* lockIcon = PanelNodes::Picture("LockIcon", rect, {0.5f, 1}, {60, 60}, {0, -20}, GREY, "icon_lock");
        lockIcon->raycastTarget = false;
        slot->iconLock = lockIcon->gameObject();
        Image* ads = PanelNodes::Picture("AdsIcon", rect, {0.5f, 0.5f}, {80, 80}, {}, ORANGE, "icon_ads");
        ads->raycastTarget = false;
        slot->iconAds = ads->gameObject();
        slot->unlockInfosText = PanelNodes::Label("UnlockText", rect, {0.5f, 0}, {180, 90}, {0, 10}, 26);
        slot->unlockInfosText->overflow = TextOverflow::Wrap;
        // This button lies over the middle of the slot and has the opposite effect to the slot's
        // own button: it equips into the slot, while a tap on the border unequips. The slot keeps
        // the button in thisSlotButton so that it can control when it is offered.
        slot->thisSlotButton =
            Press(LabelledButton("EquipHereButton", rect, {0.5f, 0.5f}, {170, 80}, {}, GREEN, "Equip_EquipHere"), [me] {
                if (me) me->EquipIntoThisSlot();
            });
        panel.listSlotEquip.push_back(slot);
    }
}

// Builds the window with the details of the chosen item. The firstCaption word id names the first
// value, which differs by tab: pets pass "Equip_Dps" and weapons pass "Equip_EquippedEffect".
template <class Kind, class Group>
void BuildDetailGroup(EquipmentTabPanel<Kind>& panel, RectTransform* root, const std::string& firstCaption) {
    Image* back = PanelNodes::Picture("DetailGroup", root, {0.5f, 0.5f}, {900, 700}, {0, -100}, WINDOW);
    auto* group = back->gameObject()->AddComponent<Group>();
    Ref<Group> me(group);
    Ref<EquipmentTabPanel<Kind>> owner(&panel);
    RectTransform* rect = back->rectTransform();
    group->borderImg = PanelNodes::Picture("Border", rect, {0, 1}, {260, 260}, {40, -40}, CARD);
    group->borderImg->raycastTarget = false;
    group->iconImg =
        PanelNodes::Picture("Icon", group->borderImg->rectTransform(), {0.5f, 0.5f}, {200, 200}, {}, Color::white());
    group->iconImg->raycastTarget = false;
    group->levelText = PanelNodes::Label("Level", rect, {0, 1}, {300, 60}, {340, -40}, 40);
    group->cardCountText = PanelNodes::Label("Count", rect, {0, 1}, {300, 60}, {340, -110}, 36);
    Caption("FirstCaption", rect, {0, 1}, {260, 60}, {340, -190}, 32, firstCaption);
    group->firstValueText = PanelNodes::Label("FirstValue", rect, {0, 1}, {220, 60}, {620, -190}, 36);
    Caption("OwnedCaption", rect, {0, 1}, {260, 60}, {340, -260}, 32, "Equip_OwnedEffect");
    group->ownedEffectValueText = PanelNodes::Label("OwnedValue", rect, {0, 1}, {220, 60}, {620, -260}, 36);
    // Upgrade, equip and unequip go to the panel and not to this group, because the panel has the
    // methods that act on the chosen item. The close button is the one that calls the group
    // itself.
    Button* upgrade =
        Press(LabelledButton("UpgradeButton", rect, {0, 0}, {260, 110}, {40, 40}, ORANGE, "Equip_Upgrade"), [owner] {
            if (owner) owner->UpgradeChooseItem();
        });
    Image* dot = PanelNodes::Picture("Noti", RectOf(upgrade), {1, 1}, {36, 36}, {0, 0}, RED_DOT);
    dot->raycastTarget = false;
    group->notiUpgradeIcon = dot->gameObject();
    // The equip and unequip buttons share one place, so the group stores their objects and not the
    // Button components, ready to activate one and deactivate the other.
    group->equipBtn =
        Press(LabelledButton("EquipButton", rect, {0.5f, 0}, {260, 110}, {0, 40}, GREEN, "Equip_Equip"), [owner] {
            if (owner) owner->EquipChooseItem();
        })->gameObject();
    group->unEquipBtn =
        Press(LabelledButton("UnequipButton", rect, {0.5f, 0}, {260, 110}, {0, 40}, GREY, "Equip_Unequip"), [owner] {
            if (owner) owner->UnequippedChooseItem();
        })->gameObject();
    Press(LabelledButton("CloseButton", rect, {1, 1}, {90, 90}, {-20, -20}, GREY, "X"), [me] {
        if (me) me->CloseThisGroup();
    });
    // The window starts hidden, as no item has been chosen when the screen is built.
    back->gameObject()->SetActive(false);
    panel.groupChooseInfos = group;
}

// Builds one of the twin tabs. Parts are stacked from the top: slots from 10 to 210, totals from
// 220 to 300, buttons from 310 to 420, then the cell grid from 430. A change to one height means
// moving the parts below it. The detail window and the lock cover are made last, to lie over the
// rest.
template <class Kind, class Panel, class Cell, class Slot, class Group>
Panel* BuildEquipmentTab(const std::string& name, RectTransform* contents, const std::string& ownedCaption,
                         const std::string& equippedCaption, const std::string& detailCaption) {
    RectTransform* root = TabContent(name, contents);
    auto* panel = root->gameObject()->AddComponent<Panel>();
    Ref<Panel> self(panel);
    BuildSlots<Kind, Slot>(*panel, root);

    RectTransform* totals = PanelNodes::Node("Totals", root, {0.5f, 1}, {1040, 80}, {0, -220});
    Caption("OwnedCaption", totals, {0, 0.5f}, {230, 70}, {10, 0}, 30, ownedCaption);
    panel->ownerEffectText = PanelNodes::Label("OwnedEffectText", totals, {0, 0.5f}, {280, 70}, {240, 0}, 36);
    Caption("EquippedCaption", totals, {0, 0.5f}, {230, 70}, {530, 0}, 30, equippedCaption);
    panel->equippedEffectText = PanelNodes::Label("EquippedEffectText", totals, {0, 0.5f}, {280, 70}, {760, 0}, 36);

    RectTransform* buttons = PanelNodes::Node("Buttons", root, {0.5f, 1}, {1040, 110}, {0, -310});
    Button* autoEquip = Press(
        LabelledButton("AutoEquipButton", buttons, {0, 0.5f}, {320, 100}, {10, 0}, GREEN, "Equip_AutoEquip"), [self] {
            if (self) self->AutoEquip();
        });
    // The dot's type is the kind's own KIND string with a suffix, so the pet and weapon tabs get
    // separate notifications as long as their KIND strings differ.
    panel->notiAutoEquipAbleIcon = RedDot(RectOf(autoEquip), std::string(Kind::KIND) + "AutoEquip");
    Button* upgradeAll =
        Press(LabelledButton("UpgradeAllButton", buttons, {0.5f, 0.5f}, {320, 100}, {0, 0}, ORANGE, "Equip_UpgradeAll"),
              [self] {
                  if (self) self->UpgradeAll();
              });
    panel->notiUpgradeAbleIcon = RedDot(RectOf(upgradeAll), std::string(Kind::KIND) + "Upgrade");
    Press(LabelledButton("SummonButton", buttons, {1, 0.5f}, {320, 100}, {-10, 0}, BLUE, "Equip_Summon"), [self] {
        if (self) self->SummonNewItem();
    });

    RectTransform* grid = RectTransform::Create("Cells", root);
    grid->Stretch();
    grid->SetOffsetMax({0, -430});
    grid->SetOffsetMin({0, 0});
    // No cells are made at this point. The panel calls this function with the number it needs, and
    // BuildCells tops the grid up to it. The function captures a Ref to the grid and does nothing
    // once that is empty.
    panel->makeCells = [grid = Ref<RectTransform>(grid)](EquipmentTabPanel<Kind>& owner, int count) {
        if (grid) BuildCells<Kind, Cell>(owner, grid.Get(), count);
    };
    BuildDetailGroup<Kind, Group>(*panel, root, detailCaption);

    // The cover shown before the feature opens; it holds the touches.
    Image* lock =
        PanelNodes::Picture("LockGroup", root, {0.5f, 0.5f}, {1080, 2000}, {}, Color(0.05f, 0.06f, 0.1f, 0.9f));
    // Stretching ties the cover to the tab's own size, so it covers the tab on screens that do not
    // match the size given above.
    lock->rectTransform()->Stretch();
    panel->lockGroup = lock->gameObject();
    panel->lockGroupDetailText = PanelNodes::Label("Text", lock->rectTransform(), {0.5f, 0.5f}, {900, 100}, {}, 48);
    return panel;
}

// Builds one tab button. The index sets its place in the bar and is stored in the tab, so it has
// to equal the tab's position in tabBtns. With a step of 265 the four tabs start at 10, 275, 540
// and 805, and the last ends at 1065 of 1080.
WeaponGroupTab* BuildTab(RectTransform* bar, const std::string& name, const std::string& label, int index) {
    constexpr float width = 260.0f;
    // The back is almost clear so that the shared highlight behind the tabs shows through, yet it
    // is still the graphic that the button uses.
    Image* back = PanelNodes::Picture(name, bar, {0, 0.5f}, {width, 96},
                                      {10.0f + 265.0f * static_cast<float>(index), 0}, Color(0, 0, 0, 0.01f));
    auto* button = back->gameObject()->AddComponent<Button>();
    button->targetGraphic = back;
    auto* tab = back->gameObject()->AddComponent<WeaponGroupTab>();
    tab->index = index;
    tab->uiButton = button;
    tab->uiImage = back;
    tab->m_Colors.normalColor = Color::white();
    tab->m_Colors.disabledColor = Color(0.6f, 0.62f, 0.7f, 1);
    tab->tabTxt = Caption("Label", back->rectTransform(), {0.5f, 0.5f}, {width, 90}, {}, 32, label);
    Image* lock = PanelNodes::Picture("Lock", back->rectTransform(), {1, 1}, {40, 40}, {-6, -6}, GREY, "icon_lock");
    lock->raycastTarget = false;
    tab->lockGo = lock->gameObject();
    return tab;
}

}  // namespace

void BuildEquipmentScreens(Scene& scene) {
    // Without the canvas or the page nothing at all is built, including the pop-up, and the error
    // is logged. The check comes before the first change to the scene, so a failed call leaves it
    // as it was.
    RectTransform* canvas = RootCanvas(scene);
    RectTransform* page = canvas ? FindChild(canvas, "WeaponPage") : nullptr;
    if (!page) {
        Log::Error("Equipment screens: the canvas has no WeaponPage; the equipment screen is not built");
        return;
    }
    // The page's placeholder title gives way to the tab bar.
    if (RectTransform* title = FindChild(page, "Title")) title->gameObject()->SetActive(false);
    // The page now holds its screen.
    if (auto* placeholder = page->GetComponent<MainTabPage>()) placeholder->screenName.clear();
    auto* group = page->gameObject()->AddComponent<WeaponGroupPanel>();

    RectTransform* bar = PanelNodes::Node("TabBar", page, {0.5f, 1}, {1080, TAB_BAR_HEIGHT}, {0, 0});
    Image* barBack = bar->gameObject()->AddComponent<Image>();
    barBack->color = Color(0.08f, 0.1f, 0.16f, 1);
    barBack->raycastTarget = false;
    // One highlight serves all the tabs. It starts at x = 10 with a size of 260 by 96, exactly the
    // place of tab 0, and is made before the tabs so that they lie on top of it.
    Image* highlight =
        PanelNodes::Picture("TabChosenBg", bar, {0, 0.5f}, {260, 96}, {10, 0}, Color(0.85f, 0.45f, 0.3f, 1));
    highlight->raycastTarget = false;
    group->tabChosenBgTrans = highlight->rectTransform();

    RectTransform* contents = RectTransform::Create("Contents", page);
    contents->Stretch();
    // The contents begin where the tab bar ends, so a tab's own top offsets are counted from below
    // the bar.
    contents->SetOffsetMax({0, -TAB_BAR_HEIGHT});

    auto* tabs = page->gameObject()->AddComponent<TabsUI>();
    tabs->tabName = "WeaponGroup";
    tabs->defaultTabIndex = static_cast<int>(WeaponGroupTabType::TrainHead);
    group->weaponTabs = tabs;
    // Buttons and contents are matched by position: head, pet, weapon, tech in both lists. A new
    // tab needs an entry at the same place in each, and its index argument has to agree.
    tabs->tabBtns.push_back(BuildTab(bar, "TabTrainHead", "Equip_TabTrainHead", 0));
    tabs->tabBtns.push_back(BuildTab(bar, "TabPet", "Equip_TabPet", 1));
    tabs->tabBtns.push_back(BuildTab(bar, "TabWeapon", "Equip_TabWeapon", 2));
    tabs->tabBtns.push_back(BuildTab(bar, "TabTech", "Equip_TabTech", 3));

    tabs->tabContents.push_back(BuildTrainHeadPanel(contents));
    tabs->tabContents.push_back(
        BuildEquipmentTab<PetScreen, PetPanel, ItemPetInventory, SlotEquipPet, PetChooseInfosGroup>(
            "PetPanel", contents, "Equip_OwnedEffect", "Equip_EquippedDps", "Equip_Dps"));
    tabs->tabContents.push_back(
        BuildEquipmentTab<WeaponScreen, WeaponPanel, ItemWeaponInventory, SlotEquipWeapon, WeaponChooseInfosGroup>(
            "WeaponPanel", contents, "Equip_OwnedEffect", "Equip_EquippedEffect", "Equip_EquippedEffect"));
    // The tech tab consists of an empty content node with its panel component; it still has to be
    // here so that the fourth button has a content.
    RectTransform* tech = TabContent("TechPanel", contents);
    tabs->tabContents.push_back(tech->gameObject()->AddComponent<TechPanel>());

    BuildNewTrainUnlockPanel(canvas);
}

}  // namespace rh
