/*
 * Builds the Expedition's pop-ups in code under the scene's root canvas and connects them to the
 * run. Each panel builder makes a popup root, adds the panel component, stores the widgets in its
 * fields and turns the root on last. The head choices and the result's bonus lines are not built
 * up front: the panel gets a function that makes one by index. InstallHooks() then puts the panels
 * behind the global screen hooks, through which other code opens them. Callbacks hold a Ref and
 * test it before use, since they can outlive the scene's objects.
 */
#include "modes/expedition/screens/ExpeditionScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "modes/expedition/E_ItemCoreBonusLine.h"
#include "modes/expedition/ExpeditionHooks.h"
#include "modes/expedition/screens/E_ResultAndWarningPanel.h"
#include "modes/expedition/screens/E_SelectTrainHeadPanel.h"
#include "modes/expedition/screens/E_SelectecNewCoreOptionPanel.h"
#include "modes/expedition/screens/ExpeditionOffers.h"
#include "shell/PopupBuilder.h"

namespace rh {

namespace {

using popup_ui::AddButton;
using popup_ui::AddImage;
using popup_ui::AddText;
using popup_ui::Node;

// The head selection sits above the level dialog that opens it; the run's pop-ups above the battle view.
constexpr int SELECT_ORDER = 21;
constexpr int RUN_POPUP_ORDER = 24;

// Used for both the selected slots and the bonus steps. Their x positions start at -345 and step
// by 230, which centres exactly four; another count needs another start.
constexpr int SELECTED_SLOTS = 4;
constexpr int CHOICE_COLUMNS = 3;
constexpr float CHOICE_CELL_W = 300;
constexpr float CHOICE_CELL_H = 280;
constexpr int CARD_COUNT = 3;
constexpr int STAR_COUNT = 3;

using namespace popup_ui::palette;
const Color RED{0.85f, 0.25f, 0.2f, 1};
const Color SHINE{1, 1, 0.7f, 0.35f};

RectTransform* Rect(Component* c) {
    return c->GetComponent<RectTransform>();
}

// An object that starts hidden: a picture of `color` covering `size`.
GameObject* Marker(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                   Color color) {
    RectTransform* node = Node(name, parent, anchor, size, position);
    AddImage(node, color);
    node->gameObject()->SetActive(false);
    return node->gameObject();
}

// Takes the first root object that both is named "Canvas" and has a Canvas component. A canvas
// under another name, or one nested deeper, is not found, and a new one is made with a warning.
RectTransform* RootCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    }
    Log::Warning("Expedition screens: the scene has no root canvas; one is made");
    return Canvas::CreateRoot("Canvas", &scene)->GetComponent<RectTransform>();
}

// ---- head selection ----

E_SlotChooseTrainHead* BuildChoiceSlot(RectTransform* content, int index) {
    const int row = index / CHOICE_COLUMNS;
    const int column = index % CHOICE_COLUMNS;
    // Places the cell's centre from the top middle of the list. Index 4 is row 1, column 1: x =
    // 300 * (1 - 1) = 0, y = -280 * 1.5 = -420. The cell is built 20 units smaller than its step,
    // which leaves the gap between neighbours.
    const Vector2 at{CHOICE_CELL_W * (static_cast<float>(column) - 1.0f),
                     -CHOICE_CELL_H * (static_cast<float>(row) + 0.5f)};
    RectTransform* node =
        Node("Train" + std::to_string(index), content, {0.5f, 1}, {CHOICE_CELL_W - 20, CHOICE_CELL_H - 20}, at);
    auto* slot = node->gameObject()->AddComponent<E_SlotChooseTrainHead>();
    slot->slotIndex = index;
    slot->bgTrainHead = AddImage(node, CARD);
    slot->circleBgTrainHead = AddImage(Node("CircleBg", node, {0.5f, 0.5f}, {170, 170}, {0, 25}), WINDOW);
    slot->iconTrainHead = AddImage(Node("Icon", node, {0.5f, 0.5f}, {150, 150}, {0, 25}), Color::white());
    slot->textFuelDuration = AddText(node, "Fuel", {0.5f, 0}, {240, 50}, {0, 35}, {}, 32);
    slot->iconLock =
        Marker("Lock", node, {0.5f, 0.5f}, {CHOICE_CELL_W - 20, CHOICE_CELL_H - 20}, {}, Color(0, 0, 0, 0.55f));
    slot->iconSelected = Marker("Selected", node, {1, 1}, {56, 56}, {-34, -34}, GREEN);
    // A nearly clear button over the whole cell, so a press anywhere on it counts as a press of
    // the slot.
    Button* select = AddButton(node, "SelectButton", {0.5f, 0.5f}, {CHOICE_CELL_W - 20, CHOICE_CELL_H - 20}, {},
                               Color(1, 1, 1, 0.04f));
    slot->buttonSelect = select;
    Ref<E_SlotChooseTrainHead> ref(slot);
    select->onClick.AddListener([ref] {
        if (ref) ref->OnChooseBtnClicked();
    });
    // The list grows with its slots.
    const int rows = index / CHOICE_COLUMNS + 1;
    // Index 3 starts the second row, so the content grows from 280 to 560. The height is only ever
    // raised here, so building slots out of order cannot cut off later rows.
    if (content->sizeDelta.y < CHOICE_CELL_H * static_cast<float>(rows))
        content->SetSizeWithCurrentAnchors(1, CHOICE_CELL_H * static_cast<float>(rows));
    return slot;
}

