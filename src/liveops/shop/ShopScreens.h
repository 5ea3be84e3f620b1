#pragma once
// The shop window on the main screen's shop page: a tab strip over four pages (the summon shop, packages, gems
// and gold, special packages), the first-purchase badge, and the three pages that list purchase rows built
// from the catalogue. All selling happens in the rows; the pages only place and refresh them.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/TabsUI.h"
#include "liveops/ShopCategory.h"

namespace rh {

class BasePurchasePackageItem;
class GameObject;
class IAPEvent;
class Image;
class NoAdsEvent;
class RectTransform;
class Scene;
class Text;

// A tab button of the shop window: the chosen tab's text grows and takes the tab's normal colour.
class ShopTab : public TabButtonUI {
public:
    Ref<Text> tabTxt;
    float chosenFontSize = 40;
    Ref<GameObject> lockGo;
    float originFontSize = 0;

    void SetActiveEffect(bool isActive) override;

protected:
    void Awake() override;

private:
    TweenHandle fontTween_;
};

// The rows of one page: row i shows package i of the page's category; rows beyond the packages are hidden.
// New rows are made when the catalogue lists more packages than the page has rows.
class ShopRowList {
public:
    Ref<RectTransform> parent;
    std::vector<Ref<BasePurchasePackageItem>> items;
    Ref<GameObject> loading;

    // Returns how many packages the category has.
    int Build(ShopCategory category);
    void SetPrices(int count);
};

class ShopPanel : public BaseUI {
public:
    static constexpr int TAB_COUNT = 4;
    Ref<RectTransform> tabChosenBgTrans;
    Ref<TabsUI> shopTabs;
    float tabChangedDuration = 0.2f;
    Ref<GameObject> firstTimeIAPReward;
    Ref<Image> firstTimeIAPRewardIcon;

    void ShowCategory(ShopCategory category);
    static int GetIndex(ShopCategory category);
    void ShowDetailFirstTimeIAPReward();
    void OnTabChanged(int previous, int current);
    // The first-purchase train head that the badge advertises, or -1.
    static int FirstPurchaseHeadId();
    // Enabled, nothing bought yet and the head still locked.
    static bool ShouldShowFirstPurchaseBadge();

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnIap(IAPEvent& e);
    void RefreshBadge();
    bool tabsReady_ = false;
    TweenHandle highlightTween_;
};

class CurrencyShopPanel : public BaseUI {
public:
    ShopRowList gemItems;
    ShopRowList goldItems;
    Ref<RectTransform> goldPanel;
    void Build();
    void OnInAnimationStart() override;

private:
    int gemCount_ = 0;
};

class PackageShopPanel : public BaseUI {
public:
    ShopRowList packageItems;
    int showingPackageCount = 0;
    void Build();
    void OnInAnimationStart() override;

protected:
    void OnDestroy() override;

private:
    void OnIap(IAPEvent& e);
    // Rows that can no longer be bought go to the end of the list, then the list is laid out again.
    void MoveOwnedRowsLast();
};

class SpecialShopPanel : public BaseUI {
public:
    static constexpr const char* AUTO_BOOSTER_PACKAGE = "AutoBoosterPackage";
    Ref<RectTransform> hidePos;
    ShopRowList items;
    void Build();
    void OnInAnimationStart() override;

protected:
    void OnDestroy() override;

private:
    void OnNoAds(NoAdsEvent& e);
    int count_ = 0;
};

// Builds the shop window on "Canvas/ShopPage" (the summon page built before becomes its first tab), the offer
// pop-ups and the membership pop-up, and connects the buttons and hooks that open them.
void BuildShopScreens(Scene& scene);

}  // namespace rh
