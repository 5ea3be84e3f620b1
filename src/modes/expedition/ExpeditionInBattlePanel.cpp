/*
 * Draws a running Expedition: a fuel item for each train head, wave dots with a progress slider,
 * the kill counter and the wave banner. SetInfo must come first for a level: it fills the id map
 * through which later fuel and selection updates find their item, and stores the wave count that
 * slider positions are computed from. Items and dots are pooled, growing when a level needs more
 * and hidden when it needs fewer. Animation callbacks hold a Ref and test it on each call, because
 * their target may be gone by then. GiveUp is where control goes back to the controller.
 */
#include "modes/expedition/ExpeditionInBattlePanel.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "battle/GameState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "modes/expedition/ExpeditionModeController.h"
#include "progression/TrainHeadInfo.h"
#include "shell/GameManager.h"
#include "shell/SpriteCollection.h"
#include "shell/TrainHeadData.h"

namespace rh {

namespace {
const Color COUNT_FLASH{0, 1, 0, 1};
// Length of one leg; the counter flash plays two, out and back, so it lasts 0.2 seconds.
constexpr float COUNT_FLASH_SECONDS = 0.1f;
constexpr float DOT_SECONDS = 0.15f;
constexpr float CURRENT_DOT_SCALE = 1.3f;

// Does nothing for an empty reference, so a panel may be built without some of its parts.
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}
// Switches the component's whole game object, not just the component.
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject()->SetActive(shown);
}
}  // namespace

// ---- a head's item ----

Color ExpeditionInBattleTrainItemUI::SliderColorAt(float v, Color start, Color middle, Color end) {
    // Two blends that meet at the middle colour: 0 is the end colour, 0.25 halfway from end to
    // middle, 0.5 the middle, 0.75 halfway from middle to start, and 1 the start colour.
    if (v < 0.5f) return Color::Lerp(end, middle, std::clamp(2.0f * v, 0.0f, 1.0f));
    return Color::Lerp(middle, start, std::clamp(2.0f * (v - 0.5f), 0.0f, 1.0f));
}

float ExpeditionInBattleTrainItemUI::FuelFill(float seconds, float fuel) {
    // A head without fuel has nothing to show (and nothing to divide by).
    if (!(fuel > 0.0f)) return 0.0f;
    // Capped at a full bar: 30 of 60 seconds gives 0.5, and 90 of 60 gives 1.
    return std::clamp(seconds / fuel, 0.0f, 1.0f);
}

// Null data makes a locked slot: only the lock and the outer background in lockColor remain. Both
// branches set every part's visibility, because a pooled item may have shown the other state
// before.
void ExpeditionInBattleTrainItemUI::SetInfo(const TrainHeadSingleData* data) {
    SetShown(selectedGo, false);
    const bool hasHead = data != nullptr;
    SetShown(lockGo, !hasHead);
    SetShown(innerBg, hasHead);
    SetShown(icon, hasHead);
    SetShown(fuelSlider, hasHead);
    SetShown(fuelDurationTxt, hasHead);
    if (!hasHead) {
        if (Image* bg = outerBg.Get()) bg->color = lockColor;
        return;
    }
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (Image* i = icon.Get()) {
        // Without a matching sprite the name is emptied, so a reused item can't keep the icon of
        // its former head.
        const std::string* sprite = sprites ? sprites->GetTrainHeadIcon(data->Id) : nullptr;
        i->sprite = sprite ? *sprite : std::string();
    }
    if (Image* bg = outerBg.Get(); bg && sprites) bg->color = sprites->GetItemTierColor(data->Rarity);
    // Must be set before SetFuel, which divides by it.
    maxFuel = static_cast<float>(data->Fuel);
    if (Image* fill = sliderColor.Get()) fill->color = sliderStartColor;
    SetFuel(maxFuel);
}

void ExpeditionInBattleTrainItemUI::SetFuel(float value) {
    // Negative time counts as 0. The label then drops the fraction, while the bar uses the exact
    // value.
    const float seconds = std::max(0.0f, value);
    if (Text* t = fuelDurationTxt.Get()) t->SetText(fmt::format("{} s", static_cast<long long>(seconds)));
    const float fill = FuelFill(seconds, maxFuel);
    if (Slider* s = fuelSlider.Get()) s->SetValue(fill, false);
    SetSliderColor(fill);
}

// Takes a percentage of this head's own full fuel: 50 with 60 seconds shows "30 s" and a half bar.
// Above 100 the label goes past the full amount while the bar stays at 1.
void ExpeditionInBattleTrainItemUI::SetFuelPercent(int percent) {
    const float seconds = maxFuel * static_cast<float>(percent) / 100.0f;
    if (Text* t = fuelDurationTxt.Get()) t->SetText(fmt::format("{} s", static_cast<long long>(std::trunc(seconds))));
    const float fill = FuelFill(seconds, maxFuel);
    if (Slider* s = fuelSlider.Get()) s->SetValue(fill, false);
    SetSliderColor(fill);
}

