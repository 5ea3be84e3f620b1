/*
 * Draws real frames through SDL's software renderer on the offscreen video driver and checks the
 * pixels of the PNG files it saves. The fixture gives each of its tests a new renderer and a
 * scratch folder; a test draws between BeginFrame and EndFrame, saves with Shot, loads the file as
 * an Image and probes it at canvas points turned into pixels by Px. A screenshot needs a frame
 * drawn before it. Other tests cover text measuring, fonts, failed start-up, window events and
 * cameras that draw into textures.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldVisual.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Camera.h"

namespace rh {
namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << ")";
}

// A PNG read back, in RGBA bytes.
class Image {
public:
    explicit Image(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // RGBA32 names a byte order, so At can read red, green and blue from bytes 0, 1 and 2
            // on any machine. The conversion makes a new surface, which is why the loaded one is
            // freed right after it.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Image() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    // Must be checked first: after a failed load or conversion surface_ stays null, and Width,
    // Height and At all dereference it.
    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Pixel At(int x, int y) const {
        // Rows are pitch bytes apart, which can be more than four times the width because SDL may
        // pad them. The point has to lie inside the picture.
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Pixels in the box that differ from the given colour.
    int CountOther(int x0, int y0, int x1, int y1, Pixel background) const {
        int n = 0;
        // The far edges are excluded, so passing 540 and 960 for x1 and y1 covers a whole default
        // window without reading past it.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += !(At(x, y) == background);
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

class SdlRendererTest : public ::testing::Test {
protected:
    // SDL reads this variable when its video system starts, so it has to be set before the first
    // SetUp creates a renderer. The offscreen driver needs no display.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rh-render-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        renderer_ = SdlRenderer::Create();
        ASSERT_NE(renderer_, nullptr) << "the offscreen video driver should always open";
    }
    void TearDown() override {
        // A test may have dropped the renderer itself, and resetting an empty pointer does
        // nothing. With an error code, remove_all reports failure there instead of throwing out of
        // the teardown.
        renderer_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Canvas point to screenshot pixel for the default 540x960 window (scale 0.5, no bars).
    static std::array<int, 2> Px(float x, float y) { return {static_cast<int>(x * 0.5f), static_cast<int>(y * 0.5f)}; }

    std::string Shot(const std::string& name) {
        std::string path = (dir_ / name).string();
        // ASSERT needs a function that returns void, so a failed save is only recorded here and
        // the path still goes back; the caller's check of Loaded then stops the test.
        EXPECT_TRUE(renderer_->SaveScreenshot(path));
        return path;
    }

    fs::path dir_;
    std::unique_ptr<SdlRenderer> renderer_;
};

const Color BACKGROUND{0.0f, 0.0f, 0.4f};
// The background as saved in bytes: 0.4 * 255 = 102.
const Pixel BACKGROUND_PX{0, 0, 102};

TEST_F(SdlRendererTest, ScreenshotShowsAFilledRectAndTextAtTheirCanvasPlaces) {
    EXPECT_FALSE(renderer_->IsHeadless());
    EXPECT_TRUE(renderer_->IsSoftware());
    EXPECT_EQ(renderer_->PixelSize(), Vector2(540, 960));
    ASSERT_TRUE(renderer_->HasFont()) << "DejaVu Sans is installed by the set-up script";

    renderer_->BeginFrame(BACKGROUND);
    renderer_->FillRect({100, 200, 400, 300}, Color::red());
    renderer_->DrawText("Ravelhorn", {540, 1500}, 120, Color::white(), TextAnchor::MiddleCenter);
    renderer_->EndFrame();
    EXPECT_EQ(renderer_->FrameCount(), 1);

    Image shot(Shot("frame.png"));
    ASSERT_TRUE(shot.Loaded()) << IMG_GetError();
    EXPECT_EQ(shot.Width(), 540);
    EXPECT_EQ(shot.Height(), 960);
    // The rect covers pixels 50 to 250 across and 100 to 250 down. This probe falls on (150, 175),
    // well inside, and the next on (45, 95), five pixels off the corner.
    auto [rx, ry] = Px(300, 350);
    EXPECT_EQ(shot.At(rx, ry), (Pixel{255, 0, 0}));
    auto [ox, oy] = Px(90, 190);  // just outside the rect's corner
    EXPECT_EQ(shot.At(ox, oy), BACKGROUND_PX);

    // The text fills part of its measured box around (540, 1500), and nothing far from it.
    Vector2 size = renderer_->MeasureText("Ravelhorn", 120);
    EXPECT_GT(size.x, 300);
    EXPECT_LT(size.x, 900);
    auto [tx0, ty0] = Px(540 - size.x / 2, 1500 - size.y / 2);
    auto [tx1, ty1] = Px(540 + size.x / 2, 1500 + size.y / 2);
    EXPECT_GT(shot.CountOther(tx0, ty0, tx1, ty1, BACKGROUND_PX), 200);
    EXPECT_EQ(shot.CountOther(0, ty1 + 4, 540, 960, BACKGROUND_PX), 0);
}

TEST_F(SdlRendererTest, ShapesCoverTheirInsideAndLeaveTheirOutside) {
    const Vector2 arrow[] = {{800, 1100}, {1000, 1200}, {800, 1300}};
    renderer_->BeginFrame(BACKGROUND);
    renderer_->FillCircle({300, 300}, 100, Color::green());
    renderer_->DrawCircle({800, 300}, 100, Color::green(), 20);
    renderer_->DrawRect({100, 700, 400, 300}, Color::green(), 20);
    renderer_->DrawLine({600, 800}, {1000, 800}, Color::green(), 20);
    renderer_->FillPolygon(arrow, Color::green());
    renderer_->FillRect({100, 1500, 200, 200}, Color(1, 1, 1, 0.5f));  // half white over the background
    renderer_->EndFrame();
    Image shot(Shot("shapes.png"));
    ASSERT_TRUE(shot.Loaded());

    const Pixel GREEN{0, 255, 0};
    struct Probe {
        const char* what;
        float x, y;
        Pixel expected;
    } probes[] = {
        {"disc centre", 300, 300, GREEN},
        {"disc edge inside", 300, 210, GREEN},
        {"outside the disc", 300, 180, BACKGROUND_PX},
        {"ring band", 800, 210, GREEN},
        {"ring hole", 800, 300, BACKGROUND_PX},
        {"outline band", 110, 850, GREEN},
        {"outline hole", 300, 850, BACKGROUND_PX},
        {"line", 800, 800, GREEN},
        {"beside the line", 800, 830, BACKGROUND_PX},
        {"arrow", 850, 1200, GREEN},
        {"past the arrow tip", 1020, 1200, BACKGROUND_PX},
        {"blended", 200, 1600, Pixel{128, 128, 179}},
    };
    // The ring probe lies 90 from a centre with radius 100 and the outline probe 10 inside the
    // left edge, so a 20-wide stroke has to reach inwards. Half white over (0, 0, 102) gives
    // 127.5, 127.5 and 178.5, which the tolerance of 2 lets round either way.
    for (const auto& p : probes) {
        auto [x, y] = Px(p.x, p.y);
        Pixel got = shot.At(x, y);
        EXPECT_NEAR(got.r, p.expected.r, 2) << p.what << " " << got;
        EXPECT_NEAR(got.g, p.expected.g, 2) << p.what << " " << got;
        EXPECT_NEAR(got.b, p.expected.b, 2) << p.what << " " << got;
    }
}

TEST_F(SdlRendererTest, ClipRectsNestAndKeepDrawingInside) {
    renderer_->BeginFrame(BACKGROUND);
    // The second rect alone would reach x 1080 and the first alone y 1920, so the probes below
    // tell a real intersection from either rect used by itself: (700, 400) is cut off by the first
    // and (300, 1200) by the second.
    renderer_->PushClipRect({0, 0, 540, 1920});
    renderer_->PushClipRect({200, 0, 880, 960});  // together: x 200..540, y 0..960
    renderer_->FillRect({0, 0, 1080, 1920}, Color::red());
    renderer_->PopClipRect();
    renderer_->PopClipRect();
    // The probe at (900, 1850) lies outside both rects, so green there needs both pops to have
    // taken effect.
    renderer_->FillRect({0, 1800, 1080, 120}, Color::green());  // unclipped again
    renderer_->EndFrame();
    Image shot(Shot("clip.png"));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(shot.At(Px(300, 400)[0], Px(300, 400)[1]), (Pixel{255, 0, 0}));
    EXPECT_EQ(shot.At(Px(100, 400)[0], Px(100, 400)[1]), BACKGROUND_PX);
    EXPECT_EQ(shot.At(Px(700, 400)[0], Px(700, 400)[1]), BACKGROUND_PX);
    EXPECT_EQ(shot.At(Px(300, 1200)[0], Px(300, 1200)[1]), BACKGROUND_PX);
    EXPECT_EQ(shot.At(Px(900, 1850)[0], Px(900, 1850)[1]), (Pixel{0, 255, 0}));

    LogCapture log;
    renderer_->BeginFrame(BACKGROUND);
    renderer_->PopClipRect();
    renderer_->EndFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PopClipRect without a matching PushClipRect"));
}

TEST_F(SdlRendererTest, AResizedWindowLetterboxesTheCanvasAndMapsTheMouseThroughIt) {
    // The height stays 960, so the scale stays 0.5 and the canvas 540 pixels wide; the 100 left
    // over split into two bars of 50.
    SDL_SetWindowSize(renderer_->Window(), 640, 960);  // 100 px wider than the canvas at half scale
    SDL_PumpEvents();
    renderer_->BeginFrame(BACKGROUND);
    renderer_->FillRect({0, 0, 20, 20}, Color::red());
    renderer_->EndFrame();
    Image shot(Shot("wide.png"));
    ASSERT_TRUE(shot.Loaded());
    ASSERT_EQ(shot.Width(), 640);
    EXPECT_EQ(shot.At(20, 480), (Pixel{0, 0, 0}));   // left bar
    EXPECT_EQ(shot.At(620, 480), (Pixel{0, 0, 0}));  // right bar
    EXPECT_EQ(shot.At(52, 2), (Pixel{255, 0, 0}));   // the canvas's corner, 50 px in
    EXPECT_EQ(shot.At(320, 480), BACKGROUND_PX);

    // The mouse mapping undoes the offset and then the scale: x 50 gives (50 - 50) / 0.5 = 0, and
    // x 320 gives (320 - 50) / 0.5 = 540, the canvas's middle.
    Vector2 p = renderer_->WindowToCanvas({50, 0});
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-3f);
    p = renderer_->WindowToCanvas({320, 480});
    EXPECT_NEAR(p.x, 540, 1e-3f);
    EXPECT_NEAR(p.y, 960, 1e-3f);
}

TEST_F(SdlRendererTest, TextIsMeasuredByLinesAndALabelDrawnEveryFrameIsRenderedOnce) {
    Vector2 one = renderer_->MeasureText("Wagon", 40);
    Vector2 longer = renderer_->MeasureText("Wagon Wagon", 40);
    Vector2 twoLines = renderer_->MeasureText("Wagon\nWagon Wagon", 40);
    EXPECT_GT(one.x, 0);
    EXPECT_GT(longer.x, one.x * 1.8f);
    EXPECT_NEAR(twoLines.x, longer.x, 0.01f);
    EXPECT_NEAR(twoLines.y, one.y * 2, 0.01f);
    EXPECT_EQ(renderer_->MeasureText("", 40), Vector2());

    for (int frame = 0; frame < 5; ++frame) {
        renderer_->BeginFrame(BACKGROUND);
        renderer_->DrawText("Coins: 100", {10, 10}, 40, Color::yellow(), TextAnchor::UpperLeft);
        renderer_->DrawText("Coins: 100", {10, 100}, 40, Color::red(), TextAnchor::UpperLeft);  // colour is free
        renderer_->EndFrame();
    }
    // Ten draws of the same text at the same size leave one entry, because the colour isn't part
    // of what tells entries apart. The strings measured above aren't counted either.
    EXPECT_EQ(renderer_->CachedTextLines(), 1u);
}

TEST_F(SdlRendererTest, ScreenshotFailuresReturnFalseAndSayWhy) {
    LogCapture log;
    EXPECT_FALSE(renderer_->SaveScreenshot((dir_ / "early.png").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no frame has been drawn yet"));

    renderer_->BeginFrame(BACKGROUND);
    renderer_->EndFrame();
    std::string unwritable = (dir_ / "no-such-folder" / "shot.png").string();
    EXPECT_FALSE(renderer_->SaveScreenshot(unwritable));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Screenshot not saved to " + unwritable));
    EXPECT_FALSE(fs::exists(unwritable));
}

TEST_F(SdlRendererTest, BadDrawInputIsSkippedWithOneWarning) {
    LogCapture log;
    const Vector2 twoPoints[] = {{0, 0}, {10, 10}};
    renderer_->BeginFrame(BACKGROUND);
    renderer_->FillRect({NAN, 0, 100, 100}, Color::red());
    renderer_->DrawLine({0, 0}, {INFINITY, 5}, Color::red(), 3);
    // The square of 1e30 is past the largest float, about 3.4e38, and the radius fits no int, so
    // the size has to be brought down before pixels are worked out from it.
    renderer_->FillCircle({500, 500}, 1e30f, Color::red());  // huge but finite: drawn, clamped
    renderer_->FillPolygon(twoPoints, Color::red());
    renderer_->DrawText("x", {0, 0}, NAN, Color::red(), TextAnchor::UpperLeft);
    renderer_->DrawText(std::string(100000, 'W'), {0, 0}, 200, Color::red(), TextAnchor::UpperLeft);
    renderer_->EndFrame();
    // Three calls above pass NAN or INFINITY, yet the warning appears once: repeats of it are held
    // back.
    EXPECT_EQ(log.Count(LogLevel::Warning, "not a finite number"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not drawn: too large"));
    Image shot(Shot("bad.png"));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(shot.At(5, 5), (Pixel{255, 0, 0}));  // the huge disc covers everything
}

TEST_F(SdlRendererTest, AFontThatCannotBeReadKeepsTheCurrentOne) {
    std::string current = renderer_->FontPath();
    std::string notAFont = (dir_ / "font.ttf").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // renderer tries to open the file.
    std::ofstream(notAFont) << "not a font";
    LogCapture log;
    EXPECT_FALSE(renderer_->SetFontPath(notAFont));
    EXPECT_FALSE(renderer_->SetFontPath((dir_ / "missing.ttf").string()));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 2);
    EXPECT_EQ(renderer_->FontPath(), current);
    // The path alone could be right with no font open; a width above zero shows the old font still
    // works.
    EXPECT_GT(renderer_->MeasureText("still", 40).x, 0);
}

TEST(FindDefaultFontTest, HonoursRavelhornFontAndFallsBackWhenItIsUnreadable) {
    std::string found = FindDefaultFont();
    ASSERT_FALSE(found.empty());
    fs::path chosenPath = fs::temp_directory_path() / ("rh-font-" + std::to_string(getpid()) + ".ttf");
    // The file isn't a font, yet its path is returned: the lookup asks only whether the file can
    // be read, not what is in it.
    std::ofstream(chosenPath) << "any readable file";
    setenv("RAVELHORN_FONT", chosenPath.c_str(), 1);
    std::string chosen = FindDefaultFont();
    setenv("RAVELHORN_FONT", "no-such-font.ttf", 1);
    LogCapture log;
    std::string fallback = FindDefaultFont();
    unsetenv("RAVELHORN_FONT");
    fs::remove(chosenPath);
    EXPECT_EQ(chosen, chosenPath.string());
    EXPECT_EQ(fallback, found);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "RAVELHORN_FONT names a file that cannot be read"));
}

TEST(SdlRendererCreateTest, AVideoSystemThatDoesNotStartGivesNullAndTheRunGoesOnHeadless) {
    LogCapture log;
    SdlRendererOptions options;
    // Create reports a failed start by returning null, while CreateRenderer turns the same failure
    // into a headless renderer and a warning.
    options.videoDriver = "no-such-driver";
    EXPECT_EQ(SdlRenderer::Create(options), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Window not opened"));

    auto fallback = CreateRenderer(false, options);
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->IsHeadless());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "running headless"));
    EXPECT_TRUE(CreateRenderer(true)->IsHeadless());
}

// Window events arrive as SDL events; these are pushed by hand, as the window system would send them.
TEST_F(SdlRendererTest, WindowEventsArriveInCanvasUnitsAndInOrder) {
    PollWindowEvents(renderer_.get());  // whatever opening the window queued
    Uint32 id = renderer_->WindowId();
    // SDL copies the event into its queue and returns 1 when it was added, so one variable can
    // serve for event after event. A failed ASSERT leaves only the lambda, not the test.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // The last two fields are the place in window pixels: at half scale (270, 480) is (540, 960)
    // on the canvas.
    e.button = {SDL_MOUSEBUTTONDOWN, 0, id, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 270, 480};
    push(e);
    // SDL_Event is a union, so fields left from the last event would be read as part of the next
    // one unless it's cleared.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = 540;
    e.motion.y = 960;
    push(e);
    e = {};
    // The union's members share their start, so the first field here also sets the event's type.
    // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch, which gives fromTouch.
    e.button = {SDL_MOUSEBUTTONUP, 0, id, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, 0, 0};
    push(e);
    for (Uint8 w : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                    SDL_WINDOWEVENT_FOCUS_GAINED}) {
        e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = w;
        push(e);
    }
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_a, SDLK_F3}) {
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.keysym.sym = k;
        push(e);
    }
    e = {};
    e.type = SDL_QUIT;
    push(e);

    WindowEvents events = PollWindowEvents(renderer_.get());
    ASSERT_EQ(events.pointers.size(), 3u);
    EXPECT_EQ(events.pointers[0].action, PointerAction::Down);
    EXPECT_EQ(events.pointers[0].position, Vector2(540, 960));  // the window's centre is the canvas's
    EXPECT_EQ(events.pointers[1].action, PointerAction::Move);
    EXPECT_EQ(events.pointers[1].position, Vector2(1080, 1920));
    EXPECT_EQ(events.pointers[1].button, 1);
    EXPECT_EQ(events.pointers[2].action, PointerAction::Up);
    EXPECT_TRUE(events.pointers[2].fromTouch);

    std::vector<WindowNotice> expected = {WindowNotice::FocusLost, WindowNotice::Minimised, WindowNotice::Restored,
                                          WindowNotice::FocusGained, WindowNotice::QuitRequested};
    EXPECT_EQ(events.notices, expected);
    EXPECT_TRUE(events.QuitRequested());
    EXPECT_TRUE(events.BackPressed());
    ASSERT_EQ(events.keys.size(), 3u);
    EXPECT_EQ(events.keys[1].key, Key::Other);
    EXPECT_EQ(events.keys[1].character, U'a');
    EXPECT_EQ(events.keys[2].key, Key::F3);

    EXPECT_TRUE(PollWindowEvents(renderer_.get()).Empty());
}

// A camera with a target draws into it, not onto the screen; a raw image shows the picture stretched over its
// rectangle. The SDL texture behind the picture is made at the first draw and goes with the picture.
TEST_F(SdlRendererTest, ACameraDrawsIntoItsTargetAndARawImageShowsThePicture) {
    Engine engine;
    GameObject* eye = GameObject::Create("Eye");
    auto* camera = eye->AddComponent<Camera>();
    camera->isMainCamera = true;
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;  // a 100-pixel-high texture: 10 pixels a world unit
    // The camera looks straight down and stands focusDistance back along its own view, which puts
    // the world origin in the middle of the picture.
    eye->transform().SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    eye->transform().SetPosition(-eye->transform().forward() * camera->focusDistance);
    camera->backgroundColor = Color::red();
    auto picture = std::make_shared<RenderTexture>(200, 100, 24);
    camera->targetTexture = picture;
    // Two world units are 20 pixels of the picture. The raw image doubles that to 40 canvas units,
    // so the block covers x and y 280 to 320 around (300, 300).
    ShapeVisual::Add(*GameObject::Create("Block"), VisualShape::Rectangle, Color::green(), {2, 2})->scaleWithObject =
        false;
    auto* shown = GameObject::Create("Picture")->AddComponent<RawImage>();
    shown->texture = picture;

    EXPECT_EQ(renderer_->TargetTextureCount(), 0);
    renderer_->BeginFrame(BACKGROUND);
    // The targets are drawn first, so the raw image further down shows this frame's picture.
    WorldView::DrawTargets(*renderer_);
    WorldView::DrawAll(*renderer_);
    EXPECT_EQ(WorldView::LastDrawnCount(), 0) << "the camera with a target draws nothing on the screen";
    shown->Draw(*renderer_, {100, 200, 400, 200}, 1.0f);
    renderer_->EndFrame();
    EXPECT_TRUE(picture->IsCreated());
    EXPECT_EQ(renderer_->TargetTextureCount(), 1);

    Image shot(Shot("picture.png"));
    ASSERT_TRUE(shot.Loaded()) << IMG_GetError();
    auto [cx, cy] = Px(300, 300);  // the rectangle's middle: the block
    EXPECT_EQ(shot.At(cx, cy), (Pixel{0, 255, 0}));
    auto [bx, by] = Px(120, 220);  // the picture's own background
    EXPECT_EQ(shot.At(bx, by), (Pixel{255, 0, 0}));
    auto [ox, oy] = Px(90, 190);  // outside the rectangle
    EXPECT_EQ(shot.At(ox, oy), BACKGROUND_PX);

    // Released, the SDL texture goes at once and is made again by the next draw; the picture's end frees it.
    picture->Release();
    EXPECT_EQ(renderer_->TargetTextureCount(), 0);
    renderer_->BeginFrame(BACKGROUND);
    WorldView::DrawTargets(*renderer_);
    renderer_->EndFrame();
    EXPECT_EQ(renderer_->TargetTextureCount(), 1);
    // Three shared pointers own the picture: the camera's, the raw image's and the local one. The
    // SDL texture goes when the last of them is reset.
    camera->targetTexture.reset();
    shown->texture.reset();
    picture.reset();
    EXPECT_EQ(renderer_->TargetTextureCount(), 0);

    // Outside a frame nothing is drawn into a texture; a picture that outlives its renderer frees nothing.
    auto late = std::make_shared<RenderTexture>(16, 16, 24);
    EXPECT_FALSE(renderer_->BeginRenderTexture(*late, Color::black()));
    renderer_->BeginFrame(BACKGROUND);
    ASSERT_TRUE(renderer_->BeginRenderTexture(*late, Color::black()));
    EXPECT_FALSE(renderer_->BeginRenderTexture(*late, Color::black())) << "passes do not nest";
    // One end closes the one pass that began; the refused call opened none.
    renderer_->EndRenderTexture();
    renderer_->EndFrame();
    // The renderer goes first, while the texture still counts as created, so the texture's own
    // destructor has to cope without the renderer.
    renderer_.reset();
    EXPECT_TRUE(late->IsCreated());
    late.reset();
}

}  // namespace
}  // namespace rh
