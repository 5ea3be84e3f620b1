/*
 * Keeps the bookkeeping of a frame without drawing. BeginFrame clears the per-frame records and
 * EndFrame leaves them, so a test can read them until the next BeginFrame.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace rh {

void NullRenderer::BeginFrame(Color clear) {
    inFrame_ = true;
    inTexture_ = false;
    drawCalls_ = 0;
    clipDepth_ = 0;
    drawnInto_.clear();
    shown_.clear();
}

void NullRenderer::EndFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    ++frames_;
}

bool NullRenderer::BeginRenderTexture(RenderTexture& texture, Color) {
    // Render textures do not nest: a second begin before EndRenderTexture is refused and not
    // recorded.
    if (!inFrame_ || inTexture_) return false;
    inTexture_ = true;
    // Width and height are copied; the pointer only identifies the texture and does not keep it
    // alive.
    drawnInto_.push_back({&texture, texture.width(), texture.height(), {}});
    return true;
}

void NullRenderer::EndRenderTexture() {
    inTexture_ = false;
}

void NullRenderer::DrawRenderTexture(const RenderTexture& texture, const Rect& rect, Color) {
    if (!inFrame_) return;
    Count();
    shown_.push_back({&texture, texture.width(), texture.height(), rect});
}

void NullRenderer::PopClipRect() {
    // Keeps the depth from falling below zero.
    if (clipDepth_ == 0) {
        Log::Warning("PopClipRect without a matching PushClipRect");
        return;
    }
    --clipDepth_;
}

bool NullRenderer::SaveScreenshot(const std::string& path) {
    Log::Warningf("Screenshot not saved to {}: no renderer (headless run)", path);
    return false;
}

}  // namespace rh
