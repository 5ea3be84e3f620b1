#pragma once
// How the camp looks in the world: the sea around the island on screen, each island's ground (grey while
// locked), and each building as a house standing up to the camera with its build view (a filling
// silhouette, the percentage and the zombies still needed) or its production view (product icon, store,
// cycle timer and the full marks). The shapes read the buildings' view state when they are drawn; which
// parts are shown is switched by the building itself.
//
// The camp is drawn over whatever map stays loaded under it, so its sorting orders sit above the maps'
// ground, tracks and scenery.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/WorldVisual.h"
#include "shell/ItemType.h"

namespace rh {

class GameObject;
class Island;
class Prefab;
class ProductionBuilding;
class ShapeVisual;

namespace camp_visuals {

constexpr int SEA = world_layer::STRUCTURE + 5;
constexpr int ISLAND = SEA + 1;
constexpr int BUILDING = world_layer::UNIT;
constexpr int FIGURE = world_layer::EFFECT;

constexpr const char* FLOATING_TEXT = "FlyText_Camp";
constexpr int ZOMBIE_FIGURE_COUNT = 3;
// The name of zombie figure template k (0 .. ZOMBIE_FIGURE_COUNT - 1).
std::string ZombieFigureName(int k);

// The island's ground colours: its own, or the locked look's.
Color IslandGroundColor(const Island& island);
// The colour of a product's icon.
Color ProductColor(ItemType type);

// Registers the camp's floating text and zombie figure templates (once).
void RegisterTemplates();

// The sea under the island on screen, as a child of `parent`; inactive until the camp is shown.
GameObject* AddSea(Transform& parent);
// The island's ground, under the island's object.
void AddIslandLook(Island& island);
// The house and its two views, under the building's object; wires the view objects into the building.
void AddBuildingLook(ProductionBuilding& building, ItemType product);

// The pie of the cycle timer: the centre, then the rim from the top going clockwise over `arcDegrees`
// (nothing below a degree), in the shape's own plane (x right, y up).
void ArcPoints(float arcDegrees, float radius, std::vector<Vector2>& out);

}  // namespace camp_visuals
}  // namespace rh