void ExpeditionInBattleTrainItemUI::SetSliderColor(float fuelSliderValue) {
    if (Image* fill = sliderColor.Get())
        fill->color = SliderColorAt(fuelSliderValue, sliderStartColor, sliderMiddleColor, sliderEndColor);
}

void ExpeditionInBattleTrainItemUI::SetSelected(bool isSelected) {
    SetShown(selectedGo, isSelected);
}

// ---- a wave dot ----

void WaveDotUI::SetInfo(Vector2 anchorPos, int wave, bool isShowTxt) {
    if (RectTransform* rect = rectTrans.Get()) rect->anchoredPosition = anchorPos;
    if (Text* t = waveTxt.Get()) t->SetText(std::to_string(wave));
    SetShowText(isShowTxt);
}

void WaveDotUI::SetShowText(bool isShow) {
    SetShown(waveTxt, isShow);
}

void WaveDotUI::SetState(WaveDotState newState) {
    state = newState;
    if (Image* image = dot.Get()) {
        const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
        const std::string* sprite = sprites ? sprites->GetWaveDotImage(newState) : nullptr;
        // With no sprite for the state, the dot keeps the image it had.
        if (sprite) image->sprite = *sprite;
    }
    // Stops the earlier scaling first, so two tweens don't write the same scale.
    scaleTween_.Kill();
    Transform* t = &transform();
    // Next snaps to normal size with no animation; SetUpWaveProgress uses it to reset every dot
    // for a new level.
    if (newState == WaveDotState::Next) {
        t->SetLocalScale({1, 1, 1});
        return;
    }
    // The current dot grows to 1.3, and a passed one shrinks back to 1. The tween starts from
    // whatever scale the dot has, so an interrupted change continues without a jump.
    const float goal = newState == WaveDotState::Current ? CURRENT_DOT_SCALE : 1.0f;
    Ref<WaveDotUI> self(this);
    scaleTween_ = Tween::To([self] { return self ? self->transform().localScale().x : 1.0f; },
                            [self](float s) {
                                if (self) self->transform().SetLocalScale({s, s, 1});
                            },
                            goal, DOT_SECONDS)
                      .SetLink(LifeToken());
    // OutBack overshoots the goal slightly before settling, which gives the new current dot a pop.
    if (newState == WaveDotState::Current) scaleTween_.SetEase(Ease::OutBack);
}

// ---- the panel ----

float ExpeditionInBattlePanel::DotX(float width, int waveCount, int index) {
    // A one-wave track has no spacing to divide.
    if (waveCount <= 1) return 0.0f;
    // n dots have n - 1 gaps, so the first sits at 0 and the last at the full width: 5 dots over
    // 400 stand at 0, 100, 200, 300 and 400.
    return width / static_cast<float>(waveCount - 1) * static_cast<float>(index);
}

// `wave` counts from 0 and is divided by the same n - 1 as DotX, so the bar ends level with that
// wave's dot: wave 2 of 5 fills 0.5, where its dot stands. A one-wave track is full at once.
float ExpeditionInBattlePanel::WaveFill(int wave, int waveCount) {
    if (waveCount <= 1) return 1.0f;
    return std::clamp(static_cast<float>(wave) / static_cast<float>(waveCount - 1), 0.0f, 1.0f);
}

void ExpeditionInBattlePanel::SetInfo(int level, int waveCount, int targetEnemyKill,
                                      const std::vector<TrainHeadInfo*>& heads) {
    SetTrainInfo(heads);
    // Must precede SetLevelInfo, which needs both the dots and maxWave.
    SetUpWaveProgress(waveCount);
    if (Text* t = levelTxt.Get()) t->SetText(fmt::format("Level {}", level));
    // Set at once so that the slide begun by SetLevelInfo doesn't start from the previous level's
    // position.
    if (Slider* s = waveProgressSlider.Get()) s->SetValue(0.0f, false);
    SetLevelInfo(0, targetEnemyKill);
    Show();
}

