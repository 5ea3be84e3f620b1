#pragma once
// The top of an interface tree and the components that change how a subtree is drawn and touched.
//
// A root canvas (a canvas with no canvas above it) is drawn over the world by the frame loop. A canvas inside
// another one draws with it, unless it overrides the sorting: then it is drawn as a layer of its own, placed
// among the other layers by its sorting order (lower first; equal orders in tree order). A disabled canvas
// draws nothing of its subtree and takes no touches there.
//
// Touches reach the graphics of a canvas only while that canvas's object carries an enabled TouchReceiver.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace rh {

class Scene;
class RectTransform;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    // A full-canvas root node with a canvas and a touch receiver, at the root of `scene` (the active scene when
    // null).
    static Canvas* CreateRoot(std::string name = "Canvas", Scene* scene = nullptr, int sortingOrder = 0);
    // Gives a nested node its own layer: a canvas that overrides the sorting, and a touch receiver.
    static Canvas* AddLayer(RectTransform* node, int sortingOrder);

    // The nearest canvas above this one, or null for a root canvas.
    Canvas* ParentCanvas() const;
    bool IsRoot() const { return ParentCanvas() == nullptr; }
    // The order this canvas is drawn at: its own when it is a root or overrides the sorting, else its parent's.
    int EffectiveSortingOrder() const;
    // The nearest canvas at or above a node; null when it sits in no canvas.
    static Canvas* Of(const GameObject* node);

    // Every canvas that has woken and still exists, in the order they woke.
    static const std::vector<Canvas*>& All();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Lets the graphics of the canvas on the same object take touches while enabled.
class TouchReceiver : public Component {};

// Fades a subtree and switches its touches: alpha multiplies down the tree (unless a group ignores the groups
// above it), `interactable` off makes every control below refuse input, `blocksRaycasts` off lets touches pass
// through every graphic below.
class AlphaGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The object's group, or null. Cheap for the many objects that have none (every control asks it of
    // each of its ancestors every frame), since it looks at a set of the objects that carry one.
    static AlphaGroup* Of(const GameObject* go);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Clips the drawing and the touches of a node's children to the node's rectangle (a scroll view's viewport).
class RectMask : public Component {};

}  // namespace rh
