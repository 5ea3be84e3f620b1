#pragma once
// The station tab's page: a picture of the station's world (what the station camera draws into its render
// texture), the rooms' labels over their buildings, and the tutorial's mask rectangles.
//
//   Canvas/StationPage/StationRenderImg                     the picture; a tap on it goes into the station
//   Canvas/StationPage/<Room>Button                         a room's labels (title, figure, lock, dot, refill)
//   Canvas/StationPage/TutImgParent/<Room>Mask              a rectangle over a room for the tutorial; a tap on
//                                                           it goes into the station like one on the picture
// (<Room>: ZombieLab, ZombieCapture, TrainCore, ChipSocket)
//
// The picture keeps clear of the banner advertisement: its bottom inset is 180 while banners show and 0
// otherwise, and its texture is made anew at its size whenever that changes.
#include <array>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "shell/AutoOffsetUIForBannerAds.h"
#include "shell/MainBottomTab.h"
#include "station/TrainStationMode.h"

namespace rh {

class BannerAdsChangeEvent;
class RawImage;
class RectTransform;
class TrainStation;

class TrainStationPanel : public MainTabPage {
public:
    // The banner's height, kept clear like every panel that keeps clear of it.
    static constexpr float BANNER_BOTTOM = AutoOffsetUIForBannerAds::BANNER_HEIGHT;

    Ref<RawImage> stationRenderImg;
    Ref<RectTransform> tutImgParent;
    // By TrainStationMode; an entry may be empty.
    std::array<Ref<RectTransform>, 4> tutorialMaskRects;
    // The rooms' labels on the page, by TrainStationMode: they follow their buildings in the picture.
    std::array<Ref<RectTransform>, 4> roomLabels;
    // The world point of the last tap.
    Vector3 worldPoint{};
    Ref<TrainStation> trainStation;

    // A finger down on the picture: into the station's world, to the room button under it.
    void OnPointerDown(const PointerData& eventData);

    // The bottom inset for the banner, the picture's texture at the picture's size, shown in the picture.
    void RefreshStationImage();
    // Each mask rectangle over its room's place in the picture.
    void PlaceTutorialMasks();
    // Each room's labels over its building.
    void PlaceRoomLabels();

    // Where a world point shows on the screen (canvas units, y down) through the picture.
    Vector2 ScreenPointOf(Vector3 world) const;
    // Where a room's building shows on the screen: a tap there goes to the room.
    Vector2 RoomScreenPoint(TrainStationMode mode) const;

    void OnInAnimationStart() override;
    void OnInAnimationFinish() override;
    void OnOutAnimationStart() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnBannerAdsChange(BannerAdsChangeEvent& e);
    Coroutine PlaceMasksAtEndOfFrame();
};

// Passes a finger going down on its interface node to the station page (the picture and the mask rectangles).
class StationTapRelay : public Component, public IPointerHandler {
public:
    Ref<TrainStationPanel> panel;

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerData& eventData) override;
};

}  // namespace rh
