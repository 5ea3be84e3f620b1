#pragma once
// The chip-socket screens on the gameplay scene's root canvas:
//   Canvas/ChipSocketGeneralPanel   the hub: one card per board (choose, unlock for diamonds), the chosen board
//                                   read-only, the totals of all boards, upgrade, socketing and Traffic Escape
//   Canvas/SocketBoardUpgradePanel  the upgrade pop-up comparing the bonuses before and after
//   Canvas/ChipSocketPanel          the three tabs (Socketing, Compose, Summon) over the piece collection
// After a piece is placed, moved or taken off, the totals are recomputed and BoardChangedEvent is raised.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "framework/ui/BaseUI.h"
#include "station/ChipSocketEvents.h"
#include "station/chips/ChipSocketModel.h"
#include "station/chips/SocketViewRules.h"

namespace rh {

class Button;
class ChipSocketManager;
class ChipSocketingPanel;
class ChipSocketGameModePanel;
class ChipSocketComposePanel;
class ChipPieceCollectionUI;
class DiamondChangedEvent;
class IconDropdown;
class Image;
class RectTransform;
class Scene;
class SocketBoard;
class TabsUI;
class Text;

void BuildChipSocketScreens(Scene& scene);

Color ChipColor(ChipType chip);

enum class SocketTileState { Locked = 0, Unlock = 1, Filled = 2 };
enum class PieceState { Free = 0, Equipped = 1, ComposeSelected = 2 };

class SocketTile : public Component, public IPointerHandler {
public:
    Ref<Image> bg;
    Ref<Image> chipIcon;
    Color lockBgColor{0.12f, 0.12f, 0.15f, 1};
    Color unlockBgColor{0.3f, 0.33f, 0.42f, 1};
    Color chipPreviewColor{1, 1, 1, 0.45f};
    SocketTileState state = SocketTileState::Unlock;
    TileInfo info;
    Vector2Int coord;
    bool interactable = false;
    bool isDrag = false;
    SocketBoard* board = nullptr;

    void SetInfo(const TileInfo& tileInfo);
    void Preview(ChipType chip);
    void Preview();
    void CancelPreview();
    Color GetBgColor(SocketTileState s) const;

    bool TakesDrag() const override { return interactable; }
    void OnBeginDrag(const PointerData& e) override;
    void OnDrag(const PointerData& e) override;
    void OnEndDrag(const PointerData& e) override;
};

class SocketBoard : public Component {
public:
    Vector2 tileSize{120, 120};
    bool canInteractable = false;
    int boardIndex = -1;
    SocketBoardRuntimeInfo* boardInfo = nullptr;
    std::vector<std::vector<Ref<SocketTile>>> grid;  // [x][y]
    std::vector<Ref<Button>> lockAdsTiles;
    std::vector<Ref<Image>> usingConnectors;
    std::vector<Ref<Image>> connectorPool;
    Vector2Int currentPreviewCoord = socket_view::NO_CELL;
    std::vector<Ref<SocketTile>> previewTiles;
    Ref<RectTransform> connectorContainer;
    ChipSocketingPanel* socketing = nullptr;  // the interactive board's panel; null on the hub

    void InitBoard(bool interactable);
    void SetInfo(int index, SocketBoardRuntimeInfo* info);
    void Refresh();
    void RefreshGrid();
    // The dragged piece's centre at a canvas point (y down).
    void PreviewPiece(const ChipPieceInfo& piece, Vector2 canvasPoint, Vector2Int defaultCoord);
    void CancelPiecePreview();
    bool EndPreviewPiece(const std::shared_ptr<ChipPieceInfo>& piece);
    bool CanPlacePreviewPiece() const { return !(currentPreviewCoord == socket_view::NO_CELL); }
    void PreviewTakeOffPiece(const ChipPiecePlacementFullInfo& placement);
    void TakeOffPiece(const ChipPiecePlacementFullInfo& placement, bool shouldReloadChip);
    const ChipPiecePlacementFullInfo* GetOnBoardPiece(int pieceId) const;
    bool IsFull() const;
    void OnUnlockAction(int index);
    SocketTile* TileAt(Vector2Int c) const;

private:
    void PreviewAtOrigin(const ChipPieceInfo& piece, Vector2Int centre);
    Vector2 firstTile;
};

// The piece that follows the finger.
class PreviewPiece : public Component {
public:
    std::vector<Ref<Image>> chipImgs;
    int pieceWidth = 3;
    std::shared_ptr<ChipPieceInfo> pieceInfo;
    void Show(bool shown);
    void SetPiece(const std::shared_ptr<ChipPieceInfo>& piece);
    void SetAnchorPos(Vector2 position);
};

class FullBoardInfo : public Component {
public:
    std::vector<Ref<Text>> bonusTxts;
    Ref<Image> bg;
    Color bgNormalColor{0.2f, 0.23f, 0.32f, 1};
    Color bgFullColor{0.2f, 0.45f, 0.28f, 1};
    const SocketBoardRuntimeInfo* board = nullptr;
    std::vector<FullBoardBonusData> bonuses;

