#pragma once
// The heads-up screen of an Expedition run: the level, a track of wave dots with a progress slider, the
// current wave's kill counter, a banner when a wave or the level is cleared, one item per chosen train head
// with its fuel bar (at least six items; those past the chosen heads show a lock), and the give-up button.
// The Expedition's controller fills it and drives it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "modes/WaveDotState.h"

namespace rh {

class ExpeditionModeController;
class GameObject;
class GridLayoutGroup;
class Image;
class RectTransform;
class Slider;
class Text;
class TrainHeadInfo;
class TrainHeadSingleData;

class ExpeditionInBattleTrainItemUI : public Component {
public:
    Ref<GameObject> selectedGo;
    Ref<Image> outerBg;
    Ref<Image> innerBg;
    Ref<Image> icon;
    Ref<GameObject> lockGo;
    Ref<Text> fuelDurationTxt;
    Ref<Slider> fuelSlider;
    Ref<Image> sliderColor;
    Color sliderStartColor{0.3f, 0.85f, 0.35f, 1};
    Color sliderMiddleColor{0.95f, 0.8f, 0.2f, 1};
    Color sliderEndColor{0.9f, 0.25f, 0.2f, 1};
    Color lockColor{0.35f, 0.35f, 0.4f, 1};
    float maxFuel = 0.0f;

    // A head's item (full fuel), or a locked item for none.
    void SetInfo(const TrainHeadSingleData* trainHeadData);
    // Seconds left (below 0 count as 0): "{0} s" and the bar.
    void SetFuel(float value);
    // The fuel a head starts with at that percent of its fuel.
    void SetFuelPercent(int percent);
    void SetSliderColor(float fuelSliderValue);
    void SetSelected(bool isSelected);

    // The bar's colour at a fill of v: from the end colour (empty) to the middle one (half) to the start
    // colour (full).
    static Color SliderColorAt(float v, Color start, Color middle, Color end);
    // The bar's fill for that many seconds of fuel (0 for a head without fuel).
    static float FuelFill(float seconds, float maxFuel);
};

class WaveDotUI : public Component {
public:
    Ref<Image> dot;
    Ref<Text> waveTxt;
    Ref<RectTransform> rectTrans;
    WaveDotState state = WaveDotState::Next;

    void SetInfo(Vector2 anchorPos, int wave, bool isShowTxt);
    void SetState(WaveDotState newState);
    void SetShowText(bool isShow);

private:
    TweenHandle scaleTween_;
};

class ExpeditionInBattlePanel : public BaseUI {
public:
    static constexpr float SLIDER_DELAY = 0.3f;
    static constexpr float SLIDER_SECONDS = 0.15f;
    static constexpr float BANNER_SMALL_FONT = 30.0f;
    static constexpr float BANNER_BIG_FONT = 100.0f;
    static constexpr float TRAIN_ITEM_LAYOUT_SECONDS = 0.1f;

    Ref<Text> levelTxt;
    Ref<Text> waveCompleteTxt;
    Ref<Text> enemyCountText;
    Ref<RectTransform> trainItemParent;
    // Lays the head items out: switched on for a moment whenever they are filled, off otherwise.
    Ref<GridLayoutGroup> trainItemLayout;
    int trainItemCountMin = 6;
    std::vector<Ref<ExpeditionInBattleTrainItemUI>> trainItemList;
    std::map<int, Ref<ExpeditionInBattleTrainItemUI>> selectTrainItems;
    Ref<RectTransform> dotParent;
    Ref<Slider> waveProgressSlider;
    std::vector<Ref<WaveDotUI>> dots;
    int maxWave = 0;
    int targetKill = 0;
    ExpeditionModeController* controller = nullptr;
    // Stand in for the authored item and dot templates: each makes one more under the given parent.
    std::function<ExpeditionInBattleTrainItemUI*(RectTransform*)> makeTrainItem;
    std::function<WaveDotUI*(RectTransform*)> makeDot;

    ExpeditionInBattlePanel() { dots.reserve(15); }

    // Fills the head items, builds the wave track, writes "Level {0}", moves to wave 0 and shows the panel.
    void SetInfo(int level, int waveCount, int targetEnemyKill, const std::vector<TrainHeadInfo*>& heads);
    void SetTrainInfo(const std::vector<TrainHeadInfo*>& heads);
    void SetUpWaveProgress(int waveCount);
    void SetLevelInfo(int wave, int targetEnemyKill);
    void SetDotWaveState(int wave, WaveDotState dotState);
    void SetEnemyCount(int count);
    void ShowWaveCompleted(bool isLevelCompleted);
    void SelectTrain(int eTrainHeadId, bool isSelect);
    void SetTrainProgress(int eTrainHeadId, int eCurrentTime);
    void ResetTrainProgress(int startFuelPercent);
    // The give-up button: while the run is on, it holds the run and asks whether to give up.
    void GiveUp();

    // Where dot i of a track of `waveCount` sits along a width (a one-wave track has its dot at the start).
    static float DotX(float width, int waveCount, int index);
    // The slider's fill at a wave (full for a one-wave track).
    static float WaveFill(int wave, int waveCount);

private:
    TweenHandle layoutStep_;
    TweenHandle sliderTween_;
    TweenHandle countColorTween_;
    TweenHandle countScaleTween_;
    TweenHandle bannerTween_;
    float countFontSize_ = 0.0f;
    Color countColor_{1, 1, 1, 1};
};

}  // namespace rh
