// The train station tab and the chip-socket screens in the running game: the station is seen through the
// page's picture, and a tap on a room's building there opens its feature or reads its lock; the hub unlocks boards for
// diamonds; a piece dragged onto the board adds its bonus and dragged onto the take-off area gives it back; compose and
// summon show their new pieces.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "battle/BattleEvents.h"
#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/Localization.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"
#include "engine/render/WorldVisual.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "framework/events/EventManager.h"
#include "framework/ui/IconDropdown.h"
#include "framework/ui/LoadingUI.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/ShopEvents.h"
#include "minigames/ZombieCaptureProfile.h"
#include "progression/BonusStatCalculator.h"
#include "progression/SummonResultPanel.h"
#include "shell/AdRequests.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"
#include "station/ChipSocketManager.h"
#include "station/chips/ChipSocketData.h"
#include "station/chips/ChipSocketProfile.h"
#include "station/chips/ChipSocketScreens.h"
#include "station/cores/TrainCoreInStationPanel.h"
#include "station/hub/StationHooks.h"
#include "station/hub/StationScene.h"
#include "station/hub/TrainStation.h"
#include "station/hub/TrainStationPanel.h"
#include "station/lab/ZombieLabPanel.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"

namespace rh {
namespace {

const std::string STATION = "Canvas/StationPage/";
const std::string HUB = "Canvas/ChipSocketGeneralPanel/";
const std::string SCREEN = "Canvas/ChipSocketPanel/";
const std::string CARDS = SCREEN + "Inventory/Page/";
const std::string BOARD = SCREEN + "Socketing/Socket0/";

class StationFlowTest : public GameplayFlowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BootToHeldLevel(36000));
        config = GameManager::Data<GameConfig>();
        sockets = ServiceManager::Instance()->SocketManager.get();
        chips = GameManager::Profile<ChipSocketProfile>();
        ASSERT_TRUE(player && config && sockets && chips && sockets->BoardCount() >= 2);
        ScreenHooks::showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
        EventManager::Instance().AddListener<BoardChangedEvent>(this, [this](BoardChangedEvent& e) {
            ++boardChanges;
            lastBoard = e.boardId;
        });
    }
    void TearDown() override {
        EventManager::Instance().RemoveAllListeners(this);
        driver.Quit();
        ScreenHooks::Reset();
        AdRequests::Reset();
        StationHooks::Reset();
        Time::SetTimeScale(1.0f);
    }

    void OpenStation(int stage) {
        player->currentGameStage = stage;
        NextLevelEvent next;  // the tabs and rooms look at the stage again
        EventManager::Instance().Raise(next);
        ASSERT_TRUE(PressAndSettle("Canvas/BottomPanel/Tabs/TabModes"));
        ASSERT_TRUE(driver.IsShown("Canvas/StationPage"));
    }
    TrainStationPanel* Panel() const { return driver.FindPanel<TrainStationPanel>(); }
    TrainStation* Station() const {
        const TrainStationPanel* panel = Panel();
        return panel ? panel->trainStation.Get() : nullptr;
    }
    StationRoom* Room(TrainStationMode mode) const { return Station()->GetRoom(mode); }
    // A finger on a world point of the station where the page's picture shows it, and the panels settle.
    void TapStationAt(Vector3 world, double settle = 0.5) {
        driver.Tap(Panel()->ScreenPointOf(world));
        driver.AdvanceSeconds(settle);
    }
    // A finger on a room's building in the picture.
    void TapRoom(TrainStationMode mode, double settle = 0.5) {
        driver.Tap(Panel()->RoomScreenPoint(mode));
        driver.AdvanceSeconds(settle);
    }
    void OpenSocketing() {
        OpenStation(config->stageUnlockChipSocket);
        TapRoom(TrainStationMode::ChipSocket);
        ASSERT_TRUE(driver.IsShown("Canvas/ChipSocketGeneralPanel"));
        ASSERT_TRUE(PressAndSettle(HUB + "SocketingButton"));
        ASSERT_TRUE(driver.IsShown("Canvas/ChipSocketPanel"));
    }
    // A piece of known cells added to the collection.
    std::shared_ptr<ChipPieceInfo> AddPiece(ItemTier rarity,
                                            std::initializer_list<std::pair<Vector2Int, ChipType>> cells) {
        auto piece = std::make_shared<ChipPieceInfo>();
        piece->id = chips->GetPieceId();
        piece->rarity = rarity;
        piece->chips = MakeChipGrid({3, 3});
        for (const auto& [c, chip] : cells)
            piece->chips[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)] = chip;
        chips->AddPiece(piece);
        return piece;
    }
    // The text with its colour mark-up.
    std::string MarkedText(const std::string& path) const {
        GameObject* node = driver.FindNode(path);
        Text* text = node ? node->GetComponentInChildren<Text>(true) : nullptr;
        return text ? text->text() : std::string{};
    }
    Vector2 Centre(const std::string& path) const {
        GameObject* node = driver.FindNode(path);
        return node ? node->GetComponent<RectTransform>()->CanvasCenter() : Vector2{};
    }
    // Drags so that the floating piece (held above the finger) ends over `target`.
    void DragPieceTo(Vector2 from, Vector2 target) {
        auto* socketing = driver.FindPanel<ChipSocketingPanel>();
        driver.Drag(from, target + Vector2{0, socketing->previewOffsetY}, 8);
        driver.AdvanceFrames(2);
    }
    BigInteger ChipBonus(BonusStatsType stat) const {
        return ServiceManager::Instance()->BonusStatCalculator->GetBonusValue(BonusFeatureType::ChipSocket, stat);
    }

    const GameConfig* config = nullptr;
    ChipSocketManager* sockets = nullptr;
    ChipSocketProfile* chips = nullptr;
    std::vector<std::string> tooltips;
    int boardChanges = 0;
    int lastBoard = -1;
};

