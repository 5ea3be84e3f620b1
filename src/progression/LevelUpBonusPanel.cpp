/*
 * Presents the picks held by LevelUpBonusChoice and hands button presses back to it, so no bonus
 * is applied here. Awake binds the three claim buttons and installs the two screen hooks. The show
 * hook runs ShowInfos, which writes the level and the picks before calling Show, and the entrance
 * callback then starts the window punch, the fireworks and the turning glow. The hide hook only
 * calls Hide; the glow and the punch are stopped when the exit animation has finished.
 */
#include "progression/LevelUpBonusPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/GameExtension.h"
#include "progression/LevelUpBonusChoice.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/SpriteCollection.h"

namespace rh {

// The panel whose Awake ran last, and whose hooks are therefore the installed ones.
LevelUpBonusPanel* LevelUpBonusPanel::hookOwner_ = nullptr;

// Stops a running burst first, so that two tweens never drive the same transform. The scale then
// goes from 0.3 to 1.3 while the alpha goes from 1 to 0: at f = 0.5 the scale is 0.8 and the alpha
// 0.5.
void LevelUpFirework::Play() {
    Stop();
    Ref<LevelUpFirework> self(this);
    transform().SetLocalScale({0.3f, 0.3f, 1.0f});
    if (Image* i = image.Get()) i->color.a = 1.0f;
    burst_ = Tween::Value(0.0f, 1.0f, DURATION,
                          [self](float f) {
                              if (!self) return;
                              const float s = 0.3f + f;
                              self->transform().SetLocalScale({s, s, 1.0f});
                              if (Image* i = self->image.Get()) i->color.a = 1.0f - f;
                          })
                 .SetEase(Ease::OutQuad)
                 .SetUpdate(true)
                 .SetLink(LifeToken());
}

// Killing the tween leaves the image as the last step drew it, so the alpha is set to 0 to hide a
// burst cut short. The scale can stay, because Play sets it again.
void LevelUpFirework::Stop() {
    burst_.Kill();
    if (Image* i = image.Get()) i->color.a = 0.0f;
}

namespace {

// Writes one pick to one set of widgets. An empty pick leaves the widgets as they were, and a
// widget that is not set is skipped.
void SetPick(const std::optional<LevelUpBonusItem>& item, const Ref<Image>& icon, const Ref<Text>& detail,
             const Ref<Text>& value) {
    if (!item) return;
    if (Image* i = icon.Get()) {
        const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
        const std::string* picture =
            sprites ? sprites->GetLevelUpBonusIconSprite(static_cast<int>(item->type)) : nullptr;
        // A stat without a picture clears the sprite, so that the icon of an earlier pick does not
        // stay beside the new text.
        i->sprite = picture ? *picture : std::string();
    }
    if (Text* t = detail.Get()) t->SetText(GameExtension::ToName(item->type, true));
    if (Text* t = value.Get()) t->SetText(LevelUpBonusChoice::ValueText(*item));
}

}  // namespace

void LevelUpBonusPanel::Awake() {
    BaseUI::Awake();
    Ref<LevelUpBonusPanel> self(this);
    // Takes the claim as a member pointer so that one listener body serves all three buttons. The
    // choice is looked up at the press, not here, so it may be assigned after Awake.
    auto bind = [self](const Ref<Button>& button, void (LevelUpBonusChoice::*claim)()) {
        if (Button* b = button.Get())
            b->onClick.AddListener([self, claim] {
                if (!self) return;
                if (LevelUpBonusChoice* c = self->choice.Get()) (c->*claim)();
            });
    };
    bind(claimBonus1Btn, &LevelUpBonusChoice::ClaimBonus1);
    bind(claimBonus2Btn, &LevelUpBonusChoice::ClaimBonus2);
    bind(claimBonusAdsBtn, &LevelUpBonusChoice::ClaimBonusAds);
    hookOwner_ = this;
    ScreenHooks::showLevelUpBonus = [self] {
        if (self) self->ShowInfos();
    };
    ScreenHooks::hideLevelUpBonus = [self] {
        if (self) self->Hide();
    };
}

void LevelUpBonusPanel::OnDestroy() {
    playAni_.Kill();
    backlightSpin_.Kill();
    // A newer panel may have replaced the hooks since this one's Awake. Only the current owner
    // clears them, otherwise destroying the older panel would cut off the newer one.
    if (hookOwner_ == this) {
        hookOwner_ = nullptr;
        ScreenHooks::showLevelUpBonus = nullptr;
        ScreenHooks::hideLevelUpBonus = nullptr;
    }
}

void LevelUpBonusPanel::ShowInfos() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (Text* t = levelTxt.Get()) t->SetText(std::to_string(player ? player->currentPlayerLevel : 1));
    if (LevelUpBonusChoice* c = choice.Get()) {
        // Both free picks are written twice, once for their own card and once for the three-bonus
        // offer, so the two places show the same values.
        SetPick(c->itemBonus1, item1Icon, item1DetailText, item1ValueText);
        SetPick(c->itemBonus1, item1Icon2, item1DetailText2, item1ValueText2);
        SetPick(c->itemBonus2, item2Icon, item2DetailText, item2ValueText);
        SetPick(c->itemBonus2, item2Icon2, item2DetailText2, item2ValueText2);
        SetPick(c->itemBonusAds, itemAdsIcon, itemAdsDetailText, itemAdsValueText);
    } else {
        Log::Error("LevelUpBonusPanel: no level-up choice to show");
    }
    Show();
}

