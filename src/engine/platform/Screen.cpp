/*
 * Guards writes to the one screen size and density the whole program shares; refused input leaves
 * the previous values whole.
 */
#include "engine/platform/Screen.h"

#include <cmath>

#include "engine/core/Log.h"

namespace rh {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warningf("Screen size {}x{} ignored; keeping {}x{}", width, height, width_, height_);
        return;
    }
    width_ = width;
    height_ = height;
}

void Screen::SetDpi(float dpi) {
    // Written as !(dpi > 0) so that NaN, which fails every ordered comparison, is refused too;
    // isfinite then stops infinity.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        Log::Warningf("Screen density {} ignored; keeping {}", dpi, dpi_);
        return;
    }
    dpi_ = dpi;
}

void Screen::Reset() {
    width_ = DEFAULT_WIDTH;
    height_ = DEFAULT_HEIGHT;
    dpi_ = DEFAULT_DPI;
}

}  // namespace rh
