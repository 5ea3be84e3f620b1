#pragma once
// The interface trees as a whole: drawing every canvas over the world, finding what a finger at a canvas
// point hits (from the top), and finding nodes by path ("Canvas/MainPanel/PlayButton").
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace rh {

class Canvas;
class GameObject;
class Graphic;
class IRenderer;

class Ui {
public:
    // One graphic as it is drawn this frame.
    struct DrawnGraphic {
        Graphic* graphic = nullptr;
        Rect rect;           // canvas units
        float alpha = 1.0f;  // product of its alpha groups
        Rect clip;           // drawing and touches stay inside; the whole canvas when unclipped
        bool takesTouches = false;
    };

    // Brings layouts, scroll views and lists up to date, then draws every root canvas (and every layer that
    // overrides its sorting) lowest sorting order first.
    static void Draw(IRenderer& renderer);
    // Every graphic that is drawn, in drawing order (bottom first).
    static std::vector<DrawnGraphic> Collect();
    // Lays out every active layout group (innermost first) and refreshes scroll views and recycling lists.
    static void UpdateLayouts();

    // The top graphic that takes touches at a canvas point (y down), or null.
    static Graphic* Raycast(Vector2 canvasPoint);
    // Every graphic that takes touches there, top first.
    static std::vector<Graphic*> RaycastAll(Vector2 canvasPoint);
    // True when a finger at that point would touch the interface rather than the world.
    static bool IsPointerOverUi(Vector2 canvasPoint);

    // A node by path: the first part names a root canvas's object (or any root interface object), the rest
    // the names of its descendants. Inactive nodes are found too. Null when there is none.
    static GameObject* Find(std::string_view path);
    // The path of a node from its root ("Canvas/MainPanel/PlayButton").
    static std::string PathOf(const GameObject* node);
    // Shown: active in the hierarchy, every canvas above it enabled, no alpha group above it at alpha 0.
    static bool IsShown(const GameObject* node);
    // Where a finger pressing the node at `path` would touch it: its centre, when the node exists, is shown,
    // lies on the canvas and is what a touch there hits (not covered). Otherwise false, with the reason.
    static bool FindPressPoint(std::string_view path, Vector2& centre, std::string& why);
};

}  // namespace rh