TEST_F(StationFlowTest, ATapOnARoomInThePictureOpensItsFeatureOrReadsItsLock) {
    EXPECT_EQ(driver.ReadText("Canvas/BottomPanel/Tabs/TabModes/Label"), "Station");
    const int labStage = StationUnlockStage(TrainStationMode::ZombieLab);
    const int chipStage = StationUnlockStage(TrainStationMode::ChipSocket);
    ASSERT_LT(labStage, chipStage);
    ASSERT_LT(chipStage, 100);
    player->AddZombieDNA(BigInteger(1234));
    OpenStation(labStage);
    // Below its stage a room reads its lock, hides its play button, and a tap on it opens nothing but says why.
    const std::string lockText = Localization::Get("Text_UnlockAtStage") + " " + std::to_string(chipStage);
    EXPECT_TRUE(driver.IsShown(STATION + "ChipSocketButton/Lock"));
    EXPECT_EQ(driver.ReadText(STATION + "ChipSocketButton/Lock/LockText"), lockText);
    EXPECT_FALSE(Room(TrainStationMode::ChipSocket)->buttonPlay->activeSelf());
    TapRoom(TrainStationMode::ChipSocket);
    EXPECT_FALSE(driver.IsShown("Canvas/ChipSocketGeneralPanel"));
    ASSERT_FALSE(tooltips.empty());
    EXPECT_EQ(tooltips.back(), lockText);
    EXPECT_EQ(StationLockText(100), Localization::Get("Text_ComingSoon"));

    // An open lab room shows the DNA and opens the lab; the tap landed on the lab's building in the world.
    EXPECT_FALSE(driver.IsShown(STATION + "ZombieLabButton/Lock"));
    EXPECT_TRUE(Room(TrainStationMode::ZombieLab)->buttonPlay->activeSelf());
    EXPECT_EQ(driver.ReadText(STATION + "ZombieLabButton/ResourceNode"),
              NumberConverter::ToStringN0(player->currentZombieDNA, NumberLengthType::Short));
    TapRoom(TrainStationMode::ZombieLab);
    EXPECT_TRUE(driver.IsShown("Canvas/ZombieLabPanel"));
    const Vector3 lab = Station()->GetModeRoomTransform(TrainStationMode::ZombieLab)->position();
    EXPECT_LT(Vector3::Distance(Panel()->worldPoint, lab), 0.05f);
    // The room's labels take no touches: a finger on them reaches the picture.
    Vector2 at;
    std::string why;
    EXPECT_FALSE(Ui::FindPressPoint(STATION + "ZombieLabButton", at, why));
}

// The open station tab shows the station's own world in its picture: the station camera draws into the
// picture's texture (not onto the screen, where the battle's camera has stopped), the rooms' labels and the
// tutorial's rectangles lie over their buildings, the train drives in, stops and drives out, and the lights
// blink; leaving the tab gives the screen back to the battle's camera.
TEST_F(StationFlowTest, TheStationIsSeenThroughThePicturesTextureDrawnByItsOwnCamera) {
    TrainStation* station = Station();
    ASSERT_NE(station, nullptr);
    Camera* battleCamera = CameraController::Instance()->mainCamera.Get();
    EXPECT_FALSE(station->isShown());
    EXPECT_EQ(Camera::Main(), battleCamera);
    OpenStation(config->stageUnlockChipSocket);
    ASSERT_TRUE(station->isShown());
    EXPECT_FALSE(battleCamera->enabled());
    EXPECT_EQ(Camera::Main(), nullptr) << "the station camera draws into the picture, never onto the screen";

    // The picture fills the page above the banner; its texture is the camera's target, at the picture's size.
    TrainStationPanel* panel = Panel();
    RawImage* picture = panel->stationRenderImg.Get();
    ASSERT_TRUE(picture && picture->texture);
    EXPECT_EQ(station->GetCamera()->targetTexture, picture->texture);
    const RectTransform* rect = picture->rectTransform();
    EXPECT_EQ(rect->offsetMin().y, config->showBannerAds ? TrainStationPanel::BANNER_BOTTOM : 0.0f);
    EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
    EXPECT_EQ(picture->texture->width(), static_cast<int>(rect->Width()));
    EXPECT_EQ(picture->texture->height(), static_cast<int>(rect->Height()));
    EXPECT_EQ(picture->texture->depth(), 24);
    // What a frame shows of it: the camera draws into the texture, the picture shows it in its rectangle.
    NullRenderer frame;
    frame.BeginFrame(Color::black());
    WorldView::DrawTargets(frame);
    Ui::Draw(frame);
    frame.EndFrame();
    ASSERT_EQ(frame.TexturesDrawnInto().size(), 1u);
    EXPECT_EQ(frame.TexturesDrawnInto()[0].texture, picture->texture.get());
    ASSERT_EQ(frame.TexturesShown().size(), 1u);
    EXPECT_EQ(frame.TexturesShown()[0].rect, rect->CanvasRect());
    EXPECT_EQ(frame.TexturesShown()[0].height, picture->texture->height());

    const std::pair<TrainStationMode, const char*> rooms[] = {{TrainStationMode::ZombieLab, "ZombieLab"},
                                                              {TrainStationMode::ZombieCapture, "ZombieCapture"},
                                                              {TrainStationMode::Core, "TrainCore"},
                                                              {TrainStationMode::ChipSocket, "ChipSocket"}};
    for (const auto& [mode, name] : rooms) {
        SCOPED_TRACE(name);
        const Vector2 at = panel->RoomScreenPoint(mode);
        EXPECT_TRUE(rect->CanvasRect().Contains(at));
        for (const std::string& node : {STATION + name + "Button", STATION + "TutImgParent/" + name + "Mask"}) {
            const Vector2 centre = Centre(node);
            EXPECT_NEAR(centre.x, at.x, 0.5f) << node;
            EXPECT_NEAR(centre.y, at.y, 0.5f) << node;
        }
    }

    // The train reaches the middle within a drive, waits there, then leaves for the end.
    ASSERT_TRUE(station->IsTrainRunning());
    auto near = [&](Vector3 p) { return Vector3::Distance(station->train->position(), p) < 0.01f; };
    ASSERT_TRUE(driver.AdvanceUntil([&] { return near(station->middlePos); }, station->moveTime + 0.1));
    driver.AdvanceSeconds(station->waitTime * 0.9);
    EXPECT_TRUE(near(station->middlePos));
    ASSERT_TRUE(
        driver.AdvanceUntil([&] { return near(station->endPos); }, station->waitTime * 0.1 + station->moveTime + 0.1));
    // Every light is red or yellow.
    ASSERT_FALSE(station->spots.empty());
    for (const Ref<ShapeVisual>& spot : station->spots)
        EXPECT_TRUE(spot->color == TrainStation::RED_SPOT || spot->color == TrainStation::YELLOW_SPOT);

    // Back on the battle tab the battle's camera draws again and the station stands still.
    ASSERT_TRUE(PressAndSettle("Canvas/BottomPanel/Tabs/TabHome"));
    EXPECT_FALSE(station->isShown());
    EXPECT_FALSE(station->IsTrainRunning());
    EXPECT_EQ(Camera::Main(), battleCamera);
}