void ExpeditionInBattlePanel::SetTrainInfo(const std::vector<TrainHeadInfo*>& heads) {
    const int h = static_cast<int>(heads.size());
    // Slots beyond the chosen heads stay visible but locked: with a minimum of 4 and 2 heads, two
    // items are filled and two show the lock.
    const int m = std::max(trainItemCountMin, h);
    RectTransform* parent = trainItemParent.Get();
    // Ends early if the factory or parent is missing or the factory returns null; the rest works
    // with the items that exist.
    while (static_cast<int>(trainItemList.size()) < m && makeTrainItem && parent) {
        ExpeditionInBattleTrainItemUI* item = makeTrainItem(parent);
        if (!item) break;
        trainItemList.emplace_back(item);
    }
    // Cleared because items are reused: an id from the former selection would otherwise still
    // update an item that now shows another head.
    selectTrainItems.clear();
    for (int i = 0; i < static_cast<int>(trainItemList.size()); ++i) {
        ExpeditionInBattleTrainItemUI* item = trainItemList[static_cast<size_t>(i)].Get();
        if (!item) continue;
        // Items left over from a larger selection are hidden, not destroyed.
        item->gameObject()->SetActive(i < m);
        if (i >= m) continue;
        if (i < h && heads[static_cast<size_t>(i)]) {
            TrainHeadInfo* head = heads[static_cast<size_t>(i)];
            item->SetInfo(head->data);
            selectTrainItems[head->id] = item;
        } else {
            item->SetInfo(nullptr);
        }
    }
    // The items are laid out once, then the layout lets go of them.
    if (GridLayoutGroup* layout = trainItemLayout.Get()) {
        // A pending switch-off from an earlier call must not disable the layout during this new
        // pass.
        layoutStep_.Kill();
        layout->SetEnabled(true);
        LayoutGroup::RebuildBelow(parent);
        Ref<GridLayoutGroup> ref(layout);
        layoutStep_ = Tween::DelayedCall(TRAIN_ITEM_LAYOUT_SECONDS, [ref] {
                          if (ref) ref->SetEnabled(false);
                      }).SetLink(LifeToken());
    }
}

void ExpeditionInBattlePanel::SetUpWaveProgress(int waveCount) {
    maxWave = waveCount;
    RectTransform* parent = dotParent.Get();
    while (static_cast<int>(dots.size()) < waveCount && makeDot && parent) {
        WaveDotUI* dot = makeDot(parent);
        if (!dot) break;
        dots.emplace_back(dot);
    }
    // Without a parent the width is 0, so existing dots all land at x = 0.
    const float width = parent ? parent->Width() : 0.0f;
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        WaveDotUI* dot = dots[static_cast<size_t>(i)].Get();
        if (!dot) continue;
        const bool used = i < waveCount;
        dot->gameObject()->SetActive(used);
        if (!used) continue;
        // Only the first and last dots show their number; labels count from 1 while the index
        // counts from 0.
        dot->SetInfo({DotX(width, waveCount, i), 0.0f}, i + 1, i == 0 || i == waveCount - 1);
        dot->SetState(WaveDotState::Next);
    }
}

void ExpeditionInBattlePanel::SetDotWaveState(int wave, WaveDotState dotState) {
    // Out-of-range waves are ignored, so callers needn't check against the number of dots.
    if (wave < 0 || wave >= static_cast<int>(dots.size())) return;
    if (WaveDotUI* dot = dots[static_cast<size_t>(wave)].Get()) dot->SetState(dotState);
}

// `wave` counts from 0. The kill count restarts at 0 against the new target, and the dot of the
// wave just left becomes Previous at once.
void ExpeditionInBattlePanel::SetLevelInfo(int wave, int targetEnemyKill) {
    SetShown(waveCompleteTxt, false);
    targetKill = targetEnemyKill;
    if (Text* t = enemyCountText.Get()) t->SetText(fmt::format("0/{}", targetKill));
    if (wave > 0) SetDotWaveState(wave - 1, WaveDotState::Previous);
    sliderTween_.Kill();
    Slider* slider = waveProgressSlider.Get();
    // With no slider there is no slide to wait for, so the dot is marked right away.
    if (!slider) {
        SetDotWaveState(wave, WaveDotState::Current);
        return;
    }
    Ref<Slider> ref(slider);
    Ref<ExpeditionInBattlePanel> self(this);
    // The new dot becomes Current only when the slide completes, so it lights up as the bar
    // reaches it.
    sliderTween_ = Tween::To([ref] { return ref ? ref->value() : 0.0f; },
                             [ref](float v) {
                                 if (ref) ref->SetValue(v, false);
                             },
                             WaveFill(wave, maxWave), SLIDER_SECONDS)
                       .SetDelay(SLIDER_DELAY)
                       .OnComplete([self, wave] {
                           if (self) self->SetDotWaveState(wave, WaveDotState::Current);
                       })
                       .SetLink(LifeToken());
}

