/*
 * Runs short battles, draws the world once offscreen, saves the picture as a PNG and reads it back
 * to count pixels of known colours. Where to look comes from the same main projection that the
 * world view offers, halved from canvas units to picture pixels. Each test lets the battle run
 * first, then takes the picture, and steps no frame before comparing, so positions and picture
 * belong together. A separate table test checks how marked world text is made plain.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/BattleVisuals.h"
#include "battle/CameraController.h"
#include "battle/CameraRig.h"
#include "battle/ProgressBarSprite.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldVisual.h"

namespace rh {
namespace {

namespace fs = std::filesystem;
using namespace battle_templates;

// A screenshot read back as RGBA bytes.
class Picture {
public:
    // IMG_Load may give any pixel layout, so the picture is converted to four bytes in R, G, B, A
    // order, which CountNear indexes directly. If loading or converting fails, surface_ stays
    // null: Loaded() must be checked before any size or pixel is asked for.
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The surface is owned through a raw pointer, so a copy would free it a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    // Pixels of about this colour in the square of half-size `r` around (x, y).
    int CountNear(int x, int y, int r, Color c) const {
        int n = 0;
        // The square is clipped to the picture, so a centre near or beyond the edge simply counts
        // fewer pixels. Each colour channel may be off by 4 of 255: for a red of 0.35, which is
        // 89.25, the bytes 86 to 93 pass. Alpha is not compared.
        for (int py = std::max(0, y - r); py <= std::min(Height() - 1, y + r); ++py) {
            for (int px = std::max(0, x - r); px <= std::min(Width() - 1, x + r); ++px) {
                const auto* p = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch + px * 4;
                n += std::abs(p[0] - c.r * 255) <= 4 && std::abs(p[1] - c.g * 255) <= 4 &&
                     std::abs(p[2] - c.b * 255) <= 4;
            }
        }
        return n;
    }
    // Width() as the half-size covers the whole picture as long as the height is at most twice the
    // width. At 540 x 960 the rows run from 480 - 540 to 480 + 540 before clipping.
    int CountOther(Color c) const { return Width() * Height() - CountNear(Width() / 2, Height() / 2, Width(), c); }

private:
    SDL_Surface* surface_ = nullptr;
};

// The frame is cleared with BACKGROUND; the others are the colours the drawn bodies and shells
// must match within CountNear's tolerance.
const Color BACKGROUND{0.0f, 0.0f, 0.0f};
const Color NORMAL_ZOMBIE{0.35f, 0.7f, 0.3f};
const Color FAST_ZOMBIE{0.9f, 0.75f, 0.2f};
const Color BOSS{0.85f, 0.15f, 0.15f};
const Color SHELL{1.0f, 0.55f, 0.2f};

class BattleViewTest : public test::BattleFixture {
protected:
    // SDL reads this variable when its video part starts, so it has to be set before a test
    // creates a renderer.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    void SetUp() override {
        BattleFixture::SetUp();
        controller = BuildCameraRig();
        train = GameObject::Create("Train");
        train->transform().SetPosition(map->track.front());
        controller->AddCameraTarget(&train->transform(), 1.0f, 1.0f);
        gunObject->transform().SetPosition(map->track.front() + Vector3::up());
        // The process id keeps test processes running at the same time from overwriting or
        // deleting each other's pictures.
        dir = fs::temp_directory_path() / ("rh-battle-view-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // RAVELHORN_KEEP_SCREENSHOTS keeps the pictures for a look.
        if (!getenv("RAVELHORN_KEEP_SCREENSHOTS")) fs::remove_all(dir, ec);
        BattleFixture::TearDown();
    }

    // The world drawn once, offscreen, and written to a PNG.
    std::string Screenshot(SdlRenderer& renderer, const std::string& name) {
        // A failed save is recorded but does not stop here; the path is still returned, and the
        // caller then finds that the Picture is not Loaded().
        renderer.BeginFrame(BACKGROUND);
        WorldView::DrawAll(renderer);
        renderer.EndFrame();
        const std::string path = (dir / name).string();
        EXPECT_TRUE(renderer.SaveScreenshot(path));
        return path;
    }
    // Where a world point is in the 540 x 960 screenshot.
    static std::pair<int, int> Pixel(const WorldProjection& p, Vector3 world) {
        // The canvas is twice the picture's size each way: canvas point (300, 500) is pixel (150,
        // 250).
        const Vector2 c = p.ToCanvas(world);
        return {static_cast<int>(std::lround(c.x * 0.5f)), static_cast<int>(std::lround(c.y * 0.5f))};
    }

    CameraController* controller = nullptr;
    GameObject* train = nullptr;
    fs::path dir;
};

TEST_F(BattleViewTest, ASmallBattleRenderedOffscreenShowsEachZombieWhereItStandsAndTheShotsInFlight) {
    std::vector<Soldier*> zombies = {
        SpawnZombie("Zombie_City_Normal1", EnemyType::ZombieNormal1, 0, 11.0f),
        SpawnZombie("Zombie_City_Normal1", EnemyType::ZombieNormal1, 1, 13.0f),
        SpawnZombie("Zombie_City_Fast1", EnemyType::ZombieFast1, 3, 12.0f),
    };
    for (Soldier* z : zombies)
        ASSERT_NE(z, nullptr);
    Soldier* boss = SpawnZombie("Boss_City_1", EnemyType::Boss1, 2, 14.0f, true);
    ASSERT_NE(boss, nullptr);
    // The boss joins the camera's targets before the half second runs, so the camera has those
    // frames to react before the picture.
    controller->AddCameraTarget(&boss->transform(), 1.0f, 3.0f);
    Seconds(0.5f);
    // Shells on their way to the first zombie: still in the air when the picture is taken.
    gun->Fire(zombies[0]->damageable, 1, CANNON_SHELL);
    Frames(5);

    auto renderer = SdlRenderer::Create();
    ASSERT_NE(renderer, nullptr);
    Picture shot(Screenshot(*renderer, "battle.png"));
    ASSERT_TRUE(shot.Loaded()) << IMG_GetError();
    // Pixel's factor of one half holds only for this width.
    ASSERT_EQ(shot.Width(), 540);

    // Not blank: the ground covers the view.
    EXPECT_GT(shot.CountOther(BACKGROUND), shot.Width() * shot.Height() / 2);

    WorldProjection p;
    // Taken without another frame in between, so the projection and the positions below are those
    // of the picture.
    ASSERT_TRUE(WorldView::MainProjection(renderer->CanvasSize(), p));
    struct Expected {
        const char* what;
        Soldier* who;
        Color color;
    } expected[] = {{"normal", zombies[0], NORMAL_ZOMBIE},
                    {"second normal", zombies[1], NORMAL_ZOMBIE},
                    {"fast", zombies[2], FAST_ZOMBIE},
                    {"boss", boss, BOSS}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        auto [x, y] = Pixel(p, e.who->transform().position());
        // CountNear would quietly count nothing for a point outside the picture; this tells an
        // off-screen zombie from a wrongly coloured one.
        ASSERT_TRUE(x >= 0 && x < shot.Width() && y >= 0 && y < shot.Height()) << x << "," << y;
        // Most of the body's disc, less its facing arrow, in its own colour.
        const float bodyPixels = 0.4f * e.who->transform().lossyScale().x * p.scale * 0.5f;
        // A square of half-size 0.7 times the radius just fits inside the disc, its corners being
        // at about 0.99 of the radius. With a radius of 20 pixels, r is 14, the square has 29 x 29
        // = 841 pixels and more than 210 must match; the rest is left for the arrow and other
        // things drawn on top.
        const int r = std::max(2, static_cast<int>(bodyPixels * 0.7f));
        EXPECT_GT(shot.CountNear(x, y, r, e.color), (2 * r + 1) * (2 * r + 1) / 4);
    }
    // And nowhere else: no zombie colour on the ground by the train.
    auto [tx, ty] = Pixel(p, train->transform().position());
    EXPECT_EQ(shot.CountNear(tx, ty, 6, NORMAL_ZOMBIE), 0);

    std::vector<Projectile3D*> shells = SceneManager::FindObjectsOfType<Projectile3D>();
    ASSERT_FALSE(shells.empty());
    auto [sx, sy] = Pixel(p, shells.front()->transform().position());
    // More than 4 of the 49 pixels are enough, since a shell is small.
    EXPECT_GT(shot.CountNear(sx, sy, 3, SHELL), 4);
}

TEST_F(BattleViewTest, CoveringTheBattleLeavesOnlyTheBackgroundAndAHurtBossShowsItsBar) {
    Soldier* boss = SpawnZombie("Boss_City_1", EnemyType::Boss1, 0, 12.0f, true);
    ASSERT_NE(boss, nullptr);
    Frames(3);
    // Half the health puts the edge of the filler at the middle of the bar, well away from both
    // points sampled below.
    boss->damageable->TakeDamage(boss->info.Hp.Value / 2, gun);
    Seconds(0.5f);  // the bar's width tween

    auto renderer = SdlRenderer::Create();
    ASSERT_NE(renderer, nullptr);
    WorldProjection p;
    ASSERT_TRUE(WorldView::MainProjection(renderer->CanvasSize(), p));
    auto* bossZombie = dynamic_cast<BossZombie*>(boss);
    ASSERT_NE(bossZombie, nullptr);
    Picture shot(Screenshot(*renderer, "boss.png"));
    ASSERT_TRUE(shot.Loaded());
    // The bar over the boss: the left half in the filler's colour, the right half dark.
    const Vector2 bar = p.ToCanvas(bossZombie->hpBar->transform().position());
    // Half the bar's width in canvas units. The samples lie a quarter and three quarters along the
    // bar: one 200 units wide centred on x = 540 is sampled at 490 and 590, which are pixels 245
    // and 295.
    const float halfWidth = bossZombie->hpBar->size.x * p.scale * 0.5f;
    const Color filler = bossZombie->hpBar->filler.color;
    const int y = static_cast<int>(bar.y * 0.5f);
    EXPECT_GT(shot.CountNear(static_cast<int>((bar.x - halfWidth * 0.5f) * 0.5f), y, 1, filler), 0);
    EXPECT_EQ(shot.CountNear(static_cast<int>((bar.x + halfWidth * 0.5f) * 0.5f), y, 1, filler), 0);

    controller->SetCameraRender(false);  // a full-screen panel opens
    Picture covered(Screenshot(*renderer, "covered.png"));
    ASSERT_TRUE(covered.Loaded());
    // Every pixel must be the clear colour, so neither the ground nor the boss's bar may still be
    // drawn.
    EXPECT_EQ(covered.CountOther(BACKGROUND), 0);
}

// The two sprite marks turn into words, while a colour mark vanishes at both ends and leaves the
// text between. A lone minus sign or "<" must survive.
TEST(BattleVisualsTest, WorldTextMarksAreMadePlain) {
    struct Case {
        const char* marked;
        const char* plain;
    } cases[] = {
        {"+ 25 <sprite=1>", "+ 25 G"},
        {"+ 3 <sprite=2>", "+ 3 XP"},
        {"<color=red>-120</color>", "-120"},
        {"-1.2K", "-1.2K"},
        {"a < b", "a < b"},  // an unclosed mark is text
    };
    for (const Case& c : cases)
        EXPECT_EQ(battle_visuals::PlainText(c.marked), c.plain) << c.marked;
}

}  // namespace
}  // namespace rh
