// The Expedition's pieces of the gameplay scene: its controller beside the battle controller and its in-battle
// screen on the canvas (the head items and wave dots are made as the screen needs them).
#include "battle/BattlePanels.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "modes/expedition/ExpeditionInBattlePanel.h"
#include "modes/expedition/ExpeditionModeController.h"
#include "shell/MainScreen.h"
#include "shell/PopupBuilder.h"

namespace rh {

using popup_ui::AddButton;
using popup_ui::AddImage;
using popup_ui::AddText;
using popup_ui::Node;

namespace {

const Color BAR_BACK{0.2f, 0.22f, 0.3f, 1};
const Color ITEM_BACK{0.13f, 0.15f, 0.22f, 1};
using namespace popup_ui::palette;
const Color SELECTED{0.3f, 0.85f, 1.0f, 1};
// A full row of six is 6 * 150 + 5 * 16 = 980 wide, which fits the 1040 of the item container. Two
// rows are 2 * 200 + 20 = 420 high, which is exactly its height, so a change to these sizes needs
// a matching change there.
constexpr float ITEM_SIZE = 150.0f;
constexpr float ITEM_GAP = 16.0f;
constexpr int ITEMS_PER_ROW = 6;

// Looks at root objects only and needs both the name and the component, so a canvas nested under
// another object is passed over. Gives null when there is none.
RectTransform* RootCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    }
    return nullptr;
}

GameController* FindBattle(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (auto* battle = go->GetComponent<GameController>()) return battle;
    }
    return nullptr;
}

// The node itself becomes the back of the bar, with a stretched child as its fill. The slider is
// for display only: it takes no input and has no state transition. A caller that will recolour the
// fill passes fillOut; others may pass null.
Slider* MakeBar(RectTransform* node, Color fillColor, Image** fillOut) {
    AddImage(node, BAR_BACK);
    RectTransform* fill = RectTransform::Create("Fill", node);
    fill->Stretch();
    Image* fillImage = AddImage(fill, fillColor);
    auto* slider = node->gameObject()->AddComponent<Slider>();
    slider->transition = SelectableTransition::None;
    slider->fillRect = fill;
    slider->SetInteractable(false);
    if (fillOut) *fillOut = fillImage;
    return slider;
}

// One head item under the item container (its grid places it).
ExpeditionInBattleTrainItemUI* MakeTrainItem(RectTransform* parent) {
    // The count is taken before the node is created, so the names run on from TrainItem0 whether
    // the item is made here or later by the panel.
    const int index = static_cast<int>(parent->transform().children().size());
    RectTransform* node = Node("TrainItem" + std::to_string(index), parent, {0.5f, 1}, {ITEM_SIZE, ITEM_SIZE + 50});
    auto* item = node->gameObject()->AddComponent<ExpeditionInBattleTrainItemUI>();
    item->outerBg = AddImage(node, GREY);
    // Measures 164 by 214 behind a 150 by 200 item, so the highlight reaches 7 units past it on
    // each side.
    RectTransform* selected = Node("Selected", node, {0.5f, 0.5f}, {ITEM_SIZE + 14, ITEM_SIZE + 64});
    AddImage(selected, SELECTED);
    item->selectedGo = selected->gameObject();
    RectTransform* inner = Node("InnerBg", node, {0.5f, 1}, {ITEM_SIZE - 16, ITEM_SIZE - 16}, {0, -ITEM_SIZE / 2});
    item->innerBg = AddImage(inner, ITEM_BACK);
    item->icon =
        AddImage(Node("Icon", node, {0.5f, 1}, {ITEM_SIZE - 40, ITEM_SIZE - 40}, {0, -ITEM_SIZE / 2}), Color::white());
    RectTransform* lock = Node("Lock", node, {0.5f, 0.5f}, {80, 80});
    AddImage(lock, Color(0.2f, 0.2f, 0.22f, 1));
    item->lockGo = lock->gameObject();
    Image* fill = nullptr;
    item->fuelSlider =
        MakeBar(Node("Fuel", node, {0.5f, 0}, {ITEM_SIZE - 16, 22}, {0, 40}), item->sliderStartColor, &fill);
    item->sliderColor = fill;
    item->fuelDurationTxt = AddText(node, "FuelText", {0.5f, 0}, {ITEM_SIZE, 36}, {0, 12}, {}, 26);
    return item;
}

