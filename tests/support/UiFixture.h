#pragma once
// A frame loop with one root canvas ("Canvas") in the active scene, and helpers to build interface nodes.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/PlatformFixture.h"

namespace rh::test {

class UiFixture : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        canvas = Canvas::CreateRoot("Canvas");
        root = canvas->GetComponent<RectTransform>();
    }

    // A node with its upper-left corner at (x, y) on the canvas (y down) and the given size.
    static RectTransform* Node(const std::string& name, RectTransform* parent, Rect canvasRect) {
        RectTransform* rt = RectTransform::Create(name, parent);
        // Anchored at the parent's upper-left corner, pivot at the node's upper-left corner.
        const Rect p = parent->CanvasRect();
        rt->Place({0, 1}, {canvasRect.width, canvasRect.height}, {canvasRect.x - p.x, -(canvasRect.y - p.y)}, {0, 1});
        return rt;
    }
    static Image* ImageNode(const std::string& name, RectTransform* parent, Rect canvasRect,
                            Color color = Color::white()) {
        Image* image = Node(name, parent, canvasRect)->gameObject()->AddComponent<Image>();
        image->color = color;
        return image;
    }

    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
};

}  // namespace rh::test
