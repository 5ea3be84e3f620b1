/*
 * Connects the panels of the gameplay canvas with code that needs them. Init fills a registry
 * keyed by exact panel type, and the wallet icons and the particle layer are later found through
 * it. A reward flight picks a target icon and a refresh action by item type, then hands both to
 * the attractor; a flight from the 3D world first turns its point into a canvas position. Two
 * screen hooks let other code close pop-ups or hide the current tab, and they live from Init to
 * OnDestroy.
 */
#include "shell/UIMainManager.h"

#include <cmath>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "framework/singleton/Singleton.h"
#include "framework/ui/TabsUI.h"
#include "progression/LevelUpBonusChoice.h"
#include "shell/CurencyPanel.h"
#include "shell/GameManager.h"
#include "shell/ParticleAttractor.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"

namespace rh {

namespace {
constexpr size_t REGISTRY_ROOM = 10;
}

void UIMainManager::LogPanelNotFound(const std::type_info& type) {
    Log::Errorf("{} Panel Not Found ", singleton_detail::FullTypeName(type));
}

void UIMainManager::Init() {
    UIManagerSingleton<UIMainManager>::Init();

    panelDict.clear();
    panelDict.reserve(REGISTRY_ROOM);
    const auto add = [this](BaseUI* panel) {
        // typeid of the dereferenced pointer gives the panel's real class, not BaseUI. try_emplace
        // keeps the first panel of each type, so the ones listed in `panels` win over those found
        // in the scene.
        if (panel) panelDict.try_emplace(std::type_index(typeid(*panel)), panel);
    };
    for (const Ref<BaseUI>& panel : panels)
        add(panel.Get());
    // The scene's other panels; a plain element (a banner inside a panel) is part of its panel, not one.
    for (BaseUI* panel : SceneManager::FindObjectsOfType<BaseUI>(true)) {
        if (typeid(*panel) != typeid(BaseUI)) add(panel);
    }

    RectTransform* start = RectTransform::CreateUnder("ParticleStartPoint", &transform());
    start->Place({0.5f, 0.5f}, {1, 1});
    particleStartRect = start;
    mainRectTrans = GetComponent<RectTransform>();
    mainCamera = Camera::Main();

    // The hooks can be called at any time, so they hold a Ref and do nothing once the manager is
    // gone.
    Ref<UIMainManager> self(this);
    ScreenHooks::closeOtherPopups = [self] {
        if (self) self->CloseOtherPanelOpened();
    };
    ScreenHooks::hideMainTabs = [self] {
        if (self && self->mainTabs) self->mainTabs->HideCurrentTab();
    };
}

void UIMainManager::OnDestroy() {
    ScreenHooks::closeOtherPopups = nullptr;
    ScreenHooks::hideMainTabs = nullptr;
}

CurencyPanel* UIMainManager::Currency() const {
    // The lookup is by exact type: a class derived from CurencyPanel would be registered under its
    // own type and not found here. This goes straight to the registry instead of GetPanel, so a
    // missing bar gives null without an error in the log.
    auto it = panelDict.find(std::type_index(typeid(CurencyPanel)));
    return it == panelDict.end() ? nullptr : static_cast<CurencyPanel*>(it->second.Get());
}

RectTransform* UIMainManager::iconGoldTf() const {
    CurencyPanel* bar = Currency();
    return bar ? bar->goldIconTf.Get() : nullptr;
}

RectTransform* UIMainManager::iconGemTf() const {
    CurencyPanel* bar = Currency();
    return bar ? bar->diamondIconTf.Get() : nullptr;
}

RectTransform* UIMainManager::iconLevelTf() const {
    CurencyPanel* bar = Currency();
    return bar ? bar->levelIconTf.Get() : nullptr;
}

// A mode's own icon is a useful target only while its panel is on screen. Otherwise the particles
// fly to the level icon, which may itself be null when there is no currency bar.
RectTransform* UIMainManager::ModeIconOr(const ModeWalletIcon& mode) const {
    if (mode.panel && mode.icon && mode.panel->IsVisible()) return mode.icon.Get();
    return iconLevelTf();
}

RectTransform* UIMainManager::iconDNATf() const {
    return ModeIconOr(dnaIcon);
}
RectTransform* UIMainManager::iconChipTf() const {
    return ModeIconOr(chipIcon);
}
RectTransform* UIMainManager::iconCoreExpTf() const {
    return ModeIconOr(coreExpIcon);
}

void UIMainManager::CastParticleAttract(RectTransform* startTf, int amount, ItemType particleType) {
    RectTransform* target = nullptr;
    std::function<void()> onArrival;
    // Wraps a reload method of the profile into an arrival action. The profile is looked up when
    // the action runs, not now, because the particles arrive later.
    const auto profileCall = [](void (PlayerProfile::*reload)()) -> std::function<void()> {
        return [reload] {
            if (PlayerProfile* profile = GameManager::Profile<PlayerProfile>()) (profile->*reload)();
        };
    };
    switch (particleType) {
        case ItemType::Gold:
            target = iconGoldTf();
            onArrival = profileCall(&PlayerProfile::ReloadGold);
            break;
        case ItemType::Diamond:
            target = iconGemTf();
            onArrival = profileCall(&PlayerProfile::ReloadDiamond);
            break;
        case ItemType::ZombieDNA:
            target = iconDNATf();
            onArrival = profileCall(&PlayerProfile::ReloadZombieDNA);
            break;
        case ItemType::Chip:
            target = iconChipTf();
            onArrival = profileCall(&PlayerProfile::ReloadChip);
            break;
        case ItemType::CoreExp: {
            target = iconCoreExpTf();
            Ref<UIMainManager> self(this);
            onArrival = [self] {
                if (self && self->reloadCoreExp) self->reloadCoreExp();
            };
            break;
        }
        // Other item types fly to the level icon and have no refresh action, so onArrival stays
        // empty and is tested before the direct call below.
        default:
            target = iconLevelTf();
            break;
    }
    auto it = panelDict.find(std::type_index(typeid(ParticleAttractor)));
    auto* attractor = it == panelDict.end() ? nullptr : static_cast<ParticleAttractor*>(it->second.Get());
    if (!attractor) {
        // Without the particle layer the figure still refreshes.
        LogPanelNotFound(typeid(ParticleAttractor));
        if (onArrival) onArrival();
        return;
    }
    attractor->CastParticle(startTf, target, amount, particleType, std::move(onArrival), nullptr);
}

void UIMainManager::CastParticleAttract(Vector3 worldPos, int amount, ItemType particleType) {
    Camera* camera = mainCamera.Get();
    if (!camera) camera = Camera::Main();
    RectTransform* canvas = mainRectTrans.Get();
    RectTransform* start = particleStartRect.Get();
    WorldProjection view;
    // The flight needs a camera, the canvas rectangle and the start point; when one is missing or
    // no projection can be made, the call ends here.
    if (!camera || !canvas || !start || !WorldProjection::FromCamera(*camera, {CANVAS_WIDTH, CANVAS_HEIGHT}, view))
        return;
    const Vector2 canvasPoint = view.ToCanvas(worldPos);
    // A point that cannot be projected to finite coordinates would put the start rectangle
    // nowhere.
    if (!std::isfinite(canvasPoint.x) || !std::isfinite(canvasPoint.y)) return;
    // The start point sits at the canvas's centre anchor, so its anchored position is the canvas-local point.
    start->anchoredPosition = canvas->CanvasToLocal(canvasPoint);
    // All flights from the world share this one start rectangle, so each call moves it before
    // casting.
    CastParticleAttract(start, amount, particleType);
}

void UIMainManager::ShowGameViewPanels(bool isShown) {
    const auto apply = [isShown](BaseUI* panel) {
        if (!panel) return;
        if (isShown) {
            panel->Show();
        } else {
            panel->Hide();
        }
    };
    apply(leftColumn.Get());
    apply(rightColumn.Get());
    GameController* battle = GameController::ExistingInstance();
    // Outside a normal level, or with no battle at all, the in-battle panel is left as it is,
    // neither shown nor hidden.
    if (battle && battle->gameMode == GameMode::Normal) apply(inBattlePanel.Get());
}

void UIMainManager::CloseOtherPanelOpened() {
    const auto run = [](const std::function<void()>& close) {
        if (close) close();
    };
    run(popupClosers.settings);
    run(popupClosers.booster);
    // The level-up bonus pop-up closes by taking its first option when a choice is pending.
    if (LevelUpBonusChoice* levelUp = LevelUpBonusChoice::ExistingInstance()) levelUp->ClaimBonus1();
    run(popupClosers.summonResult);
    run(popupClosers.leaderboard);
    run(popupClosers.extraModeInfo);
    run(popupClosers.christmasEvent);
    run(popupClosers.monthlyLogin);
    run(popupClosers.dailyMission);
    run(popupClosers.wagonLimit);
    run(popupClosers.userProfile);
}

int UIMainManager::CalculateAdsBannerHeight() {
    return CalculateAdsBannerHeight(Screen::Height(), Screen::Dpi());
}

int UIMainManager::CalculateAdsBannerHeight(int screenHeight, float dpi) {
    // Halves go to the even neighbour.
    const int s = static_cast<int>(std::nearbyint(dpi / 160.0f));
    // s is the density in steps of 160 dpi, and the screen height picks one of three banner
    // heights. At 320 dpi s is 2: a screen of 1920 is above 1440 and gives 180, one of 1000 is
    // above 800 only and gives 100, one of 800 gives 64. 400 dpi is 2.5 steps and also counts as
    // 2. At 80 dpi or less s is 0 and so is the height.
    if (s * 400 < screenHeight) return s * 720 < screenHeight ? s * 90 : s * 50;
    return s * 32;
}

}  // namespace rh
