/*
 * Brings constructor arguments into the supported range and counts the textures that exist.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"

namespace rh {

namespace {

int live = 0;

int CheckedSize(int value, const char* what) {
    if (value >= 1 && value <= RenderTexture::MAX_SIZE) return value;
    // A width of 0 becomes 1, and 10000 becomes 8192.
    const int kept = value < 1 ? 1 : RenderTexture::MAX_SIZE;
    Log::Warningf("Render texture {} of {} pixels is not usable; {} is used", what, value, kept);
    return kept;
}

int CheckedDepth(int value) {
    if (value == 0 || value == 16 || value == 24 || value == 32) return value;
    Log::Warningf("Render texture depth of {} bits is not one of 0, 16, 24, 32; 24 is used", value);
    return 24;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(CheckedSize(width, "width")),
      height_(CheckedSize(height, "height")),
      depth_(CheckedDepth(depth)),
      format_(format) {
    // Copying is deleted, so each increment is matched by one decrement in the destructor.
    ++live;
}

RenderTexture::~RenderTexture() {
    Release();
    --live;
}

void RenderTexture::Release() {
    // Leaves size, depth and format as they were, so a renderer can make the native part again;
    // releasing twice is harmless.
    native_.reset();
}

int RenderTexture::LiveCount() {
    return live;
}

}  // namespace rh