E_SlotSelectedTrainHead* BuildSelectedSlot(RectTransform* parent, int p) {
    RectTransform* node = Node("Slot" + std::to_string(p), parent, {0.5f, 0.5f}, {210, 250},
                               {-345.0f + 230.0f * static_cast<float>(p), 0});
    auto* slot = node->gameObject()->AddComponent<E_SlotSelectedTrainHead>();
    slot->bg = AddImage(node, CARD);
    slot->lockSprite = "";
    slot->circleBg = AddImage(Node("CircleBg", node, {0.5f, 0.5f}, {160, 160}, {0, 20}), WINDOW);
    // Head and lock are two full-size groups over the same slot. Both are left on here, so the
    // slot has to switch off the one that does not apply.
    RectTransform* head = Node("Head", node, {0.5f, 0.5f}, {210, 250}, {});
    slot->groupTrainHead = head->gameObject();
    slot->iconTrainHead = AddImage(Node("Icon", head, {0.5f, 0.5f}, {140, 140}, {0, 20}), Color::white());
    slot->textFuel = AddText(head, "Fuel", {0.5f, 0}, {200, 44}, {0, 30}, {}, 30);
    RectTransform* lock = Node("Lock", node, {0.5f, 0.5f}, {210, 250}, {});
    AddImage(lock, Color(0, 0, 0, 0.55f));
    slot->groupLock = lock->gameObject();
    slot->textUnlockInfo = AddText(lock, "UnlockInfo", {0.5f, 0.5f}, {200, 60}, {}, {}, 30);
    return slot;
}

E_BonusProcessSelectTrainHead* BuildBonusStep(RectTransform* parent, int p) {
    // Same start and step as BuildSelectedSlot(), and both rows have a 940-wide parent at x 0, so
    // step p stands right under slot p.
    RectTransform* node = Node("Step" + std::to_string(p), parent, {0.5f, 0.5f}, {210, 90},
                               {-345.0f + 230.0f * static_cast<float>(p), 0});
    auto* step = node->gameObject()->AddComponent<E_BonusProcessSelectTrainHead>();
    step->thisImage = AddImage(node, CARD);
    // The group is the step's own object: turning it off also turns off the picture, the shine and
    // the component itself.
    step->groupBonus = node->gameObject();
    step->shine = Marker("Shine", node, {0.5f, 0.5f}, {210, 90}, {}, SHINE);
    step->bonusType = AddText(node, "Type", {0.5f, 0.5f}, {200, 80}, {}, {}, 32);
    step->colorAble = GOLD;
    step->colorNotAble = GREY;
    return step;
}

