#pragma once
// The tutorial's dimming layer: it covers its whole rectangle in its colour except a hole over the
// highlighted node, and catches every touch except those that land in the hole, which reach the node below.
#include <array>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace rh {

class Camera;
class RectTransform;

class GuideMask : public Graphic {
public:
    // The hole's source: the node whose bounds the hole follows.
    Ref<RectTransform> _target;
    // The hole's corners in the mask's own units, relative to its pivot (y up).
    Vector2 _targetMin;
    Vector2 _targetMax;
    // The part of the hole that lets touches through (a child of the mask).
    Ref<RectTransform> _targetArea;
    Ref<Camera> camera;

    // The mask of the running game, set by Init.
    static GuideMask* Self;

    // The dimmed rectangle minus the hole: the outer corners (0..3) and the hole's corners (4..7), each
    // lower-left, upper-left, upper-right, lower-right; eight triangles, two per band around the hole.
    struct Mesh {
        std::array<Vector2, 8> vertices{};
        std::array<int, 24> triangles{};
    };
    static Mesh BuildMesh(const Rect& outer, Vector2 holeMin, Vector2 holeMax);

    void Init();
    // Shows the mask with a hole over `target`; with no target the whole screen is dimmed and blocked.
    void Play(RectTransform* target);
    void Close();
    // Follows the hole's source; rebuilds the mesh when a corner has moved.
    void RefreshView();

    const Mesh& mesh() const { return mesh_; }
    // How many times the mesh was rebuilt (a still hole rebuilds nothing).
    int meshBuilds() const { return meshBuilds_; }

    bool CatchesTouchAt(Vector2 canvasPoint) const override;
    void Draw(IRenderer& renderer, const Rect& canvasRect, float alpha) override;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Rebuild();

    Mesh mesh_;
    Rect meshOuter_;
    int meshBuilds_ = 0;
};

}  // namespace rh