Coroutine WaitSeconds(float seconds) {
    co_await WaitForSeconds{seconds};
}

TEST_F(StationFlowTest, ATapReachesTheRoomsOnlyWhileTheStationShowsAndNoLoadingCoverIsUp) {
    int cores = 0;
    StationHooks::showTrainCores = [&] { ++cores; };
    OpenStation(config->stageUnlockExpedition);
    TrainStationPanel* panel = Panel();
    TrainStation* station = Station();
    // Between the rooms (over the track) a tap finds no room; its world point is kept all the same.
    TapStationAt(station->middlePos + Vector3{0, 0, 0.1f});
    EXPECT_EQ(cores, 0);
    EXPECT_LT(Vector3::Distance(panel->worldPoint, station->middlePos + Vector3{0, 0, 0.1f}), 0.05f);
    TapRoom(TrainStationMode::Core);
    EXPECT_EQ(cores, 1);

    // While the loading cover is up a finger down on the picture goes nowhere.
    const Vector2 core = panel->RoomScreenPoint(TrainStationMode::Core);
    const PointerData down{0, core, core, {}, nullptr};
    LoadingUI* loading = ui->GetPanel<LoadingUI>();
    ASSERT_NE(loading, nullptr);
    loading->StartCoroutine(loading->CoLoading(WaitSeconds(1.0f)));
    ASSERT_TRUE(driver.AdvanceUntil([loading] { return loading->IsLoading(); }, 1.0));
    panel->OnPointerDown(down);
    EXPECT_EQ(cores, 1);
    ASSERT_TRUE(driver.AdvanceUntil([loading] { return !loading->IsLoading(); }, 6.0));
    panel->OnPointerDown(down);
    EXPECT_EQ(cores, 2);

    // With the page closed the station camera is off, and nothing goes through either.
    ASSERT_TRUE(PressAndSettle("Canvas/BottomPanel/Tabs/TabHome"));
    panel->OnPointerDown(down);
    EXPECT_EQ(cores, 2);
}

TEST_F(StationFlowTest, TheCoreRoomOpensTheCoreScreenAndTheCaptureRoomEntersZombieCapture) {
    OpenStation(
        std::max({config->stageUnlockExpedition, config->stageUnlockZombieCapture, config->stageUnlockTrainCore}));
    TapRoom(TrainStationMode::Core);
    EXPECT_TRUE(driver.IsShown("Canvas/TrainCoreInStationPanel"));
    driver.FindPanel<TrainCoreInStationPanel>()->Hide();
    driver.AdvanceSeconds(0.5);

    ASSERT_TRUE(StationHooks::zombieCaptureHasKey());
    // The play button on the Zombie Capture room's building.
    TapStationAt(Room(TrainStationMode::ZombieCapture)->buttonPlay->transform().position());
    EXPECT_TRUE(driver.AdvanceUntil([this] { return battle->gameMode == GameMode::ZombieCapture; }, 5.0));
    // The station's page closed with it: the mini-game is drawn through the battle's camera.
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(Camera::Main(), CameraController::Instance()->mainCamera.Get());
}