E_SelectTrainHeadPanel* BuildSelectPanel(RectTransform* canvas) {
    RectTransform* root = popup_ui::PopupRoot("ExpeditionTrainPanel", canvas, SELECT_ORDER);
    auto* panel = root->gameObject()->AddComponent<E_SelectTrainHeadPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {1000, 1800});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {700, 100}, {0, -70}, "Expedition_SelectTrains", 56);
    panel->btnClose = AddButton(window, "CloseButton", {1, 1}, {110, 110}, {-70, -70}, GREY, {}, "X");

    RectTransform* selected = Node("Selected", root, {0.5f, 0.5f}, {940, 260}, {0, 610});
    for (int p = 0; p < SELECTED_SLOTS; ++p)
        panel->slotSelectedTrainHeadList.emplace_back(BuildSelectedSlot(selected, p));
    RectTransform* bonus = Node("Bonus", root, {0.5f, 0.5f}, {940, 100}, {0, 420});
    for (int p = 0; p < SELECTED_SLOTS; ++p)
        panel->bonusProcessSelectTrainHeadList.emplace_back(BuildBonusStep(bonus, p));
    RectTransform* warning = Node("Warning", root, {0.5f, 0.5f}, {940, 60}, {0, 330});
    Text* warningText = AddText(warning, "Text", {0.5f, 0.5f}, {940, 60}, {}, "Expedition_CoreInventoryFull", 32);
    warningText->color = RED;
    panel->groupWarning = warning->gameObject();

    // The head list scrolls inside its viewport; the scroll takes drags anywhere on the screen.
    RectTransform* viewport = Node("TrainsViewport", root, {0.5f, 0.5f}, {940, 920}, {0, -190});
    RectTransform* trains = RectTransform::Create("Trains", root);
    // Hung by its top edge at y 270, the viewport's top: centre -190 plus half of 920. As the list
    // grows, the extra height goes downward and the slots, anchored to the top, stay where they
    // are.
    trains->Place({0.5f, 0.5f}, {940, CHOICE_CELL_H}, {0, 270}, {0.5f, 1});
    auto* scroll = root->gameObject()->AddComponent<ScrollView>();
    scroll->content = trains;
    scroll->viewport = viewport;
    panel->scrollRect = scroll;
    Ref<RectTransform> content(trains);
    // Slots are made when the panel asks for an index, and the call gives null once the list is
    // gone. The caller must be ready for that null.
    panel->slotTemplate = [content](int index) -> E_SlotChooseTrainHead* {
        return content ? BuildChoiceSlot(content.Get(), index) : nullptr;
    };

    panel->btnManageCore =
        AddButton(root, "ManageCoreButton", {0.5f, 0.5f}, {380, 130}, {-230, -770}, CARD, "Expedition_ManageCore");
    panel->btnEnterMode =
        AddButton(root, "StartButton", {0.5f, 0.5f}, {380, 130}, {230, -770}, GREEN, "ExtraMode_Start");
    root->gameObject()->SetActive(true);
    return panel;
}

// ---- core option pick ----

E_ItemOfferOptionTrainCore* BuildCard(RectTransform* parent, int i) {
    // Cards stand at x -320, 0 and 320; at 300 wide they leave 20 between them. The button's own
    // object becomes the card, so a press anywhere on the card reaches it.
    Button* button = AddButton(parent, "Option" + std::to_string(i), {0.5f, 0.5f}, {300, 520},
                               {-320.0f + 320.0f * static_cast<float>(i), 0}, CARD);
    RectTransform* node = Rect(button);
    auto* card = node->gameObject()->AddComponent<E_ItemOfferOptionTrainCore>();
    card->thisBtn = button;
    // The background is the image already on the button's object, not a new one, so changing it
    // changes the button's look.
    card->bg = node->GetComponent<Image>();
    // These three cover the whole card and start off, so a plain card shows none of them until its
    // code turns one on.
    card->rareEffect = Marker("RareEffect", node, {0.5f, 0.5f}, {300, 520}, {}, Color(0.3f, 0.6f, 1, 0.25f));
    card->epicEffect = Marker("EpicEffect", node, {0.5f, 0.5f}, {300, 520}, {}, Color(0.8f, 0.3f, 1, 0.25f));
    card->rerollEffect = Marker("RerollEffect", node, {0.5f, 0.5f}, {300, 520}, {}, SHINE);
    card->icon = AddImage(Node("Icon", node, {0.5f, 1}, {170, 170}, {0, -130}), Color::white());
    card->typeOption = AddText(node, "Type", {0.5f, 0.5f}, {280, 60}, {0, -20}, {}, 32);
    card->valueOption = AddText(node, "Value", {0.5f, 0.5f}, {280, 70}, {0, -90}, {}, 46);
    card->valueOption->color = GOLD;
    RectTransform* stars = Node("Stars", node, {0.5f, 0}, {240, 60}, {0, 60});
    for (int s = 0; s < STAR_COUNT; ++s) {
        // Stars are added left to right, at x -70, 0 and 70. ShowGrade() counts from the front of
        // the list, so this order makes grade 2 fill the left two.
        RectTransform* star = Node("Star" + std::to_string(s), stars, {0.5f, 0.5f}, {54, 54},
                                   {-70.0f + 70.0f * static_cast<float>(s), 0});
        card->listStartIcon.emplace_back(AddImage(star, GREY));
    }
    return card;
}

