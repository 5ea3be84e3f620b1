#pragma once
// The device screen as the game sees it: size in pixels and density. The platform layer sets it at start-up
// (and on a resize); until then it describes a common portrait phone.
namespace rh {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;
    static constexpr float DEFAULT_DPI = 420.0f;

    static int Width() { return width_; }
    static int Height() { return height_; }
    // Dots per inch; always positive.
    static float Dpi() { return dpi_; }

    // A size that is not positive in both directions is logged and ignored.
    static void SetSize(int width, int height);
    // A density that is not positive (an unknown density) is logged and ignored.
    static void SetDpi(float dpi);
    // Back to the defaults.
    static void Reset();

private:
    static inline int width_ = DEFAULT_WIDTH;
    static inline int height_ = DEFAULT_HEIGHT;
    static inline float dpi_ = DEFAULT_DPI;
};

}  // namespace rh