    void SetInfo(const SocketBoardRuntimeInfo& b, int level, bool checkFull);
    void SetFull(bool isFull);
    void SetTotalInfo();

private:
    void WriteTexts(bool green);
};

class ChipDetailInfoItem : public Component {
public:
    Ref<Image> icon;
    Ref<Text> quantityTxt;
    Ref<Text> bonusTxt;
    Ref<Text> bonusTitle;
    void SetInfo(const BoardChipDetail& detail, bool showCount);
};

class BoardChipInfo : public Component {
public:
    std::vector<Ref<ChipDetailInfoItem>> chipInfoItems;
    std::vector<ChipType> chipTypes;
    void SetInfo(const SocketBoardRuntimeInfo& b, int level);
    void SetBaseInfo(int level);
    void SetInfoTotal();

private:
    void Show(const std::map<ChipType, BoardChipDetail>& details, bool showCount);
};

class ChipSocketingPanel : public BaseUI {
public:
    Ref<SocketBoard> board;
    Ref<PreviewPiece> previewPiece;
    float previewOffsetY = 150.0f;
    Ref<RectTransform> takeOffDestination;
    Ref<FullBoardInfo> fullBoardInfo;
    Ref<BoardChipInfo> boardChipInfo;
    BoardChangedEvent boardChangeEvent;
    std::shared_ptr<ChipPieceInfo> takeOffPiece;
    ChipPiecePlacementFullInfo takeOffPlacement;
    ChipSocketGameModePanel* screen = nullptr;
    ChipPieceCollectionUI* collection = nullptr;

    void SetInfo(int selectedBoardIndex);
    void UpdateBoardInfo();
    void BeginPlacePiece(const std::shared_ptr<ChipPieceInfo>& piece, const PointerData& e);
    void OnPlacePiece(const PointerData& e);
    bool FinishPlacePiece(const std::shared_ptr<ChipPieceInfo>& piece);
    void BeginTakePieceOut(const TileInfo& tile, const PointerData& e);
    void OnTakePieceOut(const PointerData& e);
    void FinishTakePieceOut(const PointerData& e);
    bool IsSocketingTab() const;

private:
    bool FollowFinger(const PointerData& e);
    Vector2 DraggedPieceCanvasPoint() const;
    bool lifted = false;
};

class ChipPieceItemUI : public Component, public IPointerHandler {
public:
    Ref<Image> bg;
    std::vector<Ref<Image>> chipImgs;
    Ref<GameObject> usedGo;
    Ref<GameObject> composeSelectGo;
    Ref<GameObject> newTagGo;
    std::shared_ptr<ChipPieceInfo> pieceInfo;
    PieceState state = PieceState::Free;
    bool isDrag = false;
    ChipPieceCollectionUI* collection = nullptr;

    void SetPiece(const std::shared_ptr<ChipPieceInfo>& piece);
    void RefreshState();
    void SetComposeSelected(bool isSelected);

    bool TakesPress() const override { return pieceInfo != nullptr; }
    bool TakesDrag() const override { return pieceInfo != nullptr; }
    void OnPointerClick(const PointerData& e) override;
    void OnBeginDrag(const PointerData& e) override;
    void OnDrag(const PointerData& e) override;
    void OnEndDrag(const PointerData& e) override;
};

// One page of the collection: its cards show a run of the filtered pieces.
class ChipPiecePageUI : public Component {
public:
    std::vector<Ref<ChipPieceItemUI>> pieceItems;
    int itemCountMax = 0;