E_SelectecNewCoreOptionPanel* BuildPickPanel(RectTransform* canvas) {
    RectTransform* root = popup_ui::PopupRoot("TrainCoreOptionPanel", canvas, RUN_POPUP_ORDER);
    auto* panel = root->gameObject()->AddComponent<E_SelectecNewCoreOptionPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {1020, 1200});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {800, 100}, {0, -70}, "Expedition_ChooseOption", 52);
    RectTransform* core = Node("Core", root, {0.5f, 0.5f}, {200, 200}, {0, 370});
    panel->coreBg = AddImage(core, CARD);
    panel->coreIcon = AddImage(Node("Icon", core, {0.5f, 0.5f}, {170, 170}), Color::white());
    RectTransform* options = Node("Options", root, {0.5f, 0.5f}, {1000, 540}, {0, -50});
    for (int i = 0; i < CARD_COUNT; ++i)
        panel->coreOptionList.emplace_back(BuildCard(options, i));
    // The button is made without a caption because it carries two lines: a fixed word, and a count
    // in a Text of its own that the panel can rewrite alone.
    Button* reroll = AddButton(root, "RerollButton", {0.5f, 0.5f}, {420, 130}, {0, -460}, ORANGE);
    AddText(Rect(reroll), "Label", {0.5f, 0.5f}, {300, 60}, {0, 20}, "Expedition_Reroll", 38);
    panel->textRerollTimeRemaining = AddText(Rect(reroll), "Count", {0.5f, 0.5f}, {300, 50}, {0, -30}, {}, 32);
    panel->rerollBtn = reroll;
    root->gameObject()->SetActive(true);
    return panel;
}

// ---- result and warning ----

E_ResultAndWarningPanel* BuildResultPanel(RectTransform* canvas) {
    RectTransform* root = popup_ui::PopupRoot("ExpeditionResultPanel", canvas, RUN_POPUP_ORDER);
    auto* panel = root->gameObject()->AddComponent<E_ResultAndWarningPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {940, 1400});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {800, 100}, {0, -70}, "Expedition_NewCore", 52);
    panel->newCoreIcon = AddImage(Node("CoreIcon", root, {0.5f, 0.5f}, {220, 220}, {0, 430}), Color::white());
    AddText(root, "AttackCaption", {0.5f, 0.5f}, {300, 50}, {-170, 270}, "TrainCore_BaseAttack", 30);
    panel->valueBaseBonusAttack = AddText(root, "Attack", {0.5f, 0.5f}, {300, 60}, {-170, 215}, {}, 40);
    AddText(root, "GoldCaption", {0.5f, 0.5f}, {300, 50}, {170, 270}, "TrainCore_BaseGold", 30);
    panel->valueBaseBonusGold = AddText(root, "Gold", {0.5f, 0.5f}, {300, 60}, {170, 215}, {}, 40);
    RectTransform* lines = Node("Lines", root, {0.5f, 0.5f}, {720, 420}, {0, -40});
    Ref<RectTransform> lineParent(lines);
    panel->lineTemplate = [lineParent](int index) -> E_ItemCoreBonusLine* {
        return lineParent
                   ? E_ItemCoreBonusLine::Build(lineParent.Get(), "Line" + std::to_string(index), 700, -32, index)
                   : nullptr;
    };

    // This group and the result group below share one place and size, 900 by 300 at y -430. Both
    // are left on here, so the panel must show one and hide the other, or their buttons overlap.
    RectTransform* warning = Node("Warning", root, {0.5f, 0.5f}, {900, 300}, {0, -430});
    AddText(warning, "Text", {0.5f, 1}, {880, 80}, {0, -40}, "Expedition_GiveUpWarning", 34);
    panel->continueButton =
        AddButton(warning, "ContinueButton", {0.5f, 0}, {360, 130}, {-200, 80}, GREEN, "Text_Continue");
    panel->giveUpButton = AddButton(warning, "GiveUpButton", {0.5f, 0}, {360, 130}, {200, 80}, RED, "ExtraMode_GiveUp");
    panel->groupWarning = warning->gameObject();

    RectTransform* result = Node("Result", root, {0.5f, 0.5f}, {900, 300}, {0, -430});
    panel->okButton = AddButton(result, "OkButton", {0.5f, 0}, {360, 130}, {-200, 80}, GREEN, "Text_Claim");
    Button* rarityUp = AddButton(result, "RarityUpButton", {0.5f, 0}, {360, 130}, {200, 80}, ORANGE);
    AddText(Rect(rarityUp), "Label", {0.5f, 0.5f}, {240, 60}, {-40, 0}, "Text_Rarity_Up", 34);
    panel->rarityUpCoreIcon = AddImage(Node("CoreIcon", Rect(rarityUp), {1, 0.5f}, {90, 90}, {-60, 0}), Color::white());
    // The panel gets both the button, for the press, and its object, which carries the caption and
    // the core icon along when it is switched.
    panel->rarityUpButton = rarityUp;
    panel->rarityUpBtn = rarityUp->gameObject();
    panel->groupResult = result->gameObject();
    root->gameObject()->SetActive(true);
    return panel;
}