TEST_F(StationFlowTest, RoomsWithoutAScreenHereGoThroughTheirHooksAndZombieCaptureNeedsEnergy) {
    int captures = 0, offers = 0, cores = 0;
    StationHooks::enterZombieCapture = [&] { ++captures; };
    StationHooks::showZombieCaptureEnergyOffer = [&] { ++offers; };
    StationHooks::showTrainCores = [&] { ++cores; };
    bool hasKey = false;
    StationHooks::zombieCaptureHasKey = [&] { return hasKey; };
    OpenStation(std::max(config->stageUnlockExpedition, config->stageUnlockZombieCapture));

    TapRoom(TrainStationMode::ZombieCapture);
    EXPECT_EQ(captures, 0) << "no energy: nothing starts";
    StationRoom* room = Room(TrainStationMode::ZombieCapture);
    hasKey = true;
    TapRoom(TrainStationMode::ZombieCapture);
    EXPECT_EQ(captures, 1);
    battle->state = GameState::GameOver;
    TapRoom(TrainStationMode::ZombieCapture);
    EXPECT_EQ(captures, 1) << "only from a running normal battle";
    battle->state = GameState::Battle;

    TapRoom(TrainStationMode::Core);
    EXPECT_EQ(cores, 1);
    // The Zombie Capture room with no energy: the advertisement button in place of play, no dot; a tap on the
    // button offers energy, one on the building flashes the figure.
    hasKey = false;
    auto* capture = GameManager::Profile<ZombieCaptureProfile>();
    capture->currentEnergy = 0;
    room->PopulateUI();
    EXPECT_EQ(driver.ReadText(STATION + "ZombieCaptureButton/ResourceNode"),
              "0/" + std::to_string(capture->MaxEnergy()));
    EXPECT_TRUE(room->buttonAds->activeSelf());
    EXPECT_FALSE(room->buttonPlay->activeSelf());
    EXPECT_FALSE(driver.IsShown(STATION + "ZombieCaptureButton/Noti"));
    TapStationAt(room->buttonAds->transform().position());
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(captures, 1) << "the advertisement button enters nothing";
    EXPECT_FALSE(room->IsFlashing());
    driver.Tap(Panel()->RoomScreenPoint(TrainStationMode::ZombieCapture));
    EXPECT_TRUE(room->IsFlashing());
    EXPECT_EQ(offers, 1);
    driver.AdvanceSeconds(1.0);
    EXPECT_FALSE(room->IsFlashing());
    // The lab room has no advertisement button: nothing there offers anything.
    Room(TrainStationMode::ZombieLab)->OnEnterAdsClick();
    EXPECT_EQ(offers, 1);
}

