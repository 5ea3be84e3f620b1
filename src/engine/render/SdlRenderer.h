#pragma once
// The window renderer: an SDL2 window (portrait, resizable) with SDL's accelerated renderer, or its software
// renderer when asked, when acceleration is not available, or under the "offscreen" and "dummy" video drivers
// (no display; screenshots still work). Each frame is drawn into an off-screen texture of the window's pixel
// size and then shown, so that the last finished frame can be read back for a screenshot at any time between
// frames. Text is drawn with SDL2_ttf; fonts are cached per pixel size and rendered lines in a bounded cache
// (least recently used first out), so a label drawn every frame is rendered once.
//
// A render texture gets an SDL target texture of its size the first time something is drawn into it; the
// SDL texture goes with the render texture (or its Release), or with the renderer when that goes first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace rh {

struct SdlRendererOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Ravelhorn";
    // An SDL video driver to use ("offscreen" draws with no display); empty: SDL's own choice, which honours the
    // SDL_VIDEODRIVER environment variable. Only takes effect when SDL's video is not running yet.
    std::string videoDriver;
    bool software = false;  // force the software renderer
    bool vsync = false;     // let EndFrame wait for the display (the frame loop paces itself otherwise)
    // The font file for text; empty: RAVELHORN_FONT, then the standard places (see FindDefaultFont).
    std::string fontPath;
    Vector2 canvasSize{CANVAS_WIDTH, CANVAS_HEIGHT};
    std::size_t textCacheEntries = 512;  // rendered text lines kept
    std::size_t fontCacheEntries = 16;   // font sizes kept open
};

// The font text is drawn with when none is given: the file named by the RAVELHORN_FONT environment variable
// when it can be read, else DejaVu Sans from the usual system font folders. Empty when none is found.
std::string FindDefaultFont();

// The window renderer, or the null renderer when `headless` is set or the window cannot be opened (then with a
// logged warning that the run goes on headless).
std::unique_ptr<IRenderer> CreateRenderer(bool headless, const SdlRendererOptions& options = {});

class SdlRenderer final : public IRenderer {
public:
    // Opens the window. Null, with the reason logged as an error, when the video system, the window or the
    // renderer cannot be created; the caller then runs headless. A missing font is logged and only costs text.
    static std::unique_ptr<SdlRenderer> Create(const SdlRendererOptions& options = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(Color clear) override;
    void EndFrame() override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawRect(const Rect& rect, Color color, float thickness) override;
    void DrawLine(Vector2 a, Vector2 b, Color color, float thickness) override;
    void FillCircle(Vector2 center, float radius, Color color) override;
    void DrawCircle(Vector2 center, float radius, Color color, float thickness) override;
    void FillPolygon(std::span<const Vector2> points, Color color) override;
    void DrawText(std::string_view text, Vector2 position, float pixelSize, Color color, TextAnchor anchor) override;
    Vector2 MeasureText(std::string_view text, float pixelSize) override;
    void PushClipRect(const Rect& rect) override;
    void PopClipRect() override;
    bool BeginRenderTexture(RenderTexture& texture, Color clear) override;
    void EndRenderTexture() override;
    void DrawRenderTexture(const RenderTexture& texture, const Rect& rect, Color tint) override;
    bool SaveScreenshot(const std::string& path) override;

    Vector2 CanvasSize() const override { return canvasSize_; }
    bool IsHeadless() const override { return false; }
    long long FrameCount() const override { return frames_; }
    Vector2 WindowToCanvas(Vector2 windowPoint) const override;

    // Switches the text font. False, with an error logged, when the file cannot be read as a font; the current
    // font then stays.
    bool SetFontPath(const std::string& path);
    const std::string& FontPath() const { return fontPath_; }
    bool HasFont() const { return !fontData_.empty(); }

    // The fit of the canvas into the window's pixels, as of now.
    CanvasTransform Transform() const;
    // The window's size in pixels (larger than its size in window coordinates on high-density displays).
    Vector2 PixelSize() const;
    bool IsSoftware() const { return software_; }
    std::uint32_t WindowId() const;
    SDL_Window* Window() const { return window_; }
    std::size_t CachedTextLines() const;
    // SDL textures held for render textures now.
    int TargetTextureCount() const { return *liveTargets_; }

private:
    struct Caches;
    SdlRenderer() = default;
    bool Valid(Vector2 p);
    bool Drawing() const { return inFrame_ && !clipEmpty_; }
    void ApplyClip();
    // The SDL texture this renderer holds for a render texture, made (or made again at its size) when `make`.
    SDL_Texture* TargetOf(const RenderTexture& texture) const;
    SDL_Texture* MakeTarget(RenderTexture& texture);
    void FillQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);  // pixel corners in order
    void FillRing(Vector2 centerPx, float outerPx, float innerPx, Color color);
    int FontPixels(float pixelSize) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // the frame being drawn, then the last finished one
    int frameWidth_ = 0, frameHeight_ = 0;
    bool ttfStarted_ = false;
    bool software_ = false;
    bool inFrame_ = false;
    bool inTexture_ = false;
    CanvasTransform screenTransform_;  // kept while a render texture is drawn into
    std::vector<Rect> screenClips_;
    // How many SDL textures render textures hold; they hold it weakly, so that one outliving the renderer
    // frees nothing (the renderer has freed them all).
    std::shared_ptr<int> liveTargets_ = std::make_shared<int>(0);
    bool hasFinishedFrame_ = false;
    bool clipEmpty_ = false;
    bool warnedBadInput_ = false;
    long long frames_ = 0;
    Vector2 canvasSize_{CANVAS_WIDTH, CANVAS_HEIGHT};
    CanvasTransform transform_;
    std::vector<Rect> clips_;  // canvas units
    std::string fontPath_;
    std::vector<unsigned char> fontData_;  // the font file, shared by every open size
    std::unique_ptr<Caches> caches_;
};

}  // namespace rh
