#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace rh {

void NullRenderer::BeginFrame(Color clear) {
    inFrame_ = true;
    drawCalls_ = 0;
    clipDepth_ = 0;
}

void NullRenderer::EndFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    ++frames_;
}

void NullRenderer::PopClipRect() {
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