// A banner that comes or goes moves the picture's bottom edge and makes its texture anew at the new size; the
// texture it replaces is freed, and the station, open meanwhile, goes on drawing into the new one.
TEST_F(StationFlowTest, ABannerChangeRebuildsThePictureAtItsNewSizeAndFreesTheOldOne) {
    OpenStation(config->stageUnlockChipSocket);
    TrainStationPanel* panel = Panel();
    TrainStation* station = Station();
    RawImage* picture = panel->stationRenderImg.Get();
    const RectTransform* rect = picture->rectTransform();
    // The configuration record as the shop's no-advertising purchase leaves it, then as it was.
    GameConfig* banners = GameManager::Data<GameConfig>();
    BannerAdsChangeEvent banner;
    banners->showBannerAds = true;
    banner.Trigger();
    EXPECT_EQ(rect->offsetMin().y, 180.0f);
    EXPECT_EQ(panel->tutImgParent->offsetMin().y, 180.0f);
    const int withBanner = picture->texture->height();
    const int live = RenderTexture::LiveCount();
    const std::weak_ptr<RenderTexture> old = picture->texture;

    banners->showBannerAds = false;
    banner.Trigger();
    EXPECT_EQ(rect->offsetMin().y, 0.0f);
    EXPECT_EQ(panel->tutImgParent->offsetMin().y, 0.0f);
    EXPECT_EQ(picture->texture->height(), withBanner + 180);
    EXPECT_EQ(picture->texture->width(), static_cast<int>(rect->Width()));
    EXPECT_EQ(station->GetCamera()->targetTexture, picture->texture);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(RenderTexture::LiveCount(), live) << "one picture at a time";
    EXPECT_TRUE(station->isShown()) << "the open page keeps its station drawing";
    EXPECT_TRUE(station->IsTrainRunning());

    // The labels follow their rooms at once; the tutorial's rectangles when the page opens again.
    const Vector2 lab = panel->RoomScreenPoint(TrainStationMode::ZombieLab);
    EXPECT_NEAR(Centre(STATION + "ZombieLabButton").y, lab.y, 0.5f);
    ASSERT_TRUE(PressAndSettle("Canvas/BottomPanel/Tabs/TabHome"));
    ASSERT_TRUE(PressAndSettle("Canvas/BottomPanel/Tabs/TabModes"));
    EXPECT_NEAR(Centre(STATION + "TutImgParent/ZombieLabMask").y, lab.y, 0.5f);
    // A tap on the lab room after the change still finds it.
    TapRoom(TrainStationMode::ZombieLab);
    EXPECT_TRUE(driver.IsShown("Canvas/ZombieLabPanel"));

    // Sizes are truncated to pixels; one that is no number of pixels is reported and gives a usable texture.
    LogCapture log;
    station->SetInfo(333.9f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(station->renderTexture->width(), 333);
    EXPECT_EQ(station->renderTexture->height(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "height of 0 pixels is not usable"));
    EXPECT_EQ(station->GetCamera()->targetTexture, station->renderTexture);
    EXPECT_FALSE(station->isShown()) << "a new picture starts with the camera off";
}

TEST_F(StationFlowTest, AHubBoardIsBoughtWithDiamondsAndAPlacedPieceAddsItsBonusUntilTakenOff) {
    SocketBoardRuntimeInfo* second = sockets->GetBoardInfo(1);
    ASSERT_FALSE(second->info->isUnlock);
    const int price = second->info->unlockData.Quantity;
    ASSERT_GT(price, 0);
    player->currentGameStage = config->stageUnlockChipSocket;
    OpenStation(config->stageUnlockChipSocket);
    TapRoom(TrainStationMode::ChipSocket);
    ASSERT_TRUE(driver.IsShown("Canvas/ChipSocketGeneralPanel"));
    // With no full board the totals list Attack and GoldBonus at 0, in grey.
    EXPECT_EQ(MarkedText(HUB + "Totals/Bonus0"), "Total Attack <color=grey>+0%</color>");
    EXPECT_EQ(MarkedText(HUB + "Totals/Bonus1"), "Total GoldBonus <color=grey>+0%</color>");
    EXPECT_TRUE(sockets->allBoardFullBonusDict.empty()) << "the defaults stay in the widget";

    // Too few diamonds: the price is red and nothing is bought.
    player->currentDiamond = BigInteger(price - 1);
    player->diamondChangedEvent.Trigger();
    driver.AdvanceFrames(1);
    auto* card = driver.FindNode(HUB + "Boards/Board1")->GetComponent<PreviewSocketBoard>();
    EXPECT_EQ(driver.ReadText(HUB + "Boards/Board1/Price/PriceText"), std::to_string(price));
    EXPECT_EQ(card->priceTxt->color.g, 0.0f);
    ASSERT_TRUE(PressAndSettle(HUB + "Boards/Board1"));
    EXPECT_FALSE(second->info->isUnlock);
    player->AddDiamond(BigInteger(1));
    driver.AdvanceFrames(1);
    EXPECT_EQ(card->priceTxt->color.g, 1.0f) << "white once affordable";
    ASSERT_TRUE(PressAndSettle(HUB + "Boards/Board1"));
    EXPECT_TRUE(second->info->isUnlock);
    EXPECT_TRUE(player->currentDiamond.IsZero());
    EXPECT_EQ(driver.FindPanel<ChipSocketGeneralPanel>()->selectedBoardIndex, 1) << "bought and chosen at once";
    EXPECT_EQ(analytics->EventsNamed("unlock_socket_board").size(), 1u);

    // Drag a two-chip red piece onto the middle of the new board.
    auto piece = AddPiece(ItemTier::Common, {{{1, 1}, ChipType::Red}, {{2, 1}, ChipType::Red}});
    const BigInteger attackBefore = ChipBonus(BonusStatsType::Attack);
    ASSERT_TRUE(PressAndSettle(HUB + "SocketingButton"));
    ASSERT_TRUE(driver.IsShown("Canvas/ChipSocketPanel"));
    ASSERT_TRUE(driver.IsShown(CARDS + "Chip0"));
    DragPieceTo(Centre(CARDS + "Chip0"), Centre(BOARD + "Tile2_2"));
    ASSERT_TRUE(piece->isEquipped);
    EXPECT_EQ(second->Tile({2, 2}).pieceId, piece->id);
    EXPECT_EQ(second->Tile({3, 2}).pieceId, piece->id);
    EXPECT_EQ(second->ChipCount(ChipType::Red), 2);
    EXPECT_GT(ChipBonus(BonusStatsType::Attack), attackBefore) << "the calculator hears the board change";
    EXPECT_EQ(boardChanges, 1);
    EXPECT_EQ(lastBoard, 1);
    EXPECT_TRUE(driver.IsShown(CARDS + "Chip0/Used"));
    EXPECT_NE(driver.FindNode(BOARD + "Connectors/ConnectorTurned"), nullptr) << "the two cells side by side";

    // A placed piece cannot be dragged again from the collection.
    DragPieceTo(Centre(CARDS + "Chip0"), Centre(BOARD + "Tile0_0"));
    EXPECT_EQ(second->info->pieces.size(), 1u);

    // Lifted, the piece is off the board; dropped where it does not fit (half off the board), it goes back.
    const float lift = driver.FindPanel<ChipSocketingPanel>()->previewOffsetY;
    const Vector2 offBoard = Centre(BOARD + "Tile4_0") + Vector2{300, lift};
    driver.TouchDown(Centre(BOARD + "Tile2_2"));
    driver.TouchMove(Centre(BOARD + "Tile2_2") + Vector2{40, 0});
    driver.TouchMove(offBoard);
    EXPECT_EQ(second->Tile({2, 2}).pieceId, -1) << "lifted";
    EXPECT_TRUE(driver.IsShown(SCREEN + "TakeOffArea"));
    driver.TouchUp(offBoard);
    driver.AdvanceFrames(2);
    EXPECT_EQ(second->Tile({2, 2}).pieceId, piece->id);
    EXPECT_EQ(second->info->pieces.size(), 1u);
    EXPECT_FALSE(driver.IsShown(SCREEN + "TakeOffArea"));
    // Moved within the board.
    DragPieceTo(Centre(BOARD + "Tile2_2"), Centre(BOARD + "Tile1_0"));
    EXPECT_EQ(second->Tile({1, 0}).pieceId, piece->id);
    EXPECT_EQ(second->Tile({2, 2}).pieceId, -1);
    // Dropped on the take-off area, it is free and its bonus is gone.
    DragPieceTo(Centre(BOARD + "Tile1_0"), Centre(CARDS + "Chip3"));
    EXPECT_FALSE(piece->isEquipped);
    EXPECT_TRUE(second->info->pieces.empty());
    EXPECT_EQ(second->ChipCount(ChipType::Red), 0);
    EXPECT_EQ(ChipBonus(BonusStatsType::Attack), attackBefore);
    EXPECT_FALSE(driver.IsShown(CARDS + "Chip0/Used"));
}

TEST_F(StationFlowTest, TheChosenBoardIsUpgradedForDiamondsUpToItsLastLevel) {
    const ChipSocketData* data = GameManager::Data<ChipSocketData>();
    SocketBoardRuntimeInfo* first = sockets->GetBoardInfo(0);
    ASSERT_TRUE(first->info->isUnlock);
    ASSERT_EQ(first->info->level, 1);
    const int cost = data->GetBoardData(2)->upgradeCost;
    player->currentDiamond = BigInteger(cost - 1);
    OpenStation(config->stageUnlockChipSocket);
    TapRoom(TrainStationMode::ChipSocket);
    EXPECT_FALSE(driver.IsShown(HUB + "UpgradeButton/Noti")) << "the next level is not affordable";
    player->AddDiamond(BigInteger(1));
    driver.AdvanceFrames(1);
    EXPECT_TRUE(driver.IsShown(HUB + "UpgradeButton/Noti"));

    ASSERT_TRUE(PressAndSettle(HUB + "UpgradeButton"));
    ASSERT_TRUE(driver.IsShown("Canvas/SocketBoardUpgradePanel"));
    EXPECT_EQ(driver.ReadText("Canvas/SocketBoardUpgradePanel/Window/Title"), "Board 1");
    EXPECT_EQ(driver.ReadText("Canvas/SocketBoardUpgradePanel/Window/UpgradeButton/Price"), std::to_string(cost));
    ASSERT_TRUE(PressAndSettle("Canvas/SocketBoardUpgradePanel/Window/UpgradeButton"));
    EXPECT_EQ(first->info->level, 2);
    EXPECT_TRUE(player->currentDiamond.IsZero());
    EXPECT_FALSE(driver.IsShown("Canvas/SocketBoardUpgradePanel"));
    EXPECT_EQ(analytics->EventsNamed("upgrade_socket_board").size(), 1u);
    EXPECT_FALSE(driver.IsShown(HUB + "UpgradeButton/Noti"));

    // At the last level: the tooltip, no pop-up and never the dot.
    first->info->level = data->GetBoardMaxLevel();
    player->AddDiamond(BigInteger(1000000));
    driver.AdvanceFrames(1);
    EXPECT_FALSE(driver.IsShown(HUB + "UpgradeButton/Noti"));
    ASSERT_TRUE(PressAndSettle(HUB + "UpgradeButton"));
    EXPECT_FALSE(driver.IsShown("Canvas/SocketBoardUpgradePanel"));
    ASSERT_FALSE(tooltips.empty());
    EXPECT_EQ(tooltips.back(), "Board is max level");
}

TEST_F(StationFlowTest, TheHubsBoardIsReadOnly) {
    auto piece = AddPiece(ItemTier::Common, {{{1, 1}, ChipType::Red}});
    SocketBoardRuntimeInfo* first = sockets->GetBoardInfo(0);
    ASSERT_TRUE(first->info->isUnlock);
    sockets->PlacePiece(*first, piece, {2, 2});
    sockets->UpdateAllBonuses();
    OpenSocketing();
    ASSERT_TRUE(PressAndSettle(SCREEN + "BackButton"));
    ASSERT_TRUE(driver.IsShown("Canvas/ChipSocketGeneralPanel"));
    DragPieceTo(Centre(HUB + "Board/Tile2_2"), Centre(HUB + "UpgradeButton"));
    EXPECT_TRUE(piece->isEquipped) << "the hub's board is read-only";
    EXPECT_EQ(boardChanges, 0);
}

TEST_F(StationFlowTest, TheCollectionSlidesToItsNextPageAndIgnoresPressesWhileItSlides) {
    for (int i = 0; i < 9; ++i)
        AddPiece(ItemTier::Common, {{{1, 1}, ChipType::Red}});
    OpenSocketing();
    const std::string inventory = SCREEN + "Inventory/";
    auto* collection = driver.FindPanel<ChipPieceCollectionUI>();
    EXPECT_EQ(driver.ReadText(inventory + "PageText"), "1/2");
    EXPECT_FALSE(collection->prevBtn->interactable());
    EXPECT_TRUE(driver.IsShown(CARDS + "Chip7"));
    const Vector2 origin = collection->pageOriginPos;

    ASSERT_TRUE(driver.Press(inventory + "NextButton"));
    driver.AdvanceFrames(2);
    ASSERT_TRUE(collection->isPageChanging);
    EXPECT_EQ(driver.ReadText(inventory + "PageText"), "2/2");
    // Both pages are on the way: the old one leaving to the left, the new one coming from the right.
    EXPECT_TRUE(driver.IsShown(inventory + "SparePage"));
    EXPECT_GT(driver.FindNode(CARDS)->GetComponent<RectTransform>()->anchoredPosition.x, origin.x);
    ASSERT_TRUE(driver.Press(inventory + "PrevButton"));  // while it slides: nothing
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(collection->isPageChanging);
    EXPECT_EQ(collection->currentPageIndex, 1);
    EXPECT_EQ(driver.ReadText(inventory + "PageText"), "2/2");
    EXPECT_FALSE(driver.IsShown(inventory + "SparePage"));
    EXPECT_EQ(driver.FindNode(CARDS)->GetComponent<RectTransform>()->anchoredPosition.x, origin.x);
    EXPECT_TRUE(driver.IsShown(CARDS + "Chip0"));
    EXPECT_FALSE(driver.IsShown(CARDS + "Chip1")) << "one piece more than a page";
    EXPECT_FALSE(collection->nextBtn->interactable());
    EXPECT_TRUE(collection->prevBtn->interactable());

    ASSERT_TRUE(PressAndSettle(inventory + "PrevButton"));
    EXPECT_EQ(driver.ReadText(inventory + "PageText"), "1/2");
    EXPECT_TRUE(driver.IsShown(CARDS + "Chip7"));
}

TEST_F(StationFlowTest, TheFilterDropdownsListTheirOptionsWithIconsAndAChoiceFiltersTheCollection) {
    for (int i = 0; i < 9; ++i)
        AddPiece(ItemTier::Common, {{{1, 1}, ChipType::Red}});
    OpenSocketing();
    const std::string inventory = SCREEN + "Inventory/";
    const std::string chips = inventory + "ChipFilter/";
    auto* collection = driver.FindPanel<ChipPieceCollectionUI>();
    EXPECT_EQ(driver.ReadText(chips + "Label"), "All");
    EXPECT_FALSE(driver.IsShown(chips + "List"));

    ASSERT_TRUE(PressAndSettle(inventory + "ChipFilter"));
    ASSERT_TRUE(driver.IsShown(chips + "List"));
    const auto icon = [&](const std::string& path) {
        return driver.IsShown(path) ? driver.FindNode(path)->GetComponent<Image>()->sprite : std::string("(none)");
    };
    struct Option {
        const char *name, *sprite;
    };
    const Option colours[] = {{"Red", "dropdown_chip_red"},
                              {"Yellow", "dropdown_chip_yellow"},
                              {"Green", "dropdown_chip_green"},
                              {"Purple", "dropdown_chip_purple"},
                              {"All", "(none)"}};
    for (int i = 0; i < 5; ++i) {
        const std::string row = chips + "List/Option" + std::to_string(i) + "/";
        EXPECT_EQ(driver.ReadText(row + "Label"), colours[i].name);
        EXPECT_EQ(icon(row + "Icon"), colours[i].sprite) << colours[i].name;
    }
    // A tap beside the list closes it and changes nothing.
    driver.Tap(Centre(inventory + "PageText"));
    driver.AdvanceFrames(2);
    EXPECT_FALSE(driver.IsShown(chips + "List"));
    EXPECT_EQ(collection->chipFilterValue, ChipFilter::All);

    ASSERT_TRUE(PressAndSettle(inventory + "ChipFilter"));
    ASSERT_TRUE(PressAndSettle(chips + "List/Option1"));  // Yellow: none
    EXPECT_FALSE(driver.IsShown(chips + "List"));
    EXPECT_EQ(collection->chipFilterValue, ChipFilter::Yellow);
    EXPECT_EQ(driver.ReadText(chips + "Label"), "Yellow");
    EXPECT_EQ(icon(chips + "Icon"), "dropdown_chip_yellow");
    EXPECT_EQ(driver.ReadText(inventory + "PageText"), "0/0");
    EXPECT_FALSE(collection->prevBtn->interactable());
    EXPECT_FALSE(collection->nextBtn->interactable());
    EXPECT_FALSE(driver.IsShown(CARDS + "Chip0"));

    ASSERT_TRUE(PressAndSettle(inventory + "ChipFilter"));
    ASSERT_TRUE(PressAndSettle(chips + "List/Option0"));  // Red: every piece
    EXPECT_EQ(driver.ReadText(inventory + "PageText"), "1/2");

    // The rarities, each with its icon, All last.
    const std::string rarities = inventory + "RarityFilter/";
    ASSERT_TRUE(PressAndSettle(inventory + "RarityFilter"));
    EXPECT_EQ(driver.ReadText(rarities + "List/Option3/Label"), "Epic");
    EXPECT_EQ(icon(rarities + "List/Option3/Icon"), "dropdown_rarity_epic");
    EXPECT_EQ(icon(rarities + "List/Option5/Icon"), "dropdown_rarity_all");
    ASSERT_TRUE(PressAndSettle(rarities + "List/Option3"));
    EXPECT_EQ(collection->rarityFilterValue, RarityFilter::Epic);
    EXPECT_EQ(driver.ReadText(inventory + "PageText"), "0/0");

    // A list left open closes with the screen.
    ASSERT_TRUE(PressAndSettle(inventory + "ChipFilter"));
    driver.FindPanel<ChipSocketGameModePanel>()->OnBackClick();
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.FindNode(chips + "List")->activeSelf());
}