    // Keeps the first `max` cards (the others hide).
    void Init(int max);
    // The first min(count, max) cards show the pieces from `start` on, in order; the others hide.
    void SetInfo(const std::vector<std::shared_ptr<ChipPieceInfo>>& pieces, int start, int count);
    void RefreshPiece(int pieceId);
};

class ChipPieceCollectionUI : public Component {
public:
    // How far a page slides, and for how long, when the player turns it.
    static constexpr float PAGE_SLIDE_DISTANCE = 1080.0f;
    static constexpr float PAGE_SLIDE_SECONDS = 0.2f;

    Ref<IconDropdown> rarityDropdown;
    Ref<IconDropdown> chipTypeDropdown;
    Ref<Text> pageTxt;
    Ref<Button> prevBtn;
    Ref<Button> nextBtn;
    // The page objects; the one shown (or, with none shown, the first) is named "Page", the others
    // "SparePage"; those not shown wait in `pageQueue`.
    std::vector<Ref<ChipPiecePageUI>> pages;
    std::vector<Ref<ChipPiecePageUI>> pageQueue;
    Ref<ChipPiecePageUI> curPage;
    Vector2 pageOriginPos;
    bool isPageChanging = false;
    int piecePerPage = 8;
    int currentPageIndex = 0;
    int totalPages = 0;
    std::vector<std::shared_ptr<ChipPieceInfo>> pieceInfos;
    RarityFilter rarityFilterValue = RarityFilter::All;
    ChipFilter chipFilterValue = ChipFilter::All;
    std::vector<int> tempNewPieces;
    ChipSocketGameModePanel* screen = nullptr;

    void Start() override { Init(); }
    // Once: the pages into the pool, the dropdowns' options, then the list.
    void Init();
    void RefreshData();
    // With `pageTween` and a page already shown, the new page slides in from the side it lies on.
    void ShowPage(int pageIndex, bool pageTween = false);
    // Sets the dropdowns; a dropdown whose value changes runs its handler, which filters the list again.
    void SetFilter(RarityFilter rarity, ChipFilter chip);
    void SetLockRarityFilter(bool isLock);
    void AddNewPiece(int id);
    void RemoveNewPiece(int id);
    bool IsNewPiece(int id) const;
    void ClearNewPieces() { tempNewPieces.clear(); }
    void OnDropdownChipTypeChange();
    void OnDropdownRarityChange();
    void OnPrevBtnClick();
    void OnNextBtnClick();
    void RefreshTileState(int pieceId);

private:
    ChipPiecePageUI* TakePage();
    void ReturnPage(ChipPiecePageUI* page);
    void NamePages();
    // Ends a running slide at once: the old page back in the pool, the new one at the origin.
    void FinishPageSlide();

    bool initialized_ = false;
    Sequence pageSlide_;
    Ref<ChipPiecePageUI> slidingOut_;
    int slideTarget_ = 0;
};

class ChipComposeSlotUI : public Component {
public:
    Ref<GameObject> plusGo;
    Ref<Image> bg;
    std::vector<Ref<Image>> chipImgs;
    std::shared_ptr<ChipPieceInfo> piece;
    int index = 0;
    ChipSocketComposePanel* compose = nullptr;
    bool IsEmpty() const { return piece == nullptr; }
    bool ContainPiece(const ChipPieceInfo& p) const { return piece && piece->id == p.id; }
    void SetInfo(int i, const std::shared_ptr<ChipPieceInfo>& p);
    void ResetInfo();
};

class ChipSocketComposePanel : public BaseUI {
public:
    std::vector<Ref<ChipComposeSlotUI>> slots;
    std::vector<Ref<Image>> socketLines;
    Color lineOn{0.35f, 0.85f, 0.45f, 1};
    Color lineOff{0.3f, 0.3f, 0.35f, 1};
    ChipPieceCollectionUI* collection = nullptr;

