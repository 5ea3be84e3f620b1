#pragma once
// Small visual components that make the world visible when it is drawn top-down under the interface: a
// shape, a bar, a text and a line. Game templates attach them to their objects; the world view draws every
// enabled one on an active object through the main camera each frame, lowest sortingOrder first (then in
// the order they were enabled). Sizes are in world units unless said otherwise, and follow the view's zoom.
//
// A visual can take its values from game state just before it is drawn: `refresh` runs then, in every frame
// that the world is drawn (never in headless runs, which draw nothing).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"

namespace rh {

class Camera;
class GameObject;
class SplineTrack;

// Usual sorting orders, from the ground up.
namespace world_layer {
constexpr int GROUND = 0;
constexpr int TRACK = 10;
constexpr int STRUCTURE = 20;
constexpr int UNIT = 30;
constexpr int PROJECTILE = 40;
constexpr int EFFECT = 50;
constexpr int BAR = 60;
constexpr int TEXT = 70;
}  // namespace world_layer

class WorldVisual : public Component {
public:
    int sortingOrder = 0;
    // Added to the object's position: where the visual sits.
    Vector3 offset{};
    std::function<void()> refresh;

    Vector3 Anchor() const;
    virtual void DrawWorld(IRenderer& renderer, const WorldProjection& projection) = 0;

    // Enabled visuals on active objects, in no particular order.
    static const std::vector<WorldVisual*>& All();
    unsigned long long EnableSequence() const { return enableSequence_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned long long enableSequence_ = 0;
    size_t registryIndex_ = static_cast<size_t>(-1);
};

enum class VisualShape { Circle, Rectangle, Polygon, Line };

// A flat shape on the ground, turned with its object's facing. A circle is `size.x` across; a rectangle is
// `size.x` wide and `size.y` long along the facing; a polygon has `points` as corners and a line runs through
// `points` `size.x` thick (x to the object's right, y along its facing). A timed shape (lifetime above 0)
// grows to `endScale` and, with `fadeOut`, fades away over its lifetime from the moment it is enabled, then
// shows nothing until it is enabled again (an effect taken from its pool).
class ShapeVisual : public WorldVisual {
public:
    VisualShape kind = VisualShape::Circle;
    Color color = Color::white();
    // The picture it stands for, by name (a world button swaps it by state); the shape is what is drawn.
    std::string sprite;
    Vector2 size{1.0f, 1.0f};
    std::vector<Vector2> points;
    // Sizes are multiplied by the object's scale (its x axis).
    bool scaleWithObject = true;
    float outline = 0.0f;  // canvas units; 0: none
    Color outlineColor = Color::black();
    bool facingArrow = false;
    Color arrowColor{0.1f, 0.1f, 0.1f, 0.9f};
    float lifetime = 0.0f;
    float endScale = 1.0f;
    bool fadeOut = true;
    // Smallest drawn size in canvas units, so that far-off small things stay visible.
    float minCanvasSize = 3.0f;

    // Adds a shape to `go` in one call.
    static ShapeVisual* Add(GameObject& go, VisualShape kind, Color color, Vector2 size,
                            int sortingOrder = world_layer::UNIT, bool facingArrow = false);
    // A timed ring or disc for an effect.
    static ShapeVisual* AddEffect(GameObject& go, Color color, float startSize, float endSize, float lifetime,
                                  int sortingOrder = world_layer::EFFECT);

    void DrawWorld(IRenderer& renderer, const WorldProjection& projection) override;
    // Seconds since it was enabled, on game time.
    float Age() const;

protected:
    void OnEnable() override;

private:
    double startTime_ = 0.0;
};

// A bar that always faces the player (hit points): the share `fill` (0 to 1) of its width in the fill
// colour over the back colour, centred on its anchor.
class BarVisual : public WorldVisual {
public:
    float fill = 1.0f;
    Vector2 size{1.2f, 0.18f};
    Color backColor{0.05f, 0.05f, 0.05f, 0.75f};
    Color fillColor = Color::green();
    bool hideWhenFull = false;
    Vector2 minCanvasSize{36.0f, 10.0f};

    static BarVisual* Add(GameObject& go, Vector3 offset, Vector2 size, Color fillColor, bool hideWhenFull = false);
    void DrawWorld(IRenderer& renderer, const WorldProjection& projection) override;
};

// A text that faces the player, centred on its anchor; `height` is its size in world units.
class TextVisual : public WorldVisual {
public:
    std::string text;
    // The font and font material by name (the language's, set by the game); empty: the renderer's own.
    std::string font;
    std::string fontMaterial;
    float height = 0.8f;
    Color color = Color::white();
    float minPixelSize = 14.0f;

    static TextVisual* Add(GameObject& go, std::string text, float height, Color color);
    void DrawWorld(IRenderer& renderer, const WorldProjection& projection) override;
};

// A polyline through `points` (in the object's space), or along a spline track when one is given.
class LineVisual : public WorldVisual {
public:
    std::vector<Vector3> points;
    bool closed = false;
    Color color = Color::white();
    float width = 0.3f;
    float minCanvasWidth = 2.0f;
    Ref<SplineTrack> track;

    static LineVisual* Add(GameObject& go, std::vector<Vector3> points, bool closed, Color color, float width,
                           int sortingOrder = world_layer::STRUCTURE);
    static LineVisual* AddTrack(GameObject& go, SplineTrack* track, Color color, float width,
                                int sortingOrder = world_layer::TRACK);
    void DrawWorld(IRenderer& renderer, const WorldProjection& projection) override;

private:
    std::vector<Vector3> scratch_;
    std::vector<Vector2> canvas_;
};

// Draws the world through the main camera; nothing without an enabled main camera. Cameras with a target
// texture draw into their textures (DrawTargets, before the screen's world), never to the screen.
class WorldView {
public:
    static void DrawAll(IRenderer& renderer);
    // Every enabled camera with a target texture draws the world into it.
    static void DrawTargets(IRenderer& renderer);
    // The world through one camera onto a canvas of `canvasSize`.
    static void DrawThrough(IRenderer& renderer, const Camera& camera, Vector2 canvasSize);
    // The projection of the main camera onto this canvas; false without one.
    static bool MainProjection(Vector2 canvasSize, WorldProjection& out);
    // Visuals drawn by the last DrawAll.
    static int LastDrawnCount();
};

}  // namespace rh