TEST_F(StationFlowTest, ComposeTakesThreePiecesOfOneRarityForOneOfTheNext) {
    auto epic = AddPiece(ItemTier::Epic, {{{1, 1}, ChipType::Green}});
    std::vector<std::shared_ptr<ChipPieceInfo>> commons;
    for (int i = 0; i < 3; ++i)
        commons.push_back(AddPiece(ItemTier::Common, {{{1, 1}, ChipType::Red}}));
    OpenSocketing();
    ASSERT_TRUE(PressAndSettle(SCREEN + "Tabs/TabCompose"));
    auto* collection = driver.FindPanel<ChipPieceCollectionUI>();
    ASSERT_TRUE(PressAndSettle(SCREEN + "Compose/ComposeButton"));
    ASSERT_FALSE(tooltips.empty());
    EXPECT_EQ(tooltips.back(), "Fill All Slots");

    // Leaving the tab empties the slots: no piece stays marked.
    ASSERT_TRUE(PressAndSettle(CARDS + "Chip0"));
    EXPECT_TRUE(epic->isComposeSelected);
    ASSERT_TRUE(PressAndSettle(SCREEN + "Tabs/TabSummonChip"));
    EXPECT_FALSE(epic->isComposeSelected);
    ASSERT_TRUE(PressAndSettle(SCREEN + "Tabs/TabCompose"));
    EXPECT_TRUE(collection->rarityDropdown->IsInteractable());
    collection->SetFilter(RarityFilter::All, ChipFilter::All);

    // Highest rarity first: card 0 is the epic piece, the commons follow. Picking a common narrows the list.
    ASSERT_TRUE(PressAndSettle(CARDS + "Chip1"));
    EXPECT_EQ(collection->rarityFilterValue, RarityFilter::Common);
    EXPECT_EQ(collection->chipFilterValue, ChipFilter::All);
    EXPECT_FALSE(collection->rarityDropdown->IsInteractable()) << "locked while a slot holds a piece";
    EXPECT_EQ(driver.ReadText(SCREEN + "Inventory/PageText"), "1/1");
    // The picked piece can be put back by tapping its slot.
    ASSERT_TRUE(PressAndSettle(SCREEN + "Compose/Slot0"));
    EXPECT_TRUE(collection->rarityDropdown->IsInteractable());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PressAndSettle(CARDS + "Chip" + std::to_string(i)));
    EXPECT_TRUE(driver.IsShown(CARDS + "Chip0/ComposeSelected"));
    ASSERT_TRUE(PressAndSettle(SCREEN + "Compose/ComposeButton"));
    EXPECT_TRUE(driver.IsShown("Canvas/SummonResultPanel"));
    ASSERT_EQ(chips->pieceInfos.size(), 2u);
    EXPECT_NE(chips->GetPieceInfo(epic->id), nullptr);
    const ChipPieceInfo* made =
        chips->pieceInfos[0]->id == epic->id ? chips->pieceInfos[1].get() : chips->pieceInfos[0].get();
    EXPECT_EQ(made->rarity, ItemTier::Uncommon);
    EXPECT_TRUE(collection->IsNewPiece(made->id));
    EXPECT_EQ(collection->rarityFilterValue, RarityFilter::All);
    EXPECT_TRUE(collection->rarityDropdown->IsInteractable());
}

