#pragma once
// How the battle looks when the world is drawn top-down: the visuals that the battle's templates and the
// map attach to their objects. Each call adds one visual; a template that wants to be seen needs one line:
//
//   battle_visuals::AddBody(go, VisualShape::Rectangle, WAGON_COLOR, {1.4f, 2.6f});
//
// (a rectangle 1.4 wide and 2.6 long that turns with the object, an arrow showing its facing).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/WorldVisual.h"

namespace rh {

class BossZombie;
class FlyTextVfx;
class GameObject;
class ProgressBarSprite;
class Soldier;
class SplineTrack;
class Transform;
struct MapTemplate;

namespace battle_visuals {

// A body on the unit layer with a facing arrow; sizes are scaled with the object.
ShapeVisual* AddBody(GameObject& go, VisualShape kind, Color color, Vector2 size, bool facingArrow = true);
// A zombie's body that turns grey once it has no hit points left (a boss lingers while it dies).
ShapeVisual* AddZombieBody(GameObject& go, Soldier& soldier, Color color, float diameter);
// A hit-point bar over a soldier, shown once it is hurt.
BarVisual* AddHitPointBar(GameObject& go, Soldier& soldier, float height);
// Draws a world bar as its filler is: width share and colour.
BarVisual* AddProgressBar(ProgressBarSprite& bar);
// Draws a floating text as it is: content (marks made plain), size and colour with its fade.
TextVisual* AddFlyText(FlyTextVfx& text);
// A shot: a small disc, or a dart along its flight.
ShapeVisual* AddProjectile(GameObject& go, Color color, Vector2 size, bool dart);
// A burst that grows and fades over the effect's life.
ShapeVisual* AddEffect(GameObject& go, Color color, float startSize, float endSize, float lifetime);

// The inline pictures of the game's texts as short text: gold "G", experience "XP", the arrow between an old
// and a new value. Registered with the interface's mark-up by the battle's templates.
void InstallSpriteGlyphs();

// A world text's marks made plain: "<sprite=1>" (gold) becomes "G", "<sprite=2>" (experience) "XP", and
// other marks are dropped.
std::string PlainText(const std::string& marked);

// The map as it is seen: the ground, the track (along `track` when given, else along the map's own points),
// the barrier and the scenery. Returns the root of what it made.
GameObject* BuildMapView(const MapTemplate& map, SplineTrack* track = nullptr, Transform* parent = nullptr);

}  // namespace battle_visuals
}  // namespace rh