    void OnChipSelect(std::shared_ptr<ChipPieceInfo> piece);
    void OnChipDeSelect(const ChipPieceInfo& piece);
    void SetLine(int index, bool isOn);
    bool IsAllEmpty() const;
    bool IsFullSlot() const;
    void OnComposeClick();
    void ResetAllSlots();
    void OnOutAnimationStart() override { ResetAllSlots(); }
};

class ChipSocketSummonPanel : public BaseUI {
public:
    Ref<Text> chipTxt;
    Ref<Text> summonX1PriceTxt;
    Ref<GameObject> notiSumX1;
    Ref<Text> summonX5PriceTxt;
    Ref<GameObject> notiSumX5;
    Ref<Text> summonAdsTxt;
    ChipPieceCollectionUI* collection = nullptr;

    void SetAdsTxt();
    void SetChipAmount();
    void SummonX1();
    void SummonX5Click();
    void SummonAdsClick();
    void OnInAnimationStart() override;

private:
    void ShowSummoned(const std::vector<std::shared_ptr<ChipPieceInfo>>& pieces);
    bool adsRunning = false;
};

class ChipSocketGameModePanel : public BaseUI {
public:
    Ref<TabsUI> socketTabs;
    Ref<ChipSocketingPanel> socketing;
    Ref<ChipSocketComposePanel> compose;
    Ref<ChipSocketSummonPanel> summon;
    Ref<ChipPieceCollectionUI> chipCollection;
    int SocketMode() const;
    void SetInfo(int selectedBoardIndex);
    void OnBackClick();
    void OnOutAnimationStart() override;

protected:
    void Start() override;

private:
    bool tabsReady = false;
};

class PreviewSocketBoard : public Component {
public:
    Ref<GameObject> selectedGo;
    Ref<Text> titleTxt;
    Ref<RectTransform> centerPoint;
    Ref<GameObject> priceGo;
    Ref<Text> priceTxt;
    Ref<GameObject> levelGroup;
    std::vector<Ref<Image>> stars;
    Ref<GameObject> thisNoti;
    std::vector<std::vector<Ref<Image>>> grid;
    Vector2 tileSize{22, 22};
    SocketBoardRuntimeInfo* boardInfo = nullptr;
    int index = 0;
    std::function<void(int)> onChosen;

    void SetInfo(int i, SocketBoardRuntimeInfo* info);
    void Refresh();
    void RefreshPrice();
    void RefreshGrid();
    void OnClick();
    void SetSelectState(bool isSelected);
    void OnDiamondChanged(DiamondChangedEvent& e);

protected:
    void Start() override;
    void OnDestroy() override;
};

class SocketBoardUpgradePanel : public BaseUI {
public:
    Ref<Text> titleTxt;
    Ref<FullBoardInfo> beforeFullBoardInfo;
    Ref<FullBoardInfo> afterFullBoardInfo;
    Ref<BoardChipInfo> beforeChipInfo;
    Ref<BoardChipInfo> afterChipInfo;
    Ref<Text> beforeStars;
    Ref<Text> afterStars;
    Ref<Text> priceTxt;
    int boardIndex = -1;
    int upgradePrice = 0;
    void SetInfo(int selectedBoardIndex);
    void OnUpgradeClick();
};

class ChipSocketGeneralPanel : public BaseUI {
public:
    Ref<SocketBoard> board;
    std::vector<Ref<PreviewSocketBoard>> previewBoards;
    Ref<FullBoardInfo> fullBoardInfo;
    Ref<BoardChipInfo> chipDetails;
    Ref<Text> trafficEscapeEnergyTxt;
    Ref<GameObject> notiUpgradeAble;
    Ref<GameObject> notiFreePlayTrainEscape;
    Ref<SocketBoardUpgradePanel> upgradePanel;
    Ref<ChipSocketGameModePanel> socketScreen;
    int selectedBoardIndex = -1;
    // Makes card i; the cards are made when the hub first shows, once the boards exist.
    std::function<PreviewSocketBoard*(int)> makeCard;

    // One card per board, each showing its board, and the first open board chosen. Once.
    void InitCards();
    void SelectBoard(int index);
    void RefreshBoard();
    void RefreshUpgradeNoti();
    void OnUpgradeBoardClick();
    void OnChipSocketClick();
    void OnNanoTrainClick();
    void OnBackClick();
    void OnInAnimationStart() override;
    void OnBoardUpgrade(BoardUpgradeEvent& e);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool cardsReady = false;
};

}  // namespace rh