TEST_F(StationFlowTest, SummonsPayWithChipsOrAnAdvertisementAndShowTheirPieces) {
    const ChipSummonData* summon = GameManager::Data<ChipSummonData>();
    ASSERT_NE(summon, nullptr);
    player->currentChip = BigInteger(summon->summonX1Price);
    OpenSocketing();
    ASSERT_TRUE(PressAndSettle(SCREEN + "Tabs/TabSummonChip"));
    EXPECT_EQ(driver.ReadText(SCREEN + "Summon/ChipAmount"), std::to_string(summon->summonX1Price));
    EXPECT_EQ(driver.ReadText(SCREEN + "Summon/SummonAdsCount"),
              std::to_string(summon->summonAdsPerDay) + " / " + std::to_string(summon->summonAdsPerDay));
    EXPECT_TRUE(driver.IsShown(SCREEN + "Summon/SummonX1Button/Noti"));
    EXPECT_FALSE(driver.IsShown(SCREEN + "Summon/SummonX6Button/Noti"));

    ASSERT_TRUE(PressAndSettle(SCREEN + "Summon/SummonX1Button"));
    ASSERT_EQ(chips->pieceInfos.size(), 1u);
    EXPECT_TRUE(player->currentChip.IsZero());
    EXPECT_TRUE(driver.IsShown("Canvas/SummonResultPanel"));
    EXPECT_TRUE(driver.FindPanel<ChipPieceCollectionUI>()->IsNewPiece(chips->pieceInfos[0]->id));
    EXPECT_FALSE(driver.IsShown(SCREEN + "Summon/SummonX1Button/Noti"));
    driver.FindPanel<SummonResultPanel>()->Hide();
    driver.AdvanceSeconds(0.5);

    // Short of chips: nothing is made.
    ASSERT_TRUE(PressAndSettle(SCREEN + "Summon/SummonX6Button"));
    EXPECT_EQ(chips->pieceInfos.size(), 1u);

    ASSERT_TRUE(PressAndSettle(SCREEN + "Summon/SummonAdsButton"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return chips->pieceInfos.size() == 2u; }, 5.0));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(driver.ReadText(SCREEN + "Summon/SummonAdsCount"),
              std::to_string(summon->summonAdsPerDay - 1) + " / " + std::to_string(summon->summonAdsPerDay));
}

}  // namespace
}  // namespace rh
