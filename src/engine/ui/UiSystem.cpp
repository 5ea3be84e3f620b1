/*
 * Flattens the canvas trees into one list of graphics in drawing order and answers drawing and
 * touch queries from it. Collect starts Walk at each root canvas; Walk hands alpha, touch and clip
 * state down the tree and opens a further layer for a nested canvas that overrides sorting. The
 * layers are then sorted and joined. Draw reads the list forwards and RaycastAll backwards, so
 * what is drawn last is hit first. Both call UpdateLayouts beforehand, because Collect takes
 * rectangles as they stand.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace rh {

namespace {

constexpr Rect FULL_CANVAS{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};

// What a node inherits from above. Walk takes it by value, so a change reaches the node's
// descendants but not its siblings.
struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    bool receiver = false;
    Rect clip = FULL_CANVAS;
};

struct Layer {
    int order = 0;
    std::vector<Ui::DrawnGraphic> items;
};

void Walk(Transform& t, const RectTransform::WorldFrame& parentFrame, WalkState st, size_t layer,
          std::vector<Layer>& layers, bool layerRoot) {
    GameObject* go = t.gameObject();
    // Returning here drops the whole subtree, not just this node.
    if (!go->activeSelf() || go->IsDestroyRequested()) return;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    const RectTransform::WorldFrame frame = rt ? RectTransform::ChildFrame(parentFrame, *rt) : parentFrame;
    const Rect rect = RectTransform::CanvasRectOf(frame);
    if (const Canvas* canvas = go->GetComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        // layerRoot marks a canvas that already has its layer; without it the call below would
        // recurse without end. That call passes parentFrame, as frame already includes this node's
        // rectangle and would apply it twice. Inherited alpha and clip still hold in the new
        // layer.
        if (!layerRoot && canvas->overrideSorting) {
            layers.push_back({canvas->sortingOrder, {}});
            Walk(t, parentFrame, st, layers.size() - 1, layers, true);
            return;
        }
        const TouchReceiver* receiver = go->GetComponent<TouchReceiver>();
        // Set afresh at each canvas, not inherited: graphics under a nested canvas without an
        // enabled receiver of its own take no touches.
        st.receiver = receiver && receiver->enabled();
    }
    if (const AlphaGroup* group = AlphaGroup::Of(go); group && group->enabled()) {
        if (group->ignoreParentGroups) {
            st.alpha = group->alpha;
            st.blocks = group->blocksRaycasts;
        } else {
            // A group at 0.5 inside another at 0.5 gives 0.25; if the inner one ignores its
            // parents, it stays 0.5.
            st.alpha *= group->alpha;
            st.blocks = st.blocks && group->blocksRaycasts;
        }
    }
    if (Graphic* graphic = go->GetComponent<Graphic>(); graphic && graphic->enabled()) {
        layers[layer].items.push_back(
            {graphic, rect, st.alpha, st.clip, graphic->raycastTarget && st.blocks && st.receiver});
    }
    // Comes after the node's own graphic is listed, so a mask clips its descendants but not
    // itself.
    if (const RectMask* mask = go->GetComponent<RectMask>(); mask && mask->enabled()) {
        st.clip = Rect::Intersect(st.clip, rect);
    }
    // Index loop: the list of children is not changed while walking, but stay safe against it.
    for (size_t i = 0; i < t.children().size(); ++i)
        Walk(*t.children()[i], frame, st, layer, layers, false);
}

}  // namespace

std::vector<Ui::DrawnGraphic> Ui::Collect() {
    std::vector<Layer> layers;
    for (Canvas* canvas : Canvas::All()) {
        GameObject* go = canvas->gameObject();
        // Nested canvases are left out here because Walk reaches them from their root; starting at
        // them too would list their graphics twice.
        if (!go || !go->activeInHierarchy() || go->IsDestroyRequested() || !canvas->IsRoot()) continue;
        layers.push_back({canvas->sortingOrder, {}});
        Transform* parent = go->transform().parent();
        RectTransform::WorldFrame parentFrame = RectTransform::CanvasFrame();
        if (parent) {
            if (const RectTransform* pr = parent->gameObject()->GetComponent<RectTransform>())
                parentFrame = pr->World();
        }
        Walk(go->transform(), parentFrame, {}, layers.size() - 1, layers, true);
    }
    // Must be stable: layers of equal order keep the order they were found in. Orders 0, 5, 0
    // become first, third, second.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    std::vector<DrawnGraphic> out;
    for (Layer& l : layers) {
        for (DrawnGraphic& d : l.items)
            out.push_back(d);
    }
    return out;
}

void Ui::UpdateLayouts() {
    LayoutGroup::RebuildAll();
    ScrollView::RefreshAll();
}

void Ui::Draw(IRenderer& renderer) {
    UpdateLayouts();
    for (const DrawnGraphic& d : Collect()) {
        // Skipped for drawing only; the graphic stays in the list that RaycastAll tests.
        if (d.alpha <= 0.0f) continue;
        const bool clipped = !(d.clip == FULL_CANVAS);
        if (clipped) {
            // Tested before the push, so skipping a graphic leaves no clip rectangle on the
            // renderer.
            if (d.clip.IsEmpty()) continue;
            renderer.PushClipRect(d.clip);
        }
        d.graphic->Draw(renderer, d.rect, d.alpha);
        if (clipped) renderer.PopClipRect();
    }
}

std::vector<Graphic*> Ui::RaycastAll(Vector2 p) {
    UpdateLayouts();
    std::vector<Graphic*> out;
    const std::vector<DrawnGraphic> all = Collect();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // The clip test keeps parts that a mask hides from being hit.
        if (it->takesTouches && it->rect.Contains(p) && it->clip.Contains(p) && it->graphic->CatchesTouchAt(p))
            out.push_back(it->graphic);
    }
    return out;
}

Graphic* Ui::Raycast(Vector2 p) {
    const std::vector<Graphic*> all = RaycastAll(p);
    return all.empty() ? nullptr : all.front();
}

bool Ui::IsPointerOverUi(Vector2 p) {
    return Raycast(p) != nullptr;
}

GameObject* Ui::Find(std::string_view path) {
    // "Canvas/MainPanel/PlayButton" splits into "Canvas" and "MainPanel/PlayButton"; without a
    // slash the whole path is the root name.
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* fallback = nullptr;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->IsDestroyRequested() || root->name() != rootName) continue;
            if (!root->GetComponent<RectTransform>()) continue;
            Transform* found = rest.empty() ? &root->transform() : root->transform().Find(rest);
            if (!found) continue;
            // Several roots may share a name: an active match wins at once, and the first inactive
            // one is returned only if no active one turns up.
            if (found->gameObject()->activeInHierarchy()) return found->gameObject();
            if (!fallback) fallback = found->gameObject();
        }
    }
    return fallback;
}

std::string Ui::PathOf(const GameObject* node) {
    std::string path;
    for (const Transform* t = node ? &node->transform() : nullptr; t; t = t->parent()) {
        // Climbs from the node, so each parent's name goes in front. A null node gives an empty
        // path.
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    }
    return path;
}

bool Ui::IsShown(const GameObject* node) {
    if (!node || !node->activeInHierarchy() || node->IsDestroyRequested()) return false;
    bool inCanvas = false;
    bool alphaCounts = true;
    for (const Transform* t = &node->transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (const Canvas* c = go->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            inCanvas = true;
        }
        if (const AlphaGroup* g = AlphaGroup::Of(go); g && g->enabled() && alphaCounts) {
            if (g->alpha <= 0.0f) return false;
            // Groups higher up no longer count, but the climb goes on, since a disabled canvas
            // above still hides the node.
            if (g->ignoreParentGroups) alphaCounts = false;
        }
    }
    return inCanvas;
}

}  // namespace rh

namespace rh {

bool Ui::FindPressPoint(std::string_view path, Vector2& centre, std::string& why) {
    GameObject* node = Find(path);
    const std::string name(path);
    if (!node) {
        why = "no node at " + name;
        return false;
    }
    if (!IsShown(node)) {
        why = name + " is not shown";
        return false;
    }
    const RectTransform* rect = node->GetComponent<RectTransform>();
    if (!rect) {
        why = name + " has no rectangle";
        return false;
    }
    // Layouts can move the node, so they are brought up to date before its centre is read.
    UpdateLayouts();
    centre = rect->CanvasCenter();
    if (!Rect(0, 0, CANVAS_WIDTH, CANVAS_HEIGHT).Contains(centre)) {
        why = name + " lies off the canvas (centre " + std::to_string(centre.x) + ", " + std::to_string(centre.y) + ")";
        return false;
    }
    Graphic* hit = Raycast(centre);
    if (!hit) {
        why = name + " takes no touches at its centre";
        return false;
    }
    // The hit may be on a descendant, such as a label inside a button, and still counts as
    // pressing the node.
    if (!hit->transform().IsChildOf(&node->transform())) {
        why = name + " is covered at its centre by " + PathOf(hit->gameObject());
        return false;
    }
    return true;
}

}  // namespace rh