// ---- offers ----

template <class T>
T* BuildOffer(RectTransform* canvas, const std::string& name, const char* titleWord) {
    // T has to be an ExpeditionOfferPanel subclass, since the fields filled below are that
    // class's. The title comes in as a word because the subclass supplies only the description's
    // word.
    RectTransform* root = popup_ui::PopupRoot(name, canvas, RUN_POPUP_ORDER);
    auto* panel = root->gameObject()->AddComponent<T>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {860, 760});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {760, 100}, {0, -70}, titleWord, 52);
    panel->descriptionTxt = AddText(window, "Description", {0.5f, 0.5f}, {760, 200}, {0, 60}, {}, 38);
    panel->closeButton = AddButton(window, "CloseButton", {0.5f, 0}, {320, 130}, {-190, 120}, GREY, "ExtraMode_Close");
    panel->adsButton = AddButton(window, "WatchButton", {0.5f, 0}, {320, 130}, {190, 120}, ORANGE, "ExtraMode_WatchAd");
    // The root is turned on only after the fields are filled. ExpeditionOfferPanel::Awake()
    // attaches its handlers to the buttons it finds there and skips empty ones, so a button set
    // later would never react.
    root->gameObject()->SetActive(true);
    return panel;
}

void InstallHooks(E_SelectTrainHeadPanel* select, E_SelectecNewCoreOptionPanel* pick, E_ResultAndWarningPanel* result,
                  ExpeditionFuelOffer* fuel, ExpeditionExtraWaveOffer* extraWave) {
    // The hooks are global and each assignment replaces the earlier one, so after a second build
    // they lead to the newest panels. The Refs let a hook notice that its panel is gone.
    ExpeditionScreenHooks& hooks = GetExpeditionScreenHooks();
    Ref<E_SelectTrainHeadPanel> selectRef(select);
    Ref<E_SelectecNewCoreOptionPanel> pickRef(pick);
    Ref<E_ResultAndWarningPanel> resultRef(result);
    Ref<ExpeditionFuelOffer> fuelRef(fuel);
    Ref<ExpeditionExtraWaveOffer> waveRef(extraWave);
    hooks.showSelectTrainHeads = [selectRef](int level) {
        if (selectRef) selectRef->SetInfoAndShow(level);
    };
    hooks.prepareToSweep = [selectRef]() -> std::pair<int, int> {
        if (!selectRef) return {0, 0};
        return selectRef->PrepareToSweep();
    };
    hooks.showCoreOptionPick = [pickRef](const std::vector<CoreOptionData>& options, std::function<void()> onClose) {
        if (pickRef) {
            pickRef->SetInfoAndShow(options, std::move(onClose));
        } else if (onClose) {
            // With no panel nobody can take a card, so the close action runs at once. Otherwise
            // the run, which goes on from that action, would stop here.
            onClose();
        }
    };
    hooks.showResultAndWarning = [resultRef](bool isResult, bool isSweep) {
        if (resultRef) resultRef->SetInfoAndShow(isResult, isSweep);
    };
    hooks.showFuelOffer = [fuelRef] {
        if (fuelRef) fuelRef->SetInfoAndShow();
    };
    hooks.showExtraWaveOffer = [waveRef] {
        if (waveRef) waveRef->SetInfoAndShow();
    };
}

}  // namespace

void BuildExpeditionScreens(Scene& scene) {
    // The canvas is needed first, as every panel is placed under it, and the hooks come last, when
    // all five panels exist. A second call on the same scene would build a second set of panels.
    RectTransform* canvas = RootCanvas(scene);
    E_SelectTrainHeadPanel* select = BuildSelectPanel(canvas);
    E_SelectecNewCoreOptionPanel* pick = BuildPickPanel(canvas);
    E_ResultAndWarningPanel* result = BuildResultPanel(canvas);
    auto* fuel = BuildOffer<ExpeditionFuelOffer>(canvas, "ExpeditionFuelOffer", "Expedition_FuelTitle");
    auto* extraWave =
        BuildOffer<ExpeditionExtraWaveOffer>(canvas, "ExpeditionExtraWaveOffer", "Expedition_ExtraWaveTitle");
    InstallHooks(select, pick, result, fuel, extraWave);
}

}  // namespace rh