WaveDotUI* MakeDot(RectTransform* parent) {
    const int index = static_cast<int>(parent->transform().children().size());
    RectTransform* node = RectTransform::Create("Dot" + std::to_string(index), parent);
    // Anchored to the left edge at mid height, so the dot's x counts from the start of the track.
    node->Place({0, 0.5f}, {44, 44}, {});
    auto* dot = node->gameObject()->AddComponent<WaveDotUI>();
    dot->dot = AddImage(node, GOLD);
    dot->rectTrans = node;
    dot->waveTxt = AddText(node, "Wave", {0.5f, 0}, {80, 40}, {0, -30}, {}, 28);
    return dot;
}

ExpeditionInBattlePanel* BuildInBattlePanel(RectTransform* canvas, ExpeditionModeController* controller) {
    RectTransform* root = RectTransform::Create("ExpeditionInBattlePanel", canvas);
    root->Place({0.5f, 1}, {1080, 760}, {0, -580});
    Canvas::AddLayer(root, BattlePanels::HUD_ORDER);
    main_screen::MakePanelElement(root, true, 0.2f);
    auto* panel = root->gameObject()->AddComponent<ExpeditionInBattlePanel>();
    panel->controller = controller;
    // The same two functions are handed to the panel, so that items beyond the first six, and all
    // the dots, look like the ones built here.
    panel->makeTrainItem = MakeTrainItem;
    panel->makeDot = MakeDot;

    panel->levelTxt = AddText(root, "Level", {0.5f, 1}, {600, 70}, {0, -40}, {}, 46);
    RectTransform* track = Node("WaveTrack", root, {0.5f, 1}, {820, 40}, {0, -120});
    panel->waveProgressSlider = MakeBar(track, GOLD, nullptr);
    // Has the same 820 by 40 size as the track, so a position along this container is the same
    // position along the progress bar.
    RectTransform* dots = Node("Dots", track, {0.5f, 0.5f}, {820, 40});
    panel->dotParent = dots;
    panel->enemyCountText = AddText(root, "EnemyCount", {0.5f, 1}, {400, 70}, {0, -200}, {}, 44);
    panel->waveCompleteTxt = AddText(root, "WaveCompleted", {0.5f, 0}, {1000, 160}, {0, -500}, {}, 30);
    panel->waveCompleteTxt->color = GOLD;
    panel->waveCompleteTxt->gameObject()->SetActive(false);
    RectTransform* items = Node("TrainItems", root, {0.5f, 1}, {1040, 420}, {0, -460});
    panel->trainItemParent = items;
    // Rows of six, centred.
    auto* grid = items->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {ITEM_SIZE, ITEM_SIZE + 50};
    grid->spacing = {ITEM_GAP, 20.0f};
    grid->columnCount = ITEMS_PER_ROW;
    grid->childAlignment = TextAnchor::UpperCenter;
    // Off from the start: the items added below stay unplaced until the panel switches the grid
    // on.
    grid->SetEnabled(false);
    panel->trainItemLayout = grid;
    for (int i = 0; i < panel->trainItemCountMin; ++i)
        panel->trainItemList.emplace_back(MakeTrainItem(items));

    Button* giveUp = AddButton(root, "GiveUpButton", {1, 1}, {200, 90}, {-130, -40}, GREY, "ExtraMode_GiveUp");
    // The listener holds a Ref and tests it on each click, so a click that comes after the panel
    // has gone does nothing.
    Ref<ExpeditionInBattlePanel> ref(panel);
    giveUp->onClick.AddListener([ref] {
        if (ref) ref->GiveUp();
    });
    return panel;
}

}  // namespace

// Links the battle and mode controllers to each other. The battle controller is looked up before
// anything is created, so a failure there leaves the scene as it was. A missing canvas is milder:
// the controller is still returned and runs without its screen, since it tests for the panel
// before each use.
ExpeditionModeController* BuildExpeditionMode(Scene& scene) {
    GameController* battle = FindBattle(scene);
    if (!battle) {
        Log::Error("Expedition: the scene has no battle controller; the mode is not built");
        return nullptr;
    }
    GameObject* object = scene.CreateGameObject("ExpeditionModeController");
    auto* controller = object->AddComponent<ExpeditionModeController>();
    controller->gameController = battle;
    battle->expeditionController = controller;
    if (RectTransform* canvas = RootCanvas(scene)) {
        BuildInBattlePanel(canvas, controller);
    } else {
        Log::Error("Expedition: the scene has no root canvas; the in-battle screen is not built");
    }
    return controller;
}

}  // namespace rh
