/*
 * Draws the canvas with SDL2 into a texture of the window's pixel size, copies it to the window
 * when the frame ends, and keeps it so that a screenshot can be read back between frames. Shapes
 * are turned from canvas units into pixels by transform_ and reach SDL as rectangles or triangles;
 * text goes through a cache of open fonts and one of rendered lines. A render texture pass reuses
 * the same drawing code by swapping the target, transform_ and the clip stack, then restoring
 * them. Fonts and textures must be released before the SDL systems they came from.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/LruCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTexture.h"

namespace rh {
namespace {

// A rendered line bigger than this (in pixels) is refused rather than allocated.
constexpr int MAX_TEXT_WIDTH = 8192;
constexpr long long MAX_TEXT_PIXELS = 16LL * 1024 * 1024;
constexpr int MAX_FONT_PIXELS = 1024;
// Coordinates are kept within this many pixels of the origin before they reach SDL's rasterisers.
constexpr float MAX_COORDINATE = 100000.0f;

// Maps 0..1 to 0..255, rounding to nearest with halves upwards: 0.5 gives 127.5 and so 128. Values
// outside the range are cut to its ends.
Uint8 ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Each axis is clamped by itself, so a corner far off the screen is moved and the edges leading to
// it change their slope. The texture coordinates stay zero because this geometry is drawn without
// a texture.
SDL_Vertex Vertex(Vector2 p, SDL_Color c) {
    return {{Mathf::Clamp(p.x, -MAX_COORDINATE, MAX_COORDINATE), Mathf::Clamp(p.y, -MAX_COORDINATE, MAX_COORDINATE)},
            c,
            {0, 0}};
}

bool Finite(float v) {
    return std::isfinite(v);
}

// Replaces what `out` held. An empty file counts as a failure, so a caller that gets true has at
// least one byte.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && !out.empty();
}

// Opening the file is the whole test; no byte is read, so an empty file passes here and is refused
// later by ReadFile.
bool Readable(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// Calls fn(line) for each '\n'-separated line of text, empty lines included.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    // "a\n\nb" gives "a", "" and "b"; a trailing '\n' gives one more empty line, and an empty text
    // gives a single empty line.
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, end - start));
        start = end + 1;
    }
}

// The owning key stored in the line cache. Colour is not part of it, because the cached textures
// are tinted when they are drawn.
struct TextKey {
    std::string text;
    int pixels;
};
// Borrowed form of the key, used for lookups so that a line already cached is found without
// copying its text. It must not outlive the characters it views.
struct TextKeyView {
    std::string_view text;
    int pixels;
};
// Both key forms must hash alike or a lookup by view would miss a stored key, so the overload for
// the owning form goes through the view.
struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(const TextKeyView& k) const {
        // The multiplication spreads small pixel sizes over many bits before the xor, which keeps
        // one text at neighbouring sizes from landing on neighbouring hashes.
        return std::hash<std::string_view>{}(k.text) ^ (static_cast<std::size_t>(k.pixels) * 0x9E3779B97F4A7C15ull);
    }
    std::size_t operator()(const TextKey& k) const { return (*this)(TextKeyView{k.text, k.pixels}); }
};
struct TextKeyEqual {
    using is_transparent = void;
    static TextKeyView View(const TextKey& k) { return {k.text, k.pixels}; }
    static TextKeyView View(const TextKeyView& k) { return k; }
    // Accepts any mix of the two key forms by turning both into views. The sizes are compared
    // first, which spares the text comparison when they differ.
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        TextKeyView x = View(a), y = View(b);
        return x.pixels == y.pixels && x.text == y.text;
    }
};

// A plain record without a destructor: copies share the texture pointer, and the line cache's
// release function in Caches is what destroys it.
struct TextLine {
    SDL_Texture* texture = nullptr;  // null when the line could not be rendered (it then draws nothing)
    int width = 0;
    int height = 0;
};

// The SDL texture held for a render texture. It counts itself in its renderer's tally while that renderer
// lives; once the renderer has gone (and SDL with it has freed every texture it made) it frees nothing.
class SdlTarget final : public RenderTexture::Native {
public:
    // Takes ownership of `t`. The tally must not be null, as it is counted up at once.
    SdlTarget(SDL_Texture* t, int w, int h, const std::shared_ptr<int>& tally)
        : texture(t), width(w), height(h), tally_(tally) {
        ++*tally;
    }
    ~SdlTarget() override {
        // The lock succeeds only while the renderer still holds liveTargets_. Its destructor drops
        // that before destroying the SDL renderer, so a target that goes later does not free its
        // texture a second time.
        if (std::shared_ptr<int> tally = tally_.lock()) {
            SDL_DestroyTexture(texture);
            --*tally;
        }
    }
    bool MadeBy(const std::shared_ptr<int>& tally) const {
        // Neither owner ordered before the other means both share one control block, hence one
        // renderer. Two empty pointers would also compare equal, so the expired test rules them
        // out. The weak pointer keeps its control block in existence, so a later renderer's tally
        // cannot be mistaken for this one.
        return !tally_.owner_before(tally) && !tally.owner_before(tally_) && !tally_.expired();
    }

    SDL_Texture* texture;
    int width;
    int height;

private:
    std::weak_ptr<int> tally_;
};

}  // namespace

struct SdlRenderer::Caches {
    LruCache<int, TTF_Font*> fonts;
    LruCache<TextKey, TextLine, TextKeyHash, TextKeyEqual> lines;
    // Scratch space shared by FillRing and FillPolygon. Each clears it before use, so nothing
    // carries over between calls except the allocated capacity.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    // Gives each cache the function that releases its values. A line's texture may be null, since
    // lines that failed to render are cached too.
    Caches(std::size_t fontCount, std::size_t lineCount)
        : fonts(fontCount, [](TTF_Font*& f) { TTF_CloseFont(f); }), lines(lineCount, [](TextLine& l) {
              if (l.texture) SDL_DestroyTexture(l.texture);
          }) {}
};

// The environment variable goes first, then the fixed places in their order; the first file that
// opens wins. Returns an empty string when none does.
std::string FindDefaultFont() {
    // A variable that is set but empty is treated as not set, without a warning.
    if (const char* env = std::getenv("RAVELHORN_FONT"); env && *env) {
        if (Readable(env)) return env;
        Log::Warningf("RAVELHORN_FONT names a file that cannot be read: {}; looking in the usual places", env);
    }
    static const char* const PLACES[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Debian, Ubuntu
        "/usr/share/fonts/TTF/DejaVuSans.ttf",              // Arch
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",           // Fedora (older), Alpine
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
        "/usr/local/share/fonts/dejavu/DejaVuSans.ttf",
        "/Library/Fonts/DejaVuSans.ttf",
    };
    for (const char* p : PLACES) {
        if (Readable(p)) return p;
    }
    return {};
}

// Falls back to the null renderer when the window cannot be opened, so callers get a renderer to
// draw through in either case.
std::unique_ptr<IRenderer> CreateRenderer(bool headless, const SdlRendererOptions& options) {
    if (!headless) {
        if (auto window = SdlRenderer::Create(options)) return window;
        Log::Warning("No window: running headless");
    }
    return std::make_unique<NullRenderer>(options.canvasSize);
}

// Builds the renderer step by step: video system, window, SDL renderer, caches, then text. A
// failure in the first three returns null; a failure with text only leaves text undrawn.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& options) {
    if (!options.videoDriver.empty()) {
        // The override priority makes the option win over an environment variable of the same
        // name, which SDL would otherwise prefer.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    }
    int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The hint only matters while the video system starts, so it is put back at once and does not
    // bind a later start in the same process.
    if (!options.videoDriver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initResult != 0) {
        Log::Errorf("Window not opened: the video system did not start ({})", SDL_GetError());
        return nullptr;
    }

    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    const char* driverName = SDL_GetCurrentVideoDriver();
    std::string driver = driverName ? driverName : "";
    bool noDisplay = driver == "offscreen" || driver == "dummy";

    int w = options.windowWidth, h = options.windowHeight;
    // Both sides are replaced together, even if only one is out of range. The substitute is half
    // the reference canvas, so the default canvas fits it at scale 0.5 with no bars.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        Log::Warningf("Window size {}x{} is not usable; opening 540x960", w, h);
        w = 540;
        h = 960;
    }
    r->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        Log::Errorf("Window not opened ({} video driver): {}", driver, SDL_GetError());
        // The destructor ends the video system only when there is a window, so this path has to
        // end it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        r.reset();
        return nullptr;
    }
    // The smallest window keeps the 9:16 shape of the default canvas, which then has a scale of 90
    // / 1080 = 1/12.
    SDL_SetWindowMinimumSize(r->window_, 90, 160);

    if (!options.software && !noDisplay) {
        // Target textures are asked for because both the frame and the render textures are drawn
        // into as render targets.
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, flags);
        if (!r->renderer_)
            Log::Warningf("Accelerated renderer not available ({}); drawing in software", SDL_GetError());
    }
    // Reached when software drawing was asked for, when there is no display, and when the
    // accelerated renderer could not be made.
    if (!r->renderer_) {
        // With no display there is nothing to accelerate: keep SDL from putting a GL texture behind the window.
        if (noDisplay) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
        r->software_ = true;
    }
    if (!r->renderer_) {
        Log::Errorf("Window not opened: no renderer ({})", SDL_GetError());
        return nullptr;  // the destructor closes the window and the video system
    }
    // This mode governs filled rectangles and geometry without a texture. Textures carry a blend
    // mode of their own, set where each is created.
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);

    // Both sides must be positive or the whole size is replaced; a NaN side fails the comparison
    // and is replaced too.
    r->canvasSize_ = options.canvasSize.x > 0 && options.canvasSize.y > 0 ? options.canvasSize
                                                                          : Vector2{CANVAS_WIDTH, CANVAS_HEIGHT};
    // Must exist before the font is set below, because SetFontPath clears both caches.
    r->caches_ = std::make_unique<Caches>(options.fontCacheEntries, options.textCacheEntries);
    r->transform_ = r->Transform();

    if (TTF_Init() == 0) {
        r->ttfStarted_ = true;
        std::string font = options.fontPath.empty() ? FindDefaultFont() : options.fontPath;
        if (font.empty()) {
            Log::Error("No font found for text (set RAVELHORN_FONT to a .ttf file); text is not drawn");
        } else {
            r->SetFontPath(font);
        }
    } else {
        Log::Errorf("Text system did not start ({}); text is not drawn", TTF_GetError());
    }

    Log::Infof("Window {}x{} open ({} video, {} renderer)", w, h, driver, r->software_ ? "software" : "accelerated");
    return r;
}

SdlRenderer::~SdlRenderer() {
    caches_.reset();       // fonts and text textures go before the renderer and the text system
    liveTargets_.reset();  // render textures that outlive the renderer no longer free their SDL textures
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    // window_ is only tested here, no longer used: a window having been made means that the video
    // system is still running and has to be stopped.
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Swaps the font only after the new file has been read and opened once as a test, so on any
// failure the current font and its cached lines stay in use.
bool SdlRenderer::SetFontPath(const std::string& path) {
    std::vector<unsigned char> data;
    if (!ReadFile(path, data)) {
        Log::Errorf("Font not loaded: cannot read {}", path);
        return false;
    }
    if (!ttfStarted_) {
        Log::Errorf("Font not loaded: the text system is not running ({})", path);
        return false;
    }
    // Check that it really is a font before dropping the current one.
    TTF_Font* probe = TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, 16);
    if (!probe) {
        Log::Errorf("Font not loaded from {}: {}", path, TTF_GetError());
        return false;
    }
    TTF_CloseFont(probe);
    // Line keys hold text and size but not the font, so old lines would be drawn with the old
    // glyphs if they stayed. The open fonts still read from the bytes in fontData_, which
    // SDL_RWFromConstMem does not copy, so they must be closed before those bytes are replaced.
    caches_->lines.Clear();
    caches_->fonts.Clear();
    fontData_ = std::move(data);
    fontPath_ = path;
    return true;
}

// Computes the fit from the present output size, whereas transform_ is fixed by BeginFrame and
// changed during a render texture pass. Without a renderer the size is 0 x 0 and the scale stays
// 1.
CanvasTransform SdlRenderer::Transform() const {
    int pw = 0, ph = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return CanvasTransform::Fit(canvasSize_, pw, ph);
}

// The output size in real pixels, which on a high-DPI display can be larger than the window size
// SDL reports.
Vector2 SdlRenderer::PixelSize() const {
    int pw = 0, ph = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return {static_cast<float>(pw), static_cast<float>(ph)};
}

std::uint32_t SdlRenderer::WindowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

std::size_t SdlRenderer::CachedTextLines() const {
    return caches_ ? caches_->lines.Size() : 0;
}

// Goes from window units to pixels, then to canvas units. A 540 x 960 window with 1080 x 1920
// pixels turns (270, 480) into pixel (540, 960), which at scale 1 is also the canvas point. Points
// on the letterbox bars come out beyond the canvas edges.
Vector2 SdlRenderer::WindowToCanvas(Vector2 windowPoint) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vector2 pixels = PixelSize();
    Vector2 p = windowPoint;
    if (ww > 0 && wh > 0) p = {p.x * pixels.x / ww, p.y * pixels.y / wh};
    // A fresh fit rather than transform_, so the answer is about the window even between frames or
    // during a render texture pass.
    return Transform().ToCanvas(p);
}

void SdlRenderer::BeginFrame(Color clear) {
    inTexture_ = false;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    inFrame_ = pw > 0 && ph > 0;  // a window with no area (minimised on some systems) draws nothing
    if (!inFrame_) return;
    // A missing texture is also tried again here each frame. Until one is made, frame_ is null and
    // SDL takes the window itself as the target.
    if (pw != frameWidth_ || ph != frameHeight_ || !frame_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
        if (frame_) {
            // The copy to the window must replace its pixels, whatever alpha the drawing has left
            // in the frame.
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        } else {
            Log::Warningf("Frame texture not created ({}); drawing straight to the window", SDL_GetError());
        }
        frameWidth_ = pw;
        frameHeight_ = ph;
        // The new texture holds no finished picture, so a screenshot is refused until the next
        // EndFrame.
        hasFinishedFrame_ = false;
    }
    SDL_SetRenderTarget(renderer_, frame_);
    // The fit is held for the whole frame, so a resize between two draw calls cannot shift one
    // against the other. A window of 540 x 1000 gives scale 0.5 and a bar of 20 pixels above and
    // below.
    transform_ = CanvasTransform::Fit(canvasSize_, pw, ph);
    clips_.clear();

    SDL_RenderSetClipRect(renderer_, nullptr);
    // Black goes over the whole target first, which makes the bars; after ApplyClip the clear
    // colour reaches only the canvas.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    clipEmpty_ = false;
    ApplyClip();
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The alpha of the clear colour is not used: the canvas starts opaque.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);  // nullptr fills the target; the clip keeps it to the canvas
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::EndFrame() {
    if (!inFrame_) return;
    if (inTexture_) {
        Log::Warning("A render texture pass was left open at the end of the frame; it is closed");
        // Must come before the copy below, since it makes frame_ the target again and restores the
        // frame's transform and clips.
        EndRenderTexture();
    }
    inFrame_ = false;
    if (frame_) {
        // The copy goes to the window without a clip, or the bars and anything outside the last
        // clip would be missing from it.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    ++frames_;
    hasFinishedFrame_ = true;
}

// Works the clip out anew from the canvas and every rectangle on the stack, so a pop needs no
// saved earlier area. It reads transform_ and clips_, and must run after either changes.
void SdlRenderer::ApplyClip() {
    Rect area = transform_.CanvasPixels();
    for (const Rect& c : clips_) {
        Vector2 a = transform_.ToPixels(c.position());
        area = Rect::Intersect(area, Rect(a.x, a.y, c.width * transform_.scale, c.height * transform_.scale));
    }
    // Edges are rounded, not sizes, so neighbouring clips meet without gap or overlap: at scale
    // 0.5 a clip ending at 101 and one starting there both fall on pixel 51.
    int x0 = static_cast<int>(std::lround(area.x)), y0 = static_cast<int>(std::lround(area.y));
    int x1 = static_cast<int>(std::lround(area.xMax())), y1 = static_cast<int>(std::lround(area.yMax()));
    clipEmpty_ = x1 <= x0 || y1 <= y0;
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::PushClipRect(const Rect& rect) {
    if (!inFrame_) return;
    Rect r = rect;
    if (!Finite(r.x) || !Finite(r.y) || !Finite(r.width) || !Finite(r.height)) {
        Valid({NAN, NAN});  // logs once
        r = Rect{};         // clip everything away rather than nothing: keeps Push and Pop balanced
    }
    clips_.push_back(r);
    ApplyClip();
}

// During a render texture pass the stack holds only the pass's own clips, so an extra pop there
// cannot remove one of the frame's.
void SdlRenderer::PopClipRect() {
    if (!inFrame_) return;
    if (clips_.empty()) {
        Log::Warning("PopClipRect without a matching PushClipRect");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

// Returns null for a texture not drawn into yet, one made by another renderer, and one whose size
// has changed since its SDL texture was made.
SDL_Texture* SdlRenderer::TargetOf(const RenderTexture& texture) const {
    const auto* target = dynamic_cast<const SdlTarget*>(texture.native());
    if (!target || !target->MadeBy(liveTargets_)) return nullptr;
    if (target->width != texture.width() || target->height != texture.height()) return nullptr;
    return target->texture;
}

SDL_Texture* SdlRenderer::MakeTarget(RenderTexture& texture) {
    if (SDL_Texture* held = TargetOf(texture)) return held;
    const int w = texture.width(), h = texture.height();
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) {
        Log::Warningf("Render texture of {}x{} not created ({}); nothing is drawn into it", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    // The render texture owns the SDL texture from here on; the pointer returned below is only
    // borrowed.
    texture.SetNative(std::make_unique<SdlTarget>(made, w, h, liveTargets_));
    return made;
}

bool SdlRenderer::BeginRenderTexture(RenderTexture& texture, Color clear) {
    // Refusing before anything is touched leaves the frame, or the pass already open, as it was.
    if (!inFrame_ || inTexture_) return false;
    SDL_Texture* target = MakeTarget(texture);
    if (!target) return false;
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
        Log::Warningf("Render texture not drawn into: {}", SDL_GetError());
        SDL_SetRenderTarget(renderer_, frame_);
        return false;
    }
    inTexture_ = true;
    // There is room for one saved state only, which is why passes cannot nest.
    screenTransform_ = transform_;
    screenClips_ = std::move(clips_);
    // A vector that has been moved from has unspecified contents, so it is emptied explicitly.
    clips_.clear();
    // The default transform has scale 1 and no offset, which makes one canvas unit one pixel of
    // the texture.
    transform_ = CanvasTransform{};
    transform_.canvasSize = {static_cast<float>(texture.width()), static_cast<float>(texture.height())};
    clipEmpty_ = false;
    ApplyClip();
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The alpha is written as given, unlike in BeginFrame, so a texture can start out transparent
    // and show what lies behind it when drawn.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderer::EndRenderTexture() {
    if (!inTexture_) return;
    inTexture_ = false;
    // The target, transform and clips are restored before ApplyClip, which computes from the last
    // two and sets the clip on the current target.
    SDL_SetRenderTarget(renderer_, frame_);
    transform_ = screenTransform_;
    clips_ = std::move(screenClips_);
    screenClips_.clear();
    ApplyClip();
}

void SdlRenderer::DrawRenderTexture(const RenderTexture& texture, const Rect& rect, Color tint) {
    // Refused during a pass, which also keeps a texture from being drawn into itself.
    if (!Drawing() || inTexture_ || !Valid(rect.position()) || !Valid(rect.size())) return;
    if (rect.width <= 0 || rect.height <= 0) return;
    SDL_Texture* shown = TargetOf(texture);
    if (!shown) return;
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) return;
    // The tint stays on the SDL texture after the call, so it is set for every draw, even when it
    // is white.
    SDL_SetTextureColorMod(shown, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(shown, c.a);
    Vector2 a = transform_.ToPixels(rect.position());
    Vector2 b = transform_.ToPixels({rect.xMax(), rect.yMax()});
    auto clamp = [](float v) { return Mathf::Clamp(v, -MAX_COORDINATE, MAX_COORDINATE); };
    SDL_FRect dst{clamp(a.x), clamp(a.y), 0, 0};
    dst.w = clamp(b.x) - dst.x;
    dst.h = clamp(b.y) - dst.y;
    SDL_RenderCopyF(renderer_, shown, nullptr, &dst);
}

// Callers also pass sizes, radii and thicknesses through here packed as a Vector2, so that all
// draw calls share the one warning.
bool SdlRenderer::Valid(Vector2 p) {
    if (Finite(p.x) && Finite(p.y)) return true;
    if (!warnedBadInput_) {
        warnedBadInput_ = true;
        Log::Warning("Draw call with a coordinate that is not a finite number skipped (reported once)");
    }
    return false;
}

// Takes corners already in pixels, in order around the shape, and splits them along the diagonal
// from a to c. SDL does not cull by winding, so either direction works.
void SdlRenderer::FillQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    SDL_Color col = ToSdl(color);
    SDL_Vertex v[4] = {Vertex(a, col), Vertex(b, col), Vertex(c, col), Vertex(d, col)};
    static const int INDICES[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, INDICES, 6);
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    if (!Drawing() || !Valid(rect.position()) || !Valid(rect.size())) return;
    if (rect.width <= 0 || rect.height <= 0) return;
    Vector2 a = transform_.ToPixels(rect.position());
    Vector2 b = transform_.ToPixels({rect.xMax(), rect.yMax()});
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // The size is taken from the clamped corners, so an edge in range stays where it is: from
    // -150000 to 50 the rectangle starts at -100000 with width 100050 and still ends at 50.
    SDL_FRect r{Mathf::Clamp(a.x, -MAX_COORDINATE, MAX_COORDINATE), Mathf::Clamp(a.y, -MAX_COORDINATE, MAX_COORDINATE),
                0, 0};
    r.w = Mathf::Clamp(b.x, -MAX_COORDINATE, MAX_COORDINATE) - r.x;
    r.h = Mathf::Clamp(b.y, -MAX_COORDINATE, MAX_COORDINATE) - r.y;
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::DrawRect(const Rect& rect, Color color, float thickness) {
    if (!Drawing() || !Valid(rect.position()) || !Valid(rect.size()) || !Valid({thickness, 0})) return;
    if (rect.width <= 0 || rect.height <= 0 || thickness <= 0) return;
    // The bands are at most half the shorter side. On 10 x 4 a thickness of 3 becomes 2, the bands
    // meet and the whole is filled; on 10 x 6 a thickness of 1 gives two bands of 10 x 1 and two
    // sides of 1 x 4.
    float t = std::min({thickness, rect.width * 0.5f, rect.height * 0.5f});
    if (t * 2 >= rect.width || t * 2 >= rect.height) {
        FillRect(rect, color);
        return;
    }
    // Top and bottom bands span the width; the sides fill between them, so no pixel is blended twice.
    FillRect({rect.x, rect.y, rect.width, t}, color);
    FillRect({rect.x, rect.yMax() - t, rect.width, t}, color);
    FillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, color);
    FillRect({rect.xMax() - t, rect.y + t, t, rect.height - 2 * t}, color);
}

void SdlRenderer::DrawLine(Vector2 a, Vector2 b, Color color, float thickness) {
    if (!Drawing() || !Valid(a) || !Valid(b) || !Valid({thickness, 0}) || thickness <= 0) return;
    Vector2 pa = transform_.ToPixels(a), pb = transform_.ToPixels(b);
    Vector2 d = pb - pa;
    float length = d.Magnitude();
    // Without a length there is no direction to take a normal from, and the division below would
    // be by zero.
    if (length < 1e-4f) return;
    float half = std::max(thickness * transform_.scale, 1.0f) * 0.5f;  // never thinner than a pixel
    // The normal, half the thickness long. At scale 1 a line from (0, 0) to (10, 0) with thickness
    // 4 has n = (0, 2), so its corners lie 2 above and 2 below the segment.
    Vector2 n = Vector2{-d.y, d.x} / length * half;
    FillQuad(pa + n, pb + n, pb - n, pa - n, color);
}

// Works in pixels and fills the band between two radii, or a full disc when `inner` is not
// positive.
void SdlRenderer::FillRing(Vector2 c, float outer, float inner, Color color) {
    // About one segment for every 4 pixels of the rim: a radius of 40 gives 62.8, so 63. The
    // limits keep small circles round and large ones cheap. Callers cap the radius at
    // MAX_COORDINATE, which keeps the conversion to int in range.
    int segments = std::clamp(static_cast<int>(std::ceil(2.0f * Mathf::PI * outer / 4.0f)), 16, 256);
    SDL_Color col = ToSdl(color);
    auto& v = caches_->vertices;
    auto& idx = caches_->indices;
    v.clear();
    idx.clear();
    bool disc = inner <= 0.0f;
    // The disc's centre takes index 0 and shifts the rim points to 1 + i.
    if (disc) v.push_back(Vertex(c, col));
    for (int i = 0; i < segments; ++i) {
        float angle = 2.0f * Mathf::PI * i / segments;
        Vector2 dir{std::cos(angle), std::sin(angle)};
        v.push_back(Vertex(c + dir * outer, col));
        if (!disc) v.push_back(Vertex(c + dir * inner, col));
    }
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        if (disc) {
            idx.insert(idx.end(), {0, 1 + i, 1 + j});
        } else {
            // Outer and inner points alternate, so segment i owns 2i and 2i + 1. Segment 0 uses 0,
            // 1, 2 and 3 and becomes the triangles 0 2 3 and 0 3 1; the modulo joins the last
            // segment to the first.
            int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * j, i1 = 2 * j + 1;
            idx.insert(idx.end(), {o0, o1, i1, o0, i1, i0});
        }
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void SdlRenderer::FillCircle(Vector2 center, float radius, Color color) {
    if (!Drawing() || !Valid(center) || !Valid({radius, 0}) || radius <= 0) return;
    FillRing(transform_.ToPixels(center), std::min(radius * transform_.scale, MAX_COORDINATE), 0.0f, color);
}

void SdlRenderer::DrawCircle(Vector2 center, float radius, Color color, float thickness) {
    if (!Drawing() || !Valid(center) || !Valid({radius, thickness}) || radius <= 0 || thickness <= 0) return;
    float outer = std::min(radius * transform_.scale, MAX_COORDINATE);
    // The ring is at least a pixel wide: radius 50 and thickness 1 at scale 0.5 give an outer
    // radius of 25 and an inner one of 24. A thickness reaching the centre gives a disc.
    float inner = outer - std::max(thickness * transform_.scale, 1.0f);
    if (inner <= 0.0f) {
        FillRing(transform_.ToPixels(center), outer, 0.0f, color);
    } else {
        FillRing(transform_.ToPixels(center), outer, inner, color);
    }
}

void SdlRenderer::FillPolygon(std::span<const Vector2> points, Color color) {
    if (!Drawing() || points.size() < 3) return;
    // One corner that is not finite drops the whole polygon, rather than drawing a different shape
    // from the rest.
    for (Vector2 p : points) {
        if (!Valid(p)) return;
    }
    SDL_Color col = ToSdl(color);
    auto& v = caches_->vertices;
    auto& idx = caches_->indices;
    v.clear();
    idx.clear();
    for (Vector2 p : points)
        v.push_back(Vertex(transform_.ToPixels(p), col));
    // Every triangle starts at the first corner: five corners give 0 1 2, 0 2 3 and 0 3 4.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// The whole pixel size at which a font is opened, from 1 to MAX_FONT_PIXELS, or 0 when the size is
// not positive or is NaN. The minimum is taken before rounding so that a huge size cannot overflow
// the conversion.
int SdlRenderer::FontPixels(float pixelSize) const {
    float px = pixelSize * transform_.scale;
    if (!(px > 0)) return 0;
    return std::clamp(static_cast<int>(std::lround(std::min(px, static_cast<float>(MAX_FONT_PIXELS)))), 1,
                      MAX_FONT_PIXELS);
}

namespace {

// Returns a font owned by the cache, so callers use it within one call and do not keep it. `data`
// must outlive the font, which reads from it while open. A failed size is not cached and is tried
// again next time.
TTF_Font* FontFor(LruCache<int, TTF_Font*>& fonts, const std::vector<unsigned char>& data, int pixels) {
    if (TTF_Font** f = fonts.Find(pixels)) return *f;
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, pixels);
    if (!font) {
        Log::Errorf("Font size {} not opened: {}", pixels, TTF_GetError());
        return nullptr;
    }
    return fonts.Insert(pixels, font);
}

// The width of a line in pixels, from the cache when it was drawn before.
int LineWidth(LruCache<TextKey, TextLine, TextKeyHash, TextKeyEqual>& lines, TTF_Font* font, std::string_view line,
              int pixels) {
    if (line.empty()) return 0;
    if (TextLine* l = lines.Find(TextKeyView{line, pixels})) return l->width;
    // SDL_ttf needs a terminated string, which a view into a longer text is not.
    std::string s(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

Vector2 SdlRenderer::MeasureText(std::string_view text, float pixelSize) {
    if (text.empty() || !(pixelSize > 0) || !Finite(pixelSize)) return {};
    if (!HasFont()) return ApproximateTextSize(text, pixelSize);
    // Outside a frame transform_ may be out of date, so the fit is computed anew. That is also why
    // the pixel size is worked out here instead of by FontPixels, which reads transform_.
    CanvasTransform t = inFrame_ ? transform_ : Transform();
    float scale = t.scale;
    int pixels = std::clamp(static_cast<int>(std::lround(std::min(pixelSize * scale, float(MAX_FONT_PIXELS)))), 1,
                            MAX_FONT_PIXELS);
    TTF_Font* font = FontFor(caches_->fonts, fontData_, pixels);
    if (!font) return ApproximateTextSize(text, pixelSize);
    int widest = 0, lines = 0;
    ForEachLine(text, [&](std::string_view line) {
        ++lines;
        widest = std::max(widest, LineWidth(caches_->lines, font, line, pixels));
    });
    return {widest / scale, lines * TTF_FontLineSkip(font) / scale};
}

void SdlRenderer::DrawText(std::string_view text, Vector2 position, float pixelSize, Color color, TextAnchor anchor) {
    if (!Drawing() || text.empty() || !HasFont() || !Valid(position) || !Finite(pixelSize)) return;
    int pixels = FontPixels(pixelSize);
    if (pixels <= 0) return;
    TTF_Font* font = FontFor(caches_->fonts, fontData_, pixels);
    if (!font) return;
    auto& cache = caches_->lines;

    // First the block's size, then each line drawn as it is fetched, so that an eviction during the second pass
    // never leaves a texture in use that has been freed.
    int widest = 0, lineCount = 0;
    ForEachLine(text, [&](std::string_view line) {
        ++lineCount;
        widest = std::max(widest, LineWidth(cache, font, line, pixels));
    });
    int skip = TTF_FontLineSkip(font);
    float ax = TextAnchorX(anchor), ay = TextAnchorY(anchor);
    // The upper-left corner of the text box in pixels. With the widest line at 200, two lines of
    // 30 and MiddleCenter, it lies 100 left of the position and 30 above it.
    Vector2 origin = transform_.ToPixels(position) - Vector2{widest * ax, lineCount * skip * ay};
    SDL_Color c = ToSdl(color);

    int index = 0;
    ForEachLine(text, [&](std::string_view line) {
        // The row is counted before empty lines are skipped, so a blank line still takes up its
        // height.
        int row = index++;
        if (line.empty()) return;
        TextLine* entry = cache.Find(TextKeyView{line, pixels});
        if (!entry) {
            TextLine made;
            std::string s(line);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0 || w > MAX_TEXT_WIDTH ||
                static_cast<long long>(w) * h > MAX_TEXT_PIXELS) {
                Log::Warningf("Text line of {} bytes at {} px not drawn: too large or not measurable", s.size(),
                              pixels);
            } else if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255})) {
                // Glyphs are rendered in white and coloured when drawn, so one cached texture
                // serves the line in every colour.
                made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                made.width = surface->w;
                made.height = surface->h;
                SDL_FreeSurface(surface);
                if (made.texture) {
                    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                } else {
                    Log::Warningf("Text texture not created: {}", SDL_GetError());
                }
            } else {
                Log::Warningf("Text not rendered: {}", TTF_GetError());
            }
            // Lines that failed are stored as well, with a null texture, so they are neither
            // rendered nor logged again while they stay cached. The pointer is used only until the
            // next line is fetched.
            entry = &cache.Insert(TextKey{std::move(s), pixels}, made);
        }
        if (!entry->texture) return;
        // A cached texture keeps the colour of its last use, so both modulations are set for every
        // draw.
        SDL_SetTextureColorMod(entry->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(entry->texture, c.a);
        // Aligns the line within the box: 120 pixels wide in a box of 200, a centred line starts
        // 40 in and a right-aligned one 80.
        float x = origin.x + (widest - entry->width) * ax;
        float y = origin.y + static_cast<float>(row) * skip;
        // Whole-pixel positions at the texture's own size map each texel to one pixel, which keeps
        // the glyphs sharp.
        SDL_FRect dst{std::round(Mathf::Clamp(x, -MAX_COORDINATE, MAX_COORDINATE)),
                      std::round(Mathf::Clamp(y, -MAX_COORDINATE, MAX_COORDINATE)), static_cast<float>(entry->width),
                      static_cast<float>(entry->height)};
        SDL_RenderCopyF(renderer_, entry->texture, nullptr, &dst);
    });
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    if (!hasFinishedFrame_) {
        Log::Errorf("Screenshot not saved to {}: no frame has been drawn yet", path);
        return false;
    }
    // Besides catching a half-drawn picture, reading now would switch the target to the window and
    // send the rest of the frame there.
    if (inFrame_) {
        Log::Errorf("Screenshot not saved to {}: a frame is being drawn; take it between frames", path);
        return false;
    }
    // The size of the finished frame, which may differ from the window's present size if it was
    // resized since.
    int w = frameWidth_, h = frameHeight_;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        Log::Errorf("Screenshot not saved to {}: {}", path, SDL_GetError());
        return false;
    }
    SDL_SetRenderTarget(renderer_, frame_);  // null: the window, for the rare renderer without frame textures
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The surface's own pitch is passed because its rows may be padded beyond 3 bytes a pixel.
    int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch);
    SDL_SetRenderTarget(renderer_, nullptr);
    bool ok = false;
    if (read != 0) {
        Log::Errorf("Screenshot not saved to {}: pixels not readable ({})", path, SDL_GetError());
    } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Errorf("Screenshot not saved to {}: {}", path, IMG_GetError());
    } else {
        ok = true;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace rh
