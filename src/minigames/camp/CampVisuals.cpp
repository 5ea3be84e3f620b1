/*
 * Builds the camp's look in code from flat shapes and text labels hung under the island and
 * building objects. Parts that change carry a refresh callback that reads the island or building
 * through a raw pointer, so state flows one way, from the game object to its shapes, and that
 * object must outlive them. Building parts are also handed to the building, which switches them on
 * and off. RegisterTemplates has to run before a floating text or zombie figure is loaded by name.
 */
#include "minigames/camp/CampVisuals.h"

#include <cmath>
#include <vector>

#include "battle/BattleVisuals.h"
#include "battle/FlyTextVfx.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "minigames/camp/Island.h"
#include "minigames/camp/ProductionBuilding.h"
#include "minigames/camp/RagdollZombie.h"

namespace rh::camp_visuals {

namespace {

constexpr Color SEA_COLOR{0.13f, 0.42f, 0.66f, 1.0f};
constexpr Color SAND_COLOR{0.87f, 0.78f, 0.52f, 1.0f};
constexpr Color GRASS_COLOR{0.36f, 0.62f, 0.3f, 1.0f};
constexpr Color LOCKED_SAND_COLOR{0.46f, 0.47f, 0.5f, 1.0f};
constexpr Color LOCKED_GRASS_COLOR{0.36f, 0.37f, 0.4f, 1.0f};
constexpr Color SHORE_COLOR{0.95f, 0.92f, 0.8f, 1.0f};
constexpr Color PALM_COLOR{0.2f, 0.5f, 0.22f, 1.0f};
constexpr Color ROOF_COLOR{0.55f, 0.2f, 0.15f, 1.0f};
// Multiplied onto a house colour, it keeps the hue and cuts the opacity to 30 percent.
constexpr Color GHOST_ALPHA{1, 1, 1, 0.3f};
constexpr Color TIMER_BACK{0.1f, 0.1f, 0.1f, 0.6f};
constexpr Color TIMER_FILL{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Color FULL_COLOR{0.9f, 0.15f, 0.15f, 1.0f};
// One skin per figure template, indexed by k, so raising ZOMBIE_FIGURE_COUNT needs a new entry
// here. The first one also colours the zombie icon in the build cost row.
constexpr Color ZOMBIE_SKIN[ZOMBIE_FIGURE_COUNT] = {
    {0.45f, 0.7f, 0.35f, 1.0f}, {0.55f, 0.65f, 0.3f, 1.0f}, {0.4f, 0.6f, 0.5f, 1.0f}};

// The house: a body and a roof, standing on the building's base point.
constexpr float HOUSE_WIDTH = 3.0f;
constexpr float HOUSE_HEIGHT = 2.2f;
constexpr float ROOF_HEIGHT = 1.0f;
// 2.2 + 1.0 + 0.9 = 4.1 above the base point, which is 0.9 over the tip of the roof.
constexpr float INFO_HEIGHT = HOUSE_HEIGHT + ROOF_HEIGHT + 0.9f;

// Works channel by channel, alpha included: a factor of 1 keeps a channel, 0.5 halves it.
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color HouseColor(ItemType product) {
    switch (product) {
        case ItemType::Gold:
            return {0.62f, 0.44f, 0.26f, 1.0f};
        case ItemType::Diamond:
            return {0.45f, 0.55f, 0.7f, 1.0f};
        default:
            return {0.58f, 0.42f, 0.66f, 1.0f};
    }
}

const char* ProductLetter(ItemType product) {
    switch (product) {
        case ItemType::Gold:
            return "G";
        case ItemType::Diamond:
            return "D";
        default:
            return "?";
    }
}

// The position is relative to the parent, so offsets add up along the chain: moving a container
// moves all its parts.
GameObject* Child(const char* name, Transform& parent, Vector3 local) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(local);
    return go;
}

// An island's outline: a rounded blob `w` wide and `d` deep.
std::vector<Vector2> Blob(float w, float d) {
    // Factors on the radius, one per outline point. Those at the four axis points are 1.0, so the
    // blob spans exactly `w` by `d`; the others make the shore uneven. Every blob uses the same
    // factors, so the nested outlines follow each other.
    static constexpr float BUMPS[] = {1.0f, 0.93f, 1.04f, 0.96f, 1.0f, 0.9f,  1.05f, 0.95f,
                                      1.0f, 0.94f, 1.03f, 0.97f, 1.0f, 0.92f, 1.02f, 0.96f};
    std::vector<Vector2> points;
    const int n = static_cast<int>(std::size(BUMPS));
    for (int i = 0; i < n; ++i) {
        // 16 points lie 22.5 degrees apart. For a width of 16.5 the first is at x = 16.5 * 0.5 *
        // 1.0 = 8.25.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        points.push_back({std::cos(a) * w * 0.5f * BUMPS[i], std::sin(a) * d * 0.5f * BUMPS[i]});
    }
    return points;
}

ShapeVisual* Rectangle(GameObject& go, Color color, Vector2 size, int order) {
    ShapeVisual* s = ShapeVisual::Add(go, VisualShape::Rectangle, color, size, order);
    s->scaleWithObject = false;
    return s;
}

TextVisual* Label(GameObject& go, std::string text, float height, Color color) {
    TextVisual* t = TextVisual::Add(go, std::move(text), height, color);
    // Backgrounds that belong behind a label take TEXT - 1 or lower.
    t->sortingOrder = world_layer::TEXT;
    return t;
}

}  // namespace

// This is the key the template is registered under, so code loading a figure must build the name
// here too; k = 2 gives Camp_ZombieFigure2.
std::string ZombieFigureName(int k) {
    return "Camp_ZombieFigure" + std::to_string(k);
}

Color IslandGroundColor(const Island& island) {
    // Only whether the material name is empty matters: Island clears it when unlocked and sets a
    // name when locked.
    return island.appliedMaterial.empty() ? SAND_COLOR : LOCKED_SAND_COLOR;
}

Color ProductColor(ItemType type) {
    switch (type) {
        case ItemType::Gold:
            return {0.98f, 0.8f, 0.2f, 1.0f};
        case ItemType::Diamond:
            return {0.35f, 0.85f, 1.0f, 1.0f};
        default:
            return {0.8f, 0.55f, 0.95f, 1.0f};
    }
}

// Each name is looked up before it is registered, so calling this again adds nothing.
void RegisterTemplates() {
    if (!Resources::Load(FLOATING_TEXT)) {
        Resources::Register(FLOATING_TEXT, [](GameObject& go) {
            auto* text = go.AddComponent<FlyTextVfx>();
            text->selfStop = true;
            text->waitToStopTime = 1.0f;
            text->originFontSize = 6.0f;
            battle_visuals::AddFlyText(*text);
        });
    }
    for (int k = 0; k < ZOMBIE_FIGURE_COUNT; ++k) {
        const std::string name = ZombieFigureName(k);
        if (Resources::Load(name)) continue;
        // Copied into the callback, which can then run after this loop has ended.
        const Color skin = ZOMBIE_SKIN[k];
        Resources::Register(name, [skin](GameObject& go) {
            go.AddComponent<RagdollZombie>();
            ShapeVisual* body = ShapeVisual::Add(go, VisualShape::Circle, skin, {0.7f, 0.7f}, FIGURE, true);
            body->outline = 2.0f;
            body->outlineColor = {0.1f, 0.15f, 0.1f, 1.0f};
        });
    }
}

GameObject* AddSea(Transform& parent) {
    // Half a unit below the parent, and its sorting order is one less than the island ground's.
    GameObject* sea = Child("Sea", parent, {0, -0.5f, 0});
    Rectangle(*sea, SEA_COLOR, {400.0f, 400.0f}, SEA);
    sea->SetActive(false);
    return sea;
}

void AddIslandLook(Island& island) {
    Transform& root = island.transform();
    const Island* source = &island;
    GameObject* ground = Child("Ground", root, {});
    // The shore has no refresh, so it keeps its colour on a locked island while the sand, grass
    // and palms turn grey. The three ground shapes share one sorting order, so that number does
    // not say which lies on top; they are added from the outermost inwards.
    ShapeVisual* shore = ShapeVisual::Add(*ground, VisualShape::Polygon, SHORE_COLOR, {1, 1}, ISLAND);
    shore->points = Blob(16.5f, 11.0f);
    shore->scaleWithObject = false;
    ShapeVisual* sand = ShapeVisual::Add(*ground, VisualShape::Polygon, SAND_COLOR, {1, 1}, ISLAND);
    sand->points = Blob(15.5f, 10.0f);
    sand->scaleWithObject = false;
    // The colour is worked out anew at each refresh, so locking or unlocking the island needs no
    // call into this code.
    sand->refresh = [sand, source] { sand->color = IslandGroundColor(*source); };
    ShapeVisual* grass = ShapeVisual::Add(*ground, VisualShape::Polygon, GRASS_COLOR, {1, 1}, ISLAND);
    grass->points = Blob(11.0f, 6.5f);
    grass->scaleWithObject = false;
    grass->refresh = [grass, source] {
        grass->color = source->appliedMaterial.empty() ? GRASS_COLOR : LOCKED_GRASS_COLOR;
    };
    // A few palms along the beach.
    const Vector3 palms[] = {{-6.6f, 0, 2.4f}, {6.4f, 0, 2.8f}, {-5.8f, 0, -3.0f}, {6.2f, 0, -2.6f}};
    for (const Vector3& p : palms) {
        GameObject* palm = Child("Palm", root, p);
        ShapeVisual* crown = ShapeVisual::Add(*palm, VisualShape::Circle, PALM_COLOR, {1.4f, 1.4f}, ISLAND);
        crown->scaleWithObject = false;
        crown->refresh = [crown, source] {
            crown->color = source->appliedMaterial.empty() ? PALM_COLOR : LOCKED_GRASS_COLOR;
        };
    }
    // The padlock over a locked island.
    TextVisual* lock = Label(*Child("Lock", root, {0, 0, 0}), "", 2.0f, Color::white());
    // An unlocked island shows an empty text; the label object itself stays active.
    lock->refresh = [lock, source] { lock->text = source->appliedMaterial.empty() ? "" : "LOCKED"; };
}

void ArcPoints(float arcDegrees, float radius, std::vector<Vector2>& out) {
    // The caller passes the same vector again and again, so the last pie has to go first.
    out.clear();
    // Also true for NaN. The list stays empty, so the shape has no points.
    if (!(arcDegrees >= 1.0f)) return;
    const float arc = std::min(arcDegrees, 360.0f);
    // One step for every 15 degrees begun, and at least two: 100 degrees gives 7 steps, so the
    // centre and 8 rim points; a full circle gives 24 steps and 26 points.
    const int steps = std::max(2, static_cast<int>(std::ceil(arc / 15.0f)));
    out.push_back({0, 0});
    // Runs up to and including `steps`, so the last rim point falls exactly on the end of the arc.
    // At 90 degrees that is (radius, 0), to the right of the centre.
    for (int i = 0; i <= steps; ++i) {
        const float a = (arc * static_cast<float>(i) / static_cast<float>(steps)) * 3.14159265f / 180.0f;
        // From the top, clockwise on the screen: x to the right, y up.
        out.push_back({std::sin(a) * radius, std::cos(a) * radius});
    }
}

// The product picks the house colour, the icon colour and the letter. Call this once per building:
// a second call would add a second set of children and append again to progressRenderers and
// spriteProductionIcons.
void AddBuildingLook(ProductionBuilding& building, ItemType product) {
    Transform& root = building.transform();
    const ProductionBuilding* source = &building;
    const Color house = HouseColor(product);

    // The finished house, shown once built.
    GameObject* model = Child("Model", root, {0, HOUSE_HEIGHT * 0.5f, 0});
    ShapeVisual* body = Rectangle(*model, house, {HOUSE_WIDTH, HOUSE_HEIGHT}, BUILDING);
    body->outline = 2.0f;
    // The outline is the house colour at half brightness with its opacity kept.
    body->outlineColor = Multiply(house, {0.5f, 0.5f, 0.5f, 1.0f});
    ShapeVisual* roof = ShapeVisual::Add(*model, VisualShape::Polygon, ROOF_COLOR, {1, 1}, BUILDING);
    // The points are relative to the middle of the house. The eaves reach 1.8 to each side against
    // the wall's 1.5, and the tip is at 1.1 + 1.0 = 2.1.
    roof->points = {{-HOUSE_WIDTH * 0.6f, HOUSE_HEIGHT * 0.5f},
                    {HOUSE_WIDTH * 0.6f, HOUSE_HEIGHT * 0.5f},
                    {0, HOUSE_HEIGHT * 0.5f + ROOF_HEIGHT}};
    roof->scaleWithObject = false;
    building.modelObject = model;

    // While it is built: a pale silhouette that fills from the ground up.
    GameObject* progress = Child("BuildProgress", root, {0, HOUSE_HEIGHT * 0.5f, 0});
    Rectangle(*progress, Multiply(house, GHOST_ALPHA), {HOUSE_WIDTH, HOUSE_HEIGHT}, BUILDING)->outline = 2.0f;
    // The filled part, its bottom on the silhouette's bottom.
    ShapeVisual* fill = ShapeVisual::Add(*progress, VisualShape::Polygon, house, {1, 1}, BUILDING);
    fill->scaleWithObject = false;
    fill->refresh = [fill, source] {
        // Measured from the middle of the house: an amount of 0 gives -1.1, 0.5 gives 0 and 1
        // gives 1.1. The clamp keeps the fill inside the silhouette.
        const float top = -HOUSE_HEIGHT * 0.5f + HOUSE_HEIGHT * Mathf::Clamp01(source->buildingFillAmount);
        const float half = HOUSE_WIDTH * 0.5f;
        fill->points = {{-half, -HOUSE_HEIGHT * 0.5f}, {half, -HOUSE_HEIGHT * 0.5f}, {half, top}, {-half, top}};
    };
    building.progressRenderers.emplace_back(progress);

    // The build view: the percentage on the house, the zombies still needed under it.
    GameObject* buildInfo = Child("BuildingProgressInfo", root, {});
    TextVisual* percent =
        Label(*Child("Percent", buildInfo->transform(), {0, HOUSE_HEIGHT * 0.5f, 0}), "", 0.9f, Color::white());
    // The building prepares the text; the label only copies it, so the wording is changed there.
    percent->refresh = [percent, source] { percent->text = source->textBuildingProgress; };
    GameObject* costRow = Child("BuildCost", buildInfo->transform(), {0, -0.8f, 0});
    ShapeVisual* head = ShapeVisual::Add(*Child("ZombieIcon", costRow->transform(), {-0.7f, 0, 0}), VisualShape::Circle,
                                         ZOMBIE_SKIN[0], {0.6f, 0.6f}, world_layer::TEXT - 1);
    head->scaleWithObject = false;
    TextVisual* cost = Label(*Child("Cost", costRow->transform(), {0.3f, 0, 0}), "", 0.7f, Color::white());
    cost->refresh = [cost, source] { cost->text = source->textBuildCost; };
    building.containerBuildingProgress = buildInfo;

    // The production view over the roof: product icon and store, the cycle timer, the full marks.
    GameObject* info = Child("ProductionInfo", root, {0, INFO_HEIGHT, 0});
    GameObject* icon = Child("ProductIcon", info->transform(), {-1.0f, 0, 0});
    ShapeVisual* coin =
        ShapeVisual::Add(*icon, VisualShape::Circle, ProductColor(product), {0.8f, 0.8f}, world_layer::TEXT - 1);
    coin->scaleWithObject = false;
    coin->outline = 2.0f;
    coin->outlineColor = {0.2f, 0.15f, 0.05f, 1.0f};
    Label(*icon, ProductLetter(product), 0.5f, {0.2f, 0.15f, 0.05f, 1.0f});
    building.spriteProductionIcons.emplace_back(icon);
    TextVisual* store = Label(*Child("Store", info->transform(), {0.4f, 0, 0}), "", 0.8f, Color::white());
    store->refresh = [store, source] { store->text = source->textCurrentResourceAmount; };

    GameObject* timer = Child("ProductionTimer", info->transform(), {1.9f, 0, 0});
    ShapeVisual* dial = ShapeVisual::Add(*timer, VisualShape::Circle, TIMER_BACK, {0.8f, 0.8f}, world_layer::TEXT - 2);
    dial->scaleWithObject = false;
    ShapeVisual* hand = ShapeVisual::Add(*timer, VisualShape::Polygon, TIMER_FILL, {1, 1}, world_layer::TEXT - 1);
    hand->scaleWithObject = false;
    // Rebuilds the pie in the shape's own point list. Below one degree the list is empty and only
    // the dial is left to see.
    hand->refresh = [hand, source] { ArcPoints(source->productionProgressArc, 0.35f, hand->points); };
    building.spriteProductionProgress = timer;

    // Stands exactly where the timer does. The two are handed over separately, so the building can
    // show one in place of the other.
    GameObject* full = Child("FullCapacity", info->transform(), {1.9f, 0, 0});
    ShapeVisual* badge = Rectangle(*full, FULL_COLOR, {1.5f, 0.7f}, world_layer::TEXT - 1);
    badge->outline = 2.0f;
    badge->outlineColor = Color::white();
    Label(*full, "FULL", 0.5f, Color::white());
    building.spriteFullCapacity = full;

    GameObject* noti = Child("NotiFullCapacity", info->transform(), {-1.6f, 0.6f, 0});
    ShapeVisual* dot = ShapeVisual::Add(*noti, VisualShape::Circle, FULL_COLOR, {0.5f, 0.5f}, world_layer::TEXT);
    dot->scaleWithObject = false;
    Label(*noti, "!", 0.4f, Color::white());
    building.notiFullCapacity = noti;
    building.containerProductionInfo = info;

    // Comes last, once every view object has been assigned; an earlier call would come before some
    // of them exist.
    building.ApplyViews();
}

}  // namespace rh::camp_visuals