void ExpeditionInBattlePanel::SetEnemyCount(int count) {
    Text* text = enemyCountText.Get();
    if (!text) return;
    text->SetText(fmt::format("{}/{}", count, targetKill));
    // Kills can arrive faster than the flash ends. Then countColor_ keeps the resting colour saved
    // earlier, since reading the text now could store a half-green tint as the colour to return
    // to. Only an idle text is sampled.
    if (countColorTween_.IsActive() || countScaleTween_.IsActive()) {
        countColorTween_.Kill(true);
        countScaleTween_.Kill(true);
    } else {
        countColor_ = text->color;
    }
    // Colour and scale go back to rest before the new tweens start, because each yoyo returns to
    // its starting value.
    text->color = countColor_;
    text->transform().SetLocalScale({1, 1, 1});
    Ref<Text> ref(text);
    countColorTween_ = Tween::To([ref] { return ref ? ref->color : Color{}; },
                                 [ref](Color c) {
                                     if (ref) ref->color = c;
                                 },
                                 COUNT_FLASH, COUNT_FLASH_SECONDS)
                           .SetLoops(2, LoopType::Yoyo)
                           .SetLink(LifeToken());
    // Runs alongside the colour tween: up to 1.2 and back to 1.
    countScaleTween_ = Tween::To([ref] { return ref ? ref->transform().localScale().x : 1.0f; },
                                 [ref](float s) {
                                     if (ref) ref->transform().SetLocalScale({s, s, 1});
                                 },
                                 1.2f, COUNT_FLASH_SECONDS)
                           .SetLoops(2, LoopType::Yoyo)
                           .SetLink(LifeToken());
}

void ExpeditionInBattlePanel::ShowWaveCompleted(bool isLevelCompleted) {
    Text* text = waveCompleteTxt.Get();
    if (!text) return;
    // The earlier banner must stop, or its final callback could hide the text while the new one
    // plays.
    bannerTween_.Kill();
    text->SetText(isLevelCompleted ? "Level Completed" : "Wave Completed");
    text->gameObject()->SetActive(true);
    Color c = text->color;
    // Starts invisible and small, the state from which the sequence fades in and grows.
    c.a = 0.0f;
    text->color = c;
    text->fontSize = BANNER_SMALL_FONT;
    Ref<Text> ref(text);
    const auto alpha = [ref](float to, float seconds) {
        return Tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                         [ref](float a) {
                             if (ref) ref->color.a = a;
                         },
                         to, seconds);
    };
    const auto size = [ref](float to, float seconds, Ease ease) {
        return Tween::To([ref] { return ref ? ref->fontSize : 0.0f; },
                         [ref](float s) {
                             if (ref) ref->fontSize = s;
                         },
                         to, seconds)
            .SetEase(ease);
    };
    // Timeline in seconds: fade in 0 to 0.2, grow to 0.5, hold to 1.0, shrink to 1.3. The fade-out
    // is inserted at 1.1 and lasts 0.2, so it ends together with the shrink, and the text is then
    // switched off.
    Sequence banner = Tween::NewSequence();
    banner.Append(alpha(1.0f, 0.2f))
        .Append(size(BANNER_BIG_FONT, 0.3f, Ease::OutBack))
        .AppendInterval(0.5f)
        .Append(size(BANNER_SMALL_FONT, 0.3f, Ease::InBack))
        .Insert(0.2f + 0.3f + 0.5f + 0.1f, alpha(0.0f, 0.2f))
        .AppendCallback([ref] {
            if (ref) ref->gameObject()->SetActive(false);
        })
        .SetLink(LifeToken());
    bannerTween_ = banner;
}

void ExpeditionInBattlePanel::SelectTrain(int eTrainHeadId, bool isSelect) {
    auto it = selectTrainItems.find(eTrainHeadId);
    // Ids without an item in the current selection are ignored.
    if (it == selectTrainItems.end()) return;
    if (ExpeditionInBattleTrainItemUI* item = it->second.Get()) item->SetSelected(isSelect);
}

void ExpeditionInBattlePanel::SetTrainProgress(int eTrainHeadId, int eCurrentTime) {
    auto it = selectTrainItems.find(eTrainHeadId);
    if (it == selectTrainItems.end()) return;
    if (ExpeditionInBattleTrainItemUI* item = it->second.Get()) item->SetFuel(static_cast<float>(eCurrentTime));
}

void ExpeditionInBattlePanel::ResetTrainProgress(int startFuelPercent) {
    // The same percentage applies to each head's own maximum: 50 gives 30 seconds for a 60-second
    // head and 45 for a 90-second one.
    for (auto& [id, ref] : selectTrainItems) {
        if (ExpeditionInBattleTrainItemUI* item = ref.Get()) item->SetFuelPercent(startFuelPercent);
    }
}

void ExpeditionInBattlePanel::GiveUp() {
    // Ignored without a controller or outside the Battle state.
    if (!controller || controller->gameState != GameState::Battle) return;
    // The run is stopped before the panel opens; the two false arguments select the give-up
    // warning, not a result or a sweep.
    controller->StopBattle();
    controller->ShowResultAndWarning(false, false);
}

}  // namespace rh
