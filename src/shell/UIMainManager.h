#pragma once
// The manager of the gameplay scene's canvas. It knows every panel of the canvas by its exact type, sends
// reward particles from anywhere on the screen to the matching wallet icon (the figure there refreshes when the
// first particle arrives), hides the side columns while a full-screen panel is open and closes the usual
// pop-ups in one call.
//
//   if (auto* win = UIMainManager::Instance()->GetPanel<WinPanel>()) win->SetInfosAndShow(request);
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/UIManagerSingleton.h"
#include "shell/ItemType.h"

namespace rh {

class Camera;
class CurencyPanel;
class RectTransform;
class TabsUI;
class TutorialController;

class UIMainManager : public UIManagerSingleton<UIMainManager> {
public:
    // The panels named here come first in the registry; every other panel of the scene follows in the order
    // it was built (the canvas's whole list, as a designer would fill it).
    std::vector<Ref<BaseUI>> panels;
    // The main bottom tab bar; the shop is its tab 4.
    Ref<TabsUI> mainTabs;
    // The tutorial panel, when the scene has one.
    Ref<TutorialController> tutorialPanel;
    // The package id of the no-advertising product.
    std::string idPackNoAds = "NoAds";

    Ref<RectTransform> particleStartRect;
    Ref<RectTransform> mainRectTrans;
    Ref<Camera> mainCamera;

    // The wallet icon a side mode shows while its playing panel is visible (the DNA of the capture mode, the
    // chips of the escape mode, the core experience of the station).
    struct ModeWalletIcon {
        Ref<BaseUI> panel;
        Ref<RectTransform> icon;
    };
    ModeWalletIcon dnaIcon;
    ModeWalletIcon chipIcon;
    ModeWalletIcon coreExpIcon;
    // The station's core-experience figure refreshes through this once its screen exists.
    std::function<void()> reloadCoreExp;

    // The pop-ups CloseOtherPanelOpened closes, in its order. Each screen installs its own close action when it
    // is built; an empty one is skipped. The level-up bonus pop-up is closed through LevelUpBonusChoice.
    struct PopupClosers {
        std::function<void()> settings;
        std::function<void()> booster;
        std::function<void()> summonResult;
        std::function<void()> leaderboard;
        std::function<void()> extraModeInfo;
        std::function<void()> christmasEvent;
        std::function<void()> monthlyLogin;
        std::function<void()> dailyMission;
        std::function<void()> wagonLimit;
        std::function<void()> userProfile;
    };
    PopupClosers popupClosers;

    // The side columns and the in-battle panel; ShowGameViewPanels shows and hides them.
    Ref<BaseUI> leftColumn;
    Ref<BaseUI> rightColumn;
    Ref<BaseUI> inBattlePanel;

    // The panel registered under exactly T, or null with the error "<type> Panel Not Found ".
    template <class T>
    T* GetPanel() const {
        auto it = panelDict.find(std::type_index(typeid(T)));
        if (it == panelDict.end() || !it->second) {
            LogPanelNotFound(typeid(T));
            return nullptr;
        }
        return static_cast<T*>(it->second.Get());
    }

    // Reward particles of the item's icon from a rectangle / from a point of the 3D world to the wallet icon
    // of that item. An amount of 0 or less flies the attractor's default amount.
    void CastParticleAttract(RectTransform* startTf, int amount, ItemType particleType);
    void CastParticleAttract(Vector3 worldPos, int amount, ItemType particleType);

    // Shows or hides the left and right columns and, in a normal level, the in-battle panel.
    void ShowGameViewPanels(bool isShown);
    // Closes the settings, booster, level-up bonus, summon result, leaderboard, extra-mode information,
    // Christmas, monthly login, daily mission, wagon limit and user profile pop-ups, in that order.
    void CloseOtherPanelOpened();
    // The height in pixels of a banner advertisement on this screen.
    static int CalculateAdsBannerHeight();
    // The same for a given screen height and density (dots per inch).
    static int CalculateAdsBannerHeight(int screenHeight, float dpi);

    // The particle targets.
    RectTransform* iconGoldTf() const;
    RectTransform* iconGemTf() const;
    RectTransform* iconLevelTf() const;
    RectTransform* iconDNATf() const;
    RectTransform* iconChipTf() const;
    RectTransform* iconCoreExpTf() const;

    // Panels registered, in registry order (one per type).
    int RegisteredPanelCount() const { return static_cast<int>(panelDict.size()); }

protected:
    void Init() override;
    void OnDestroy() override;

private:
    static void LogPanelNotFound(const std::type_info& type);
    CurencyPanel* Currency() const;
    RectTransform* ModeIconOr(const ModeWalletIcon& mode) const;

    std::unordered_map<std::type_index, Ref<BaseUI>> panelDict;
};

}  // namespace rh