// Punches the window from 0.85 to full size; OutBack overshoots 1 before it settles. The fireworks
// are appended to the sequence and so start after the punch. Without a window they start at once.
void LevelUpBonusPanel::PlayAni() {
    playAni_.Kill();
    RectTransform* window = thisPanelAnimator.Get();
    if (!window) {
        PlayFirework();
        return;
    }
    Transform* t = &window->transform();
    t->SetLocalScale({0.85f, 0.85f, 1.0f});
    Ref<LevelUpBonusPanel> self(this);
    playAni_ = Tween::NewSequence()
                   .Append(Tween::Value(0.85f, 1.0f, 0.3f,
                                        [t](float s) {
                                            t->SetLocalScale({s, s, 1.0f});
                                        })
                               .SetEase(Ease::OutBack))
                   .AppendCallback([self] {
                       if (self) self->PlayFirework();
                   });
    // The tween holds the raw pointer t, so the link to the window's life token is needed to end
    // it together with the window.
    playAni_.SetUpdate(true).SetLink(window->LifeToken());
}

void LevelUpBonusPanel::OnInAnimationStart() {
    PlayAni();
    RectTransform* glow = backlight.Get();
    if (!glow) return;
    backlightSpin_.Kill();
    Transform* t = &glow->transform();
    // Incremental loops start each round where the last one ended: 20 degrees after one second, 40
    // after two. With linear easing the glow turns evenly, without a jump between rounds.
    backlightSpin_ = Tween::Value(0.0f, BACKLIGHT_DEGREES_PER_SECOND, 1.0f,
                                  [t](float z) {
                                      t->SetLocalEulerAngles({0, 0, z});
                                  })
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, LoopType::Incremental)
                         .SetUpdate(true)
                         .SetLink(glow->LifeToken());
}

void LevelUpBonusPanel::OnOutAnimationFinish() {
    // Shown again before the hide's end came round: the new show keeps its animations.
    if (IsVisible()) return;
    // Puts the glow and the window back to rest, so a punch stopped halfway does not leave the
    // window at a reduced scale.
    backlightSpin_.Kill();
    if (RectTransform* glow = backlight.Get()) glow->transform().SetLocalEulerAngles({0, 0, 0});
    playAni_.Kill();
    if (RectTransform* window = thisPanelAnimator.Get()) window->transform().SetLocalScale({1, 1, 1});
}

void LevelUpBonusPanel::PlayFirework() {
    for (const Ref<LevelUpFirework>& ref : particleList) {
        if (LevelUpFirework* f = ref.Get()) f->Play();
    }
}

}  // namespace rh
