#pragma once
// A picture that a camera draws into instead of the screen, and that an interface raw image shows.
//
// The texture itself is a plain description (size in pixels, depth buffer bits, colour format). The renderer
// that first draws into it makes what it needs for that (the SDL renderer: a target texture of that size) and
// hangs it on the texture as its native part; Release frees that part at once, and the destructor does too. A
// released texture is made again by the next draw into it.
#include <memory>

namespace rh {

enum class RenderTextureFormat {
    ARGB32 = 0,  // 8 bits a channel: alpha, red, green, blue
};

class RenderTexture {
public:
    // Sizes are kept between 1 and MAX_SIZE pixels; a size outside that (or not a number of pixels at all) is
    // logged and brought within it.
    static constexpr int MAX_SIZE = 8192;

    // What a renderer keeps for a texture; it frees it when destroyed.
    class Native {
    public:
        virtual ~Native() = default;
    };

    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Bits of the depth buffer asked for (0, 16 or 24); the 2D renderers draw in order and keep none.
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // Whether a renderer holds its native part now.
    bool IsCreated() const { return native_ != nullptr; }
    // Frees the native part now.
    void Release();
    Native* native() const { return native_.get(); }
    void SetNative(std::unique_ptr<Native> native) { native_ = std::move(native); }

    // Render textures that exist now (every one, created or not).
    static int LiveCount();

private:
    int width_ = 1;
    int height_ = 1;
    int depth_ = 0;
    RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
    std::unique_ptr<Native> native_;
};

}  // namespace rh
