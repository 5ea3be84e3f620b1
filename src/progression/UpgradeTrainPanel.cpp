/*
 * Builds the row of upgrade buttons in code and reports the extra height their offer rows take.
 * Build finds a place on the canvas, Create lays out the panel there, and CreateButton makes one
 * column per entry of BUTTON_TYPES and wires its clicks to a ButtonUpgrade that holds a pointer
 * back to the panel. Height flows the other way: GetMaxHeight asks the buttons how many extra rows
 * they show, and the result leaves with the panel's event. Columns and panel are switched on only
 * after their fields are filled.
 */
#include "progression/UpgradeTrainPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "framework/utils/EnumNames.h"
#include "progression/ButtonUpgrade.h"

namespace rh {

namespace {

// The order here is the order on screen from left to right, and the length sets the panel's width.
// None has no button, so it is left out.
constexpr UpgradeType BUTTON_TYPES[] = {UpgradeType::BuyWagon, UpgradeType::MergeWagon, UpgradeType::AttackBonus,
                                        UpgradeType::GoldBonus};
const Color BUTTON_COLOR(0.16f, 0.42f, 0.78f, 1);
const Color ADS_COLOR(0.20f, 0.66f, 0.25f, 1);
const Color LEVEL_UP_COLOR(0.85f, 0.55f, 0.10f, 1);

// The same point serves as the first and the last argument of Place, so the box sits against that
// edge of its parent: {0.5, 1} hangs from the top centre, {0.5, 0} stands on the bottom centre.
Text* AddText(RectTransform* parent, const std::string& name, Vector2 anchor, Vector2 size, float fontSize) {
    RectTransform* node = RectTransform::Create(name, parent);
    node->Place(anchor, size, {}, anchor);
    Text* text = node->gameObject()->AddComponent<Text>();
    // The text lies over a button's image, so it is kept out of the pointer's hit tests.
    text->raycastTarget = false;
    text->fontSize = fontSize;
    return text;
}

// The image is added before the button because the button takes it as its target graphic.
Button* AddButton(RectTransform* parent, const std::string& name, Vector2 size, Color color) {
    RectTransform* node = RectTransform::Create(name, parent);
    node->Place({0.5f, 0}, size, {}, {0.5f, 0});
    Image* image = node->gameObject()->AddComponent<Image>();
    image->color = color;
    Button* button = node->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    return button;
}

// The column is stacked upwards from its bottom edge. With the default sizes the gold button
// covers 0 to 175, the advertisement row 175 to 290 and the level-up row 300 to 415; `x` is the
// column's offset from the middle of the panel.
ButtonUpgrade* CreateButton(UpgradeTrainPanel* panel, RectTransform* parent, UpgradeType type, float x) {
    const float w = UpgradeTrainPanel::BUTTON_WIDTH, h = UpgradeTrainPanel::BUTTON_HEIGHT;
    // A row takes up extraButtonHeight but is drawn 10 lower, which leaves a gap above it: 125
    // gives 115.
    const float rowHeight = panel->extraButtonHeight - 10.0f;
    RectTransform* column = RectTransform::Create(std::string(EnumName(type)), parent, false);
    column->Place({0.5f, 0}, {w, h}, {x, 0}, {0.5f, 0});
    ButtonUpgrade* ui = column->gameObject()->AddComponent<ButtonUpgrade>();
    ui->upgradeType = type;
    ui->panel = panel;
    // The click listeners hold this Ref instead of the raw pointer, so a click that comes after
    // the component is destroyed does nothing.
    Ref<ButtonUpgrade> self(ui);

    Button* main = AddButton(column, "Button", {w, h}, BUTTON_COLOR);
    RectTransform* mainRect = main->GetComponent<RectTransform>();
    main->onClick.AddListener([self] {
        if (self) self->OnThisUpgradeClicked();
    });
    // Value and price split the button's height 0.55 to 0.45, so at 175 they take 96.25 and 78.75
    // and meet without overlapping.
    ui->textUpgradeValue = AddText(mainRect, "Value", {0.5f, 1}, {w, h * 0.55f}, 30);
    ui->textUpgradePrice = AddText(mainRect, "Price", {0.5f, 0}, {w, h * 0.45f}, 40);
    ui->upgradeCountTxt = AddText(mainRect, "Count", {1, 1}, {60, 40}, 24);

    RectTransform* ads = RectTransform::Create("OfferAds", column);
    ads->Place({0.5f, 0}, {w, rowHeight}, {0, h}, {0.5f, 0});
    ui->groupOfferAdsUpgrade = ads->gameObject();
    // Both variants fill the same rectangle and call the same handler. The two option lists are
    // filled in step, so one index means the same variant in both: 0 is AdsButton, 1 is
    // AdsButtonAlt.
    for (const char* name : {"AdsButton", "AdsButtonAlt"}) {
        Button* b = AddButton(ads, name, {w, rowHeight}, ADS_COLOR);
        b->onClick.AddListener([self] {
            if (self) self->OnUpgradeByAdsClicked();
        });
        RectTransform* rect = b->GetComponent<RectTransform>();
        AddText(rect, "Label", {0.5f, 1}, {w, rowHeight * 0.5f}, 30)->SetWordId("Text_FreeByAds");
        ui->adsCountOptions.push_back(AddText(rect, "AdsCount", {0.5f, 0}, {w, rowHeight * 0.5f}, 28));
        ui->buyAdsButOptions.push_back(b->gameObject());
    }
    // The second look puts its count above its label.
    if (auto* altCount = ui->adsCountOptions.back()->GetComponent<RectTransform>())
        altCount->Place({0.5f, 1}, {w, rowHeight * 0.5f}, {}, {0.5f, 1});

    RectTransform* levelUp = RectTransform::Create("OfferLevelUp", column);
    levelUp->Place({0.5f, 0}, {w, rowHeight}, {0, h + panel->extraButtonHeight}, {0.5f, 0});
    ui->groupOfferLevelUpUpgrade = levelUp->gameObject();
    Button* levelUpButton = AddButton(levelUp, "LevelUpButton", {w, rowHeight}, LEVEL_UP_COLOR);
    levelUpButton->onClick.AddListener([self] {
        if (self) self->OnLevelUpUpgradeClicked();
    });
    ui->levelUpUpgradeText =
        AddText(levelUpButton->GetComponent<RectTransform>(), "LevelUpText", {0.5f, 0.5f}, {w, rowHeight}, 30);
    // The level-up row starts hidden, unlike the advertisement row, whose active state is not
    // changed here.
    levelUp->gameObject()->SetActive(false);

    column->gameObject()->SetActive(true);
    return ui;
}

}  // namespace

// The columns stand side by side, so the tallest one decides, not the sum. Shown counts of 1, 2, 0
// and 1 give 2 rows and 2 * 125 = 250; no buttons or no shown rows give 0. The row count is also
// kept in maxButtonShownCount.
float UpgradeTrainPanel::GetMaxHeight() {
    int most = 0;
    for (const ButtonUpgrade* b : buttonUpgrades) {
        if (b) most = std::max(most, b->GetExtraButtonShownCount());
    }
    maxButtonShownCount = most;
    return extraButtonHeight * static_cast<float>(most);
}

// One event object is reused, so its height must be written before Trigger. It is raised even when
// the height has not changed.
void UpgradeTrainPanel::RecalculateMaxHeightAndNotifyHeightChange() {
    upgradeGroupHeightChangeEvent.bonusHeight = GetMaxHeight();
    upgradeGroupHeightChangeEvent.Trigger();
}

// Gives listeners a first height without waiting for a button to refresh.
void UpgradeTrainPanel::Start() {
    RecalculateMaxHeightAndNotifyHeightChange();
}

UpgradeTrainPanel* UpgradeTrainPanel::Create(RectTransform* parent) {
    const int count = static_cast<int>(std::size(BUTTON_TYPES));
    // Four buttons and the three gaps between them: 4 * 250 + 3 * 10 = 1030.
    const float width = count * BUTTON_WIDTH + (count - 1) * BUTTON_SPACING;
    RectTransform* node = RectTransform::Create("UpgradeTrainPanel", parent, false);
    node->Place({0.5f, 0}, {width, BUTTON_HEIGHT}, {0, BOTTOM_BAR_HEIGHT}, {0.5f, 0});
    GameObject* go = node->gameObject();
    UIPanel* element = go->AddComponent<UIPanel>();
    element->inAnimations.fade.enabled = true;
    element->inAnimations.fade.alpha = 0;
    element->outAnimations.fade.enabled = true;
    element->outAnimations.fade.alpha = 0;
    UpgradeTrainPanel* panel = go->AddComponent<UpgradeTrainPanel>();
    panel->uiPanel = element;
    for (int i = 0; i < count; ++i) {
        // Centres the columns on the panel. The step is 260, so the four offsets are -390, -130,
        // 130 and 390, and the outer edges at 390 + 125 = 515 match half of the width. Dividing by
        // 2.0f matters: in whole numbers 3 / 2 would be 1 and shift the row.
        const float x = (static_cast<float>(i) - (count - 1) / 2.0f) * (BUTTON_WIDTH + BUTTON_SPACING);
        panel->buttonUpgrades.push_back(CreateButton(panel, node, BUTTON_TYPES[i], x));
    }
    // The panel goes live last, so that Start finds buttonUpgrades complete when it works out the
    // first height.
    go->SetActive(true);
    return panel;
}

// A root named "Canvas" without a RectTransform is passed over and the search goes on. A home page
// slot without one falls back to the canvas itself.
UpgradeTrainPanel* UpgradeTrainPanel::Build(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (root->name() != "Canvas") continue;
        // On the main screen's home page when there is one, else straight on the canvas.
        if (Transform* slot = root->transform().Find("HomePanel/UpgradeButtons")) {
            if (auto* rect = slot->gameObject()->GetComponent<RectTransform>()) return Create(rect);
        }
        if (auto* rect = root->GetComponent<RectTransform>()) return Create(rect);
    }
    Log::Error("UpgradeTrainPanel: the scene has no canvas; the upgrade buttons are not built");
    return nullptr;
}

}  // namespace rh
