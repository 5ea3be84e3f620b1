/*
 * Builds the chip socket user interface in code and runs it: a hub with board cards, a three-tab
 * screen for placing, composing and summoning pieces, and an upgrade pop-up.
 * BuildChipSocketScreens creates the node trees and wires the widgets; clicks and drags then call
 * the socket manager, the player's profile or a live board, and the widgets read their new state
 * back from those. The hub and the placing tab show the same live boards through separate
 * SocketBoard widgets, so a change made in one appears in the other after its next refresh.
 */
#include "station/chips/ChipSocketScreens.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/IconDropdown.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "minigames/MinigameEnergyEvents.h"
#include "progression/SummonResultPanel.h"
#include "services/TrackingManager.h"
#include "shell/AdRequests.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/PlayerEvents.h"
#include "shell/PlayerProfile.h"
#include "shell/PopupBuilder.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/UIMainManager.h"
#include "shell/tutorial/EventTutorialTrigger.h"
#include "station/ChipSocketManager.h"
#include "station/chips/ChipSocketData.h"
#include "station/chips/ChipSocketProfile.h"
#include "station/hub/StationHooks.h"

namespace rh {

namespace sv = socket_view;
using main_screen::ButtonNode;
using main_screen::ImageNode;
using main_screen::Node;
using main_screen::TextNode;

namespace {

// The hub stays open under the upgrade pop-up, which therefore gets the highest of the three
// orders.
constexpr int HUB_ORDER = 18;
constexpr int SCREEN_ORDER = 19;
constexpr int UPGRADE_ORDER = 21;
// The compose tab is built with this many slots and lines, and composing needs a piece in all of
// them.
constexpr int COMPOSE_SLOTS = 3;
constexpr const char* CHIP_TUTORIAL = "FirstTimeChipSocket";
constexpr const char* NANO_TUTORIAL = "FirstTimeNanoTrain";

const Color DIM{0, 0, 0, 0.7f};
using namespace popup_ui::palette;
const Color RED{1, 0, 0, 1};
// Alpha 0 marks "no chip" for the drawing code: ChipColor returns this colour for None, and
// SocketTile::Preview tests the alpha to tell an empty cell from a coloured one.
const Color CLEAR{1, 1, 1, 0};

// Returns null while there is no service manager or it holds no socket manager. The widgets fetch
// the manager at each use rather than keep a pointer, and test the result.
ChipSocketManager* Sockets() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->SocketManager.get() : nullptr;
}
const ChipSocketData* SocketData() {
    return GameManager::Data<ChipSocketData>();
}
PlayerProfile* Player() {
    return GameManager::Profile<PlayerProfile>();
}
int Stage() {
    const PlayerProfile* p = Player();
    return p ? p->currentGameStage : 0;
}
void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.Get()) text->SetText(s);
}
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}
// Accepts a null button, so builders can pass a widget on without a test of their own.
template <class F>
void OnClick(Button* b, F&& f) {
    if (b) b->onClick.AddListener(std::forward<F>(f));
}
// Gives the colour for image k of a piece widget. A widget may have more images than the piece has
// cells; an image beyond the grid becomes clear instead of reading past the columns.
Color PieceCellColor(const ChipPieceInfo* piece, int k, int pieceWidth) {
    if (!piece || piece->chips.empty()) return CLEAR;
    const Vector2Int c = sv::PieceCellOfImage(k, pieceWidth);
    if (c.x >= static_cast<int>(piece->chips.size()) || c.y >= static_cast<int>(piece->chips[0].size())) return CLEAR;
    return ChipColor(piece->chips[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)]);
}
// A null piece clears the whole row of images, which is how slots and previews are emptied.
void ShowPieceImages(const std::vector<Ref<Image>>& images, const ChipPieceInfo* piece, int pieceWidth) {
    for (int k = 0; k < static_cast<int>(images.size()); ++k) {
        if (Image* img = images[static_cast<size_t>(k)].Get()) img->color = PieceCellColor(piece, k, pieceWidth);
    }
}
Color RarityColor(ItemTier tier) {
    switch (tier) {
        case ItemTier::Uncommon:
            return {0.3f, 0.75f, 0.35f, 1};
        case ItemTier::Rare:
            return {0.3f, 0.55f, 0.95f, 1};
        case ItemTier::Epic:
            return {0.7f, 0.35f, 0.9f, 1};
        case ItemTier::Legendary:
            return {0.98f, 0.7f, 0.2f, 1};
        default:
            return {0.55f, 0.55f, 0.6f, 1};
    }
}
// Kept at 1 or more because it is the row length by which an image number is turned into a cell.
// The fallback of 3 matches the 3x3 fallback in PieceImages, so images and colours keep the same
// layout without the table.
int PieceWidth() {
    const ChipSocketData* d = SocketData();
    return d ? std::max(1, d->pieceGridSize.x) : 3;
}

// The station's pop-ups dim a little deeper and fade evenly over 0.2 s each way.
RectTransform* PopupRoot(const std::string& name, RectTransform* canvas, int order) {
    return popup_ui::PopupRoot(name, canvas, order,
                               {.fadeInSeconds = 0.2f, .fadeOutSeconds = 0.2f, .dim = DIM, .fadeEase = Ease::Linear});
}

Text* Label(RectTransform* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos, float font,
            const std::string& text = {}) {
    // The name goes to the outer node, which holds the place and size; the text itself is a child
    // called "Text". Callers get the text, so hiding its game object leaves the outer node in
    // place.
    RectTransform* node = Node(name, parent, anchor, size, pos);
    Text* t = TextNode("Text", node, text, font);
    return t;
}

// A button with a label: a word id when it has the word prefix ("ChipSocket_..."), else the text itself.
Button* TextButton(RectTransform* parent, const std::string& name, Color color, Vector2 anchor, Vector2 size,
                   Vector2 pos, const std::string& label) {
    Button* b = ButtonNode(name, parent, color, anchor, size, pos);
    Text* text = TextNode("Label", b->GetComponent<RectTransform>(), label, 34);
    if (label.starts_with("ChipSocket_")) text->SetWordId(label);
    // The label must not take the pointer, or a press on the words would miss the button under
    // them.
    text->raycastTarget = false;
    return b;
}

// The piece's chip images in a square of `cell` per cell, centred on the parent.
std::vector<Ref<Image>> PieceImages(RectTransform* parent, float cell) {
    std::vector<Ref<Image>> images;
    const ChipSocketData* d = SocketData();
    const Vector2Int size = d ? d->pieceGridSize : Vector2Int{3, 3};
    // All images are placed from the centre of the first cell. Image numbers map to cells through
    // PieceCellOfImage, the same function PieceCellColor uses, so position and colour of image k
    // cannot drift apart.
    const Vector2 first = sv::FirstTileOffset(size, {cell, cell});
    for (int k = 0; k < size.x * size.y; ++k) {
        const Vector2Int c = sv::PieceCellOfImage(k, std::max(1, size.x));
        // An image is 4 units smaller than its cell, which leaves a gap between neighbours: a cell
        // of 60 holds an image of 56, and the next one starts 60 further on.
        Image* img = ImageNode("Chip" + std::to_string(k), parent, CLEAR, {0.5f, 0.5f}, {cell - 4, cell - 4},
                               first + Vector2{static_cast<float>(c.x) * cell, static_cast<float>(c.y) * cell});
        img->raycastTarget = false;
        images.emplace_back(img);
    }
    return images;
}

}  // namespace

// None, and a value without a colour here, gives the clear colour, so callers can paint empty
// cells without a special case.
Color ChipColor(ChipType chip) {
    switch (chip) {
        case ChipType::Red:
            return {0.92f, 0.26f, 0.26f, 1};
        case ChipType::Yellow:
            return {0.97f, 0.85f, 0.25f, 1};
        case ChipType::Green:
            return {0.3f, 0.82f, 0.35f, 1};
        case ChipType::Blue:
            return {0.3f, 0.55f, 0.98f, 1};
        case ChipType::Purple:
            return {0.68f, 0.36f, 0.92f, 1};
        default:
            return CLEAR;
    }
}

// ---------------------------------------------------------------- tiles and board

Color SocketTile::GetBgColor(SocketTileState s) const {
    switch (s) {
        case SocketTileState::Locked:
            return lockBgColor;
        case SocketTileState::Unlock:
        case SocketTileState::Filled:
            return unlockBgColor;
    }
    return {0.5f, 0.5f, 0.5f, 1};
}

// The tile keeps a copy of the data, not a link to the board, so a change on the board shows after
// the next SetInfo. The lock is tested first: a locked tile reads as Locked even if it holds a
// chip.
void SocketTile::SetInfo(const TileInfo& tileInfo) {
    info = tileInfo;
    state = !info.isUnlock ? SocketTileState::Locked
                           : (info.chip != ChipType::None ? SocketTileState::Filled : SocketTileState::Unlock);
    if (Image* b = bg.Get()) b->color = GetBgColor(state);
    if (Image* icon = chipIcon.Get()) icon->color = ChipColor(info.chip);
}

void SocketTile::Preview(ChipType chip) {
    if (Image* icon = chipIcon.Get()) {
        const Color c = ChipColor(chip);
        // A preview takes its alpha from chipPreviewColor, so an empty cell has to be caught
        // first; otherwise it would show up as a tinted square. The other channels are multiplied,
        // which keeps the chip's colour recognisable under the tint.
        icon->color = c.a == 0 ? CLEAR
                               : Color(c.r * chipPreviewColor.r, c.g * chipPreviewColor.g, c.b * chipPreviewColor.b,
                                       chipPreviewColor.a);
    }
}

void SocketTile::Preview() {
    Preview(info.chip);
}

// Works because a preview changes the icon's colour and leaves `info` alone: painting `info` again
// brings back what the board holds.
void SocketTile::CancelPreview() {
    SetInfo(info);
}

void SocketTile::OnBeginDrag(const PointerData& e) {
    // A drag lifts a piece just on an interactable board, in the socketing tab and from a tile
    // that holds a piece; an empty tile has piece id -1. The hub's board is built with
    // `interactable` false, so its tiles ignore drags.
    if (!interactable || !board || !board->socketing || !board->socketing->IsSocketingTab() || info.pieceId < 0) return;
    Log::Infof("Tile Begin Drag ({}, {})", coord.x, coord.y);
    // Set before the panel has agreed to lift the piece. If BeginTakePieceOut turns the request
    // down, the later drag calls still arrive there and end at its `lifted` test.
    isDrag = true;
    board->socketing->BeginTakePieceOut(info, e);
}

void SocketTile::OnDrag(const PointerData& e) {
    if (isDrag && board && board->socketing) board->socketing->OnTakePieceOut(e);
}

void SocketTile::OnEndDrag(const PointerData& e) {
    if (!isDrag) return;
    isDrag = false;
    if (board && board->socketing) board->socketing->FinishTakePieceOut(e);
}

// Creates the tiles, the node for connectors and the advertisement overlays. tileSize has to be
// set before, since the positions and sizes are worked out here once. It runs once for a board
// widget; a second call would add another set of nodes and overlays beside the first.
void SocketBoard::InitBoard(bool interactable) {
    canInteractable = interactable;
    const ChipSocketData* data = SocketData();
    const Vector2Int size = data ? data->socketBoardSize : Vector2Int{5, 5};
    RectTransform* rect = GetComponent<RectTransform>();
    firstTile = sv::FirstTileOffset(size, tileSize);
    grid.assign(static_cast<size_t>(size.x), {});
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            // Tile (2,1) with a tile size of 110 lies 220 to the right of the first tile and 110
            // above it.
            const Vector2 pos =
                firstTile + Vector2{static_cast<float>(x) * tileSize.x, static_cast<float>(y) * tileSize.y};
            Image* bg = ImageNode(fmt::format("Tile{}_{}", x, y), rect, Color(0.3f, 0.33f, 0.42f, 1), {0.5f, 0.5f},
                                  tileSize - Vector2{4, 4}, pos);
            // The background receives the drags for SocketTile, so it must be a raycast target;
            // the chip icon on top is not one, or it would take the pointer away from it.
            bg->raycastTarget = true;
            auto* tile = bg->gameObject()->AddComponent<SocketTile>();
            tile->bg = bg;
            tile->coord = {x, y};
            tile->interactable = interactable;
            tile->board = this;
            Image* icon = ImageNode("Chip", bg->rectTransform(), CLEAR, {0.5f, 0.5f}, tileSize - Vector2{24, 24});
            icon->raycastTarget = false;
            tile->chipIcon = icon;
            grid[static_cast<size_t>(x)].emplace_back(tile);
        }
    }
    // Connectors come and go with the pieces. A node of their own keeps them together between the
    // tiles and the overlays in the child order, however late they are created.
    RectTransform* connectors = Node("Connectors", rect, {0.5f, 0.5f}, {}, {});
    connectorContainer = connectors;
    if (data) {
        for (int i = 0; i < static_cast<int>(data->tileUnlockData.size()); ++i) {
            const sv::StripRect r = sv::StripOverlay(data->tileUnlockData[static_cast<size_t>(i)], firstTile, tileSize);
            Button* overlay = TextButton(rect, "LockAds" + std::to_string(i), Color(0.1f, 0.1f, 0.12f, 0.85f),
                                         {0.5f, 0.5f}, r.size, r.centre, "AD");
            const int index = i;
            // The video can end after the board widget is gone, so the callback holds a Ref and
            // tests it before it unlocks. The completed reward is tracked in either case.
            Ref<SocketBoard> self(this);
            OnClick(overlay, [self, index] {
                AdRequests::ShowRewardedVideo(
                    [self, index] {
                        if (self) self->OnUnlockAction(index);
                        AdRequests::TrackRewardComplete("socket_unlock_tile");
                    },
                    {}, "socket_unlock_tile");
            });
            // The position in this list is the strip's number; Refresh and OnUnlockAction find the
            // overlay by it.
            lockAdsTiles.emplace_back(overlay);
        }
    }
}

// Returns null outside the grid. The preview code relies on this to ask for a piece's cells
// without checking the edges itself.
SocketTile* SocketBoard::TileAt(Vector2Int c) const {
    if (c.x < 0 || c.y < 0 || c.x >= static_cast<int>(grid.size())) return nullptr;
    const auto& column = grid[static_cast<size_t>(c.x)];
    if (c.y >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<size_t>(c.y)].Get();
}

void SocketBoard::SetInfo(int index, SocketBoardRuntimeInfo* info) {
    boardIndex = index;
    // The pointer is not owned, so the live board has to outlive its use here. Null is accepted:
    // Refresh then hides the overlays and leaves the tiles as they are.
    boardInfo = info;
    Refresh();
}

void SocketBoard::Refresh() {
    for (int i = 0; i < static_cast<int>(lockAdsTiles.size()); ++i) {
        bool locked = false;
        if (boardInfo) {
            // Strips are matched by lock.index rather than by their place in the list. An overlay
            // without a locked strip of its number is hidden.
            for (const SocketTileAdsLockInfo& lock : boardInfo->info->adsLocks)
                if (lock.index == i && !lock.isUnlock) locked = true;
        }
        if (Button* b = lockAdsTiles[static_cast<size_t>(i)].Get()) b->gameObject()->SetActive(locked);
    }
    RefreshGrid();
}

// Copies the live board into the tiles and draws the joints between chips anew. Painting the tiles
// also wipes a preview shown on them, so a caller that wants one must draw it after this call.
void SocketBoard::RefreshGrid() {
    if (!boardInfo) return;
    for (int x = 0; x < static_cast<int>(grid.size()); ++x)
        for (int y = 0; y < static_cast<int>(grid[static_cast<size_t>(x)].size()); ++y)
            if (SocketTile* t = TileAt({x, y}); t && x < static_cast<int>(boardInfo->grid.size()))
                t->SetInfo(boardInfo->Tile({x, y}));
    // Used connectors are hidden and put in a pool first, then taken out again as needed.
    // Refreshes after a placement thus reuse the images instead of creating new ones.
    for (auto& c : usingConnectors) {
        if (Image* img = c.Get()) img->gameObject()->SetActive(false);
        connectorPool.push_back(c);
    }
    usingConnectors.clear();
    for (const sv::Connector& c : sv::Connectors(*boardInfo)) {
        Image* img = nullptr;
        // A pooled image may have been destroyed meanwhile; such entries are thrown away until a
        // living one turns up or the pool is empty.
        while (!img && !connectorPool.empty()) {
            img = connectorPool.back().Get();
            connectorPool.pop_back();
        }
        if (!img) {
            img = ImageNode("Connector", connectorContainer.Get(), Color(0.95f, 0.95f, 1, 1), {0.5f, 0.5f}, {});
            img->raycastTarget = false;
        }
        img->gameObject()->SetActive(true);
        const Vector2 a =
            firstTile + Vector2{static_cast<float>(c.cell.x) * tileSize.x, static_cast<float>(c.cell.y) * tileSize.y};
        // A horizontal pair is joined by the connector turned a quarter: wide and flat.
        const Vector2 centre = c.turned ? a + Vector2{tileSize.x / 2, 0} : a + Vector2{0, tileSize.y / 2};
        // The connector sits halfway between two cells: with tiles of 110, a turned one lies 55 to
        // the right of its cell's centre and measures 28 by 12; an upright one lies 55 above and
        // measures 12 by 28.
        img->rectTransform()->Place({0.5f, 0.5f}, c.turned ? Vector2{28, 12} : Vector2{12, 28}, centre);
        img->gameObject()->SetName(c.turned ? "ConnectorTurned" : "Connector");
        usingConnectors.emplace_back(img);
    }
}

void SocketBoard::PreviewAtOrigin(const ChipPieceInfo& piece, Vector2Int centre) {
    const int w = static_cast<int>(piece.chips.size());
    const int h = w > 0 ? static_cast<int>(piece.chips[0].size()) : 0;
    // The centre cell is turned into the lower-left cell exactly as the live board does when it
    // writes a piece. For a 3x3 piece over (2,2) this is (1,1). A different rounding here would
    // show the piece on other tiles than it lands on.
    const Vector2Int origin = centre - Vector2Int{w / 2, h / 2};
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            const ChipType chip = piece.chips[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (chip == ChipType::None) continue;
            if (SocketTile* t = TileAt(origin + Vector2Int{i, j})) {
                t->Preview(chip);
                // Painted tiles are remembered so that CancelPiecePreview can restore just these
                // instead of the whole board.
                previewTiles.emplace_back(t);
            }
        }
}

// Shows where a dragged piece would land and stores that cell in currentPreviewCoord, which
// EndPreviewPiece later uses. If the piece does not fit under its present position, the preview
// falls back to defaultCoord: NO_CELL for a piece from the collection, the former cell for one
// lifted from the board.
void SocketBoard::PreviewPiece(const ChipPieceInfo& piece, Vector2 canvasPoint, Vector2Int defaultCoord) {
    ChipSocketManager* sockets = Sockets();
    RectTransform* rect = GetComponent<RectTransform>();
    if (!boardInfo || !sockets || !rect) return;
    // Both measured from the board's lower-left corner.
    const Vector2 half = rect->Size() * 0.5f;
    const Vector2Int c = sv::CandidateCell(rect->CanvasToLocal(canvasPoint) + half, firstTile + half, tileSize);
    if (sockets->CanPlacePieceInBoard(*boardInfo, piece, c).first) {
        // Drag events come far more often than the cell changes, so an unchanged cell needs no new
        // drawing.
        if (c == currentPreviewCoord) return;
        CancelPiecePreview();
        currentPreviewCoord = c;
        PreviewAtOrigin(piece, c);
        return;
    }
    currentPreviewCoord = defaultCoord;
    CancelPiecePreview();
    if (!(defaultCoord == sv::NO_CELL)) PreviewAtOrigin(piece, defaultCoord);
}

// Restores the tiles but keeps currentPreviewCoord. EndPreviewPiece depends on that: it clears the
// picture first and then places the piece at the remembered cell.
void SocketBoard::CancelPiecePreview() {
    for (auto& t : previewTiles)
        if (SocketTile* tile = t.Get()) tile->CancelPreview();
    previewTiles.clear();
}

// Settles a drag by placing the piece at the last previewed cell. It returns false if there is no
// such cell or the piece no longer fits, and forgets the cell when the test fails, so a caller
// that wants another try must set currentPreviewCoord again. Bonuses are not updated here; the
// socketing panel does that afterwards.
bool SocketBoard::EndPreviewPiece(const std::shared_ptr<ChipPieceInfo>& piece) {
    CancelPiecePreview();
    ChipSocketManager* sockets = Sockets();
    if (currentPreviewCoord == sv::NO_CELL || !piece || !boardInfo || !sockets) return false;
    // The cell was tested when it was previewed; the board may have changed since, so test again.
    if (!sockets->CanPlacePieceInBoard(*boardInfo, *piece, currentPreviewCoord).first) {
        Log::Warningf("Socket board: the piece {} no longer fits at ({}, {})", piece->id, currentPreviewCoord.x,
                      currentPreviewCoord.y);
        currentPreviewCoord = sv::NO_CELL;
        return false;
    }
    sockets->PlacePiece(*boardInfo, piece, currentPreviewCoord);
    currentPreviewCoord = sv::NO_CELL;
    RefreshGrid();
    return true;
}

// Marks the tiles a lifted piece came from. The piece is already off the board by then, so its
// shape and place are taken from the copied placement, not from the tiles.
void SocketBoard::PreviewTakeOffPiece(const ChipPiecePlacementFullInfo& placement) {
    if (!placement.info) return;
    const ChipPieceInfo& piece = *placement.info;
    const int w = static_cast<int>(piece.chips.size());
    const int h = w > 0 ? static_cast<int>(piece.chips[0].size()) : 0;
    const Vector2Int origin = placement.coord - Vector2Int{w / 2, h / 2};
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            const ChipType chip = piece.chips[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (chip == ChipType::None) continue;
            if (SocketTile* t = TileAt(origin + Vector2Int{i, j})) {
                t->Preview(chip);
                previewTiles.emplace_back(t);
            }
        }
}

// Removes the piece and repaints. With shouldReloadChip false the colour counts stay as they were;
// BeginTakePieceOut uses this while the piece is in the air, and FinishTakePieceOut rebuilds them
// if it stays off.
void SocketBoard::TakeOffPiece(const ChipPiecePlacementFullInfo& placement, bool shouldReloadChip) {
    ChipSocketManager* sockets = Sockets();
    if (!sockets || !boardInfo) return;
    const ChipPiecePlacementFullInfo copy = placement;  // the placement lives in the list it is removed from
    sockets->TakeOffPiece(*boardInfo, copy);
    if (shouldReloadChip) boardInfo->ReloadChipCount();
    RefreshGrid();
}

// The pointer leads into the board's list of placements, so adding or removing a placement can
// make it invalid. Copy the entry before changing the board.
const ChipPiecePlacementFullInfo* SocketBoard::GetOnBoardPiece(int pieceId) const {
    if (!boardInfo) return nullptr;
    for (const auto& p : boardInfo->info->pieces)
        if (p.pieceId == pieceId) return &p;
    return nullptr;
}

bool SocketBoard::IsFull() const {
    return boardInfo && boardInfo->IsFull();
}

void SocketBoard::OnUnlockAction(int index) {
    if (!boardInfo) return;
    boardInfo->UnlockAdsTile(index);
    // The live board has changed both record and tiles by now; Refresh hides the strip's overlay
    // and repaints the tiles that have opened.
    Refresh();
    if (index >= 0 && index < static_cast<int>(lockAdsTiles.size()))
        if (Button* b = lockAdsTiles[static_cast<size_t>(index)].Get()) b->gameObject()->SetActive(false);
}

void PreviewPiece::Show(bool shown) {
    gameObject()->SetActive(shown);
}

// The piece is held by shared pointer for the length of the drag, and OnPlacePiece reads it from
// here. Null empties the images.
void PreviewPiece::SetPiece(const std::shared_ptr<ChipPieceInfo>& piece) {
    pieceInfo = piece;
    ShowPieceImages(chipImgs, piece.get(), pieceWidth);
}

void PreviewPiece::SetAnchorPos(Vector2 position) {
    GetComponent<RectTransform>()->anchoredPosition = position;
}

// ---------------------------------------------------------------- bonus widgets

void FullBoardInfo::WriteTexts(bool green) {
    for (int i = 0; i < static_cast<int>(bonusTxts.size()); ++i) {
        Text* t = bonusTxts[static_cast<size_t>(i)].Get();
        if (!t) continue;
        const bool has = i < static_cast<int>(bonuses.size());
        t->gameObject()->SetActive(has);
        if (has) {
            const FullBoardBonusData& b = bonuses[static_cast<size_t>(i)];
            t->SetText(sv::FullBoardBonusText(b.bonusType, green, b.bonusValue));
        }
    }
}

void FullBoardInfo::SetInfo(const SocketBoardRuntimeInfo& b, int level, bool checkFull) {
    board = &b;
    // The list is asked for without the full-board test so that a player sees what a full board
    // would give; WriteTexts then shows by colour whether it applies. With checkFull false, as in
    // the upgrade pop-up, the texts are green whatever the board holds.
    const auto* list = b.GetFullBoardBonuses(level, false);
    bonuses = list ? *list : std::vector<FullBoardBonusData>{};
    WriteTexts(!checkFull || b.IsFull());
}

// Run after the board has changed. The argument decides the background, while the text colour is
// read from the board kept by SetInfo, so that call has to come first.
void FullBoardInfo::SetFull(bool isFull) {
    if (Image* image = bg.Get()) image->color = isFull ? bgFullColor : bgNormalColor;
    WriteTexts(board && board->IsFull());
}

void FullBoardInfo::SetTotalInfo() {
    // The rows are written from the manager's totals over the boards instead of one board's list,
    // so both remembered values are cleared and WriteTexts is not used.
    bonuses.clear();
    board = nullptr;
    std::vector<std::pair<BonusStatsType, int>> entries;
    if (const ChipSocketManager* sockets = Sockets())
        entries.assign(sockets->allBoardFullBonusDict.begin(), sockets->allBoardFullBonusDict.end());
    // The hub always lists at least these two; the defaults stay in the widget, the manager's map is left alone.
    if (entries.empty()) entries = {{BonusStatsType::Attack, 0}, {BonusStatsType::GoldBonus, 0}};
    for (int i = 0; i < static_cast<int>(bonusTxts.size()); ++i) {
        Text* t = bonusTxts[static_cast<size_t>(i)].Get();
        if (!t) continue;
        const bool has = i < static_cast<int>(entries.size());
        t->gameObject()->SetActive(has);
        if (has) {
            const auto& [stat, value] = entries[static_cast<size_t>(i)];
            // A total above 0 is shown as active, a total of 0 as inactive, so the two default
            // lines appear in the inactive colour.
            t->SetText(sv::FullBoardBonusText(stat, value > 0, value));
        }
    }
}

void ChipDetailInfoItem::SetInfo(const BoardChipDetail& detail, bool showCount) {
    if (Image* i = icon.Get()) i->color = ChipColor(detail.chip);
    if (Text* q = quantityTxt.Get()) {
        q->gameObject()->SetActive(showCount);
        q->SetText(std::to_string(detail.count));
    }
    // The bonus is shown as inactive just when the count is shown and is 0. A comparison of base
    // values passes showCount false with no chips counted, and its texts stay in the active
    // colour.
    SetText(bonusTxt, sv::ChipBonusText(!(showCount && detail.count <= 0), detail.bonus));
    SetText(bonusTitle, EnumToString(detail.bonusType) + " ");
}

void BoardChipInfo::Show(const std::map<ChipType, BoardChipDetail>& details, bool showCount) {
    for (int k = 0; k < static_cast<int>(chipInfoItems.size()); ++k) {
        ChipDetailInfoItem* item = chipInfoItems[static_cast<size_t>(k)].Get();
        if (!item) continue;
        // Row k belongs to chipTypes[k], so the order of the rows comes from the list set by
        // BuildChipInfo and not from the map. A colour without details hides its row.
        const bool has = k < static_cast<int>(chipTypes.size()) && details.contains(chipTypes[static_cast<size_t>(k)]);
        item->gameObject()->SetActive(has);
        if (has) item->SetInfo(details.at(chipTypes[static_cast<size_t>(k)]), showCount);
    }
}

void BoardChipInfo::SetInfo(const SocketBoardRuntimeInfo& b, int level) {
    Show(b.GetChipBonuses(level), true);
}

// Shows the bonus per chip at a level, independent of what lies on the board; the upgrade pop-up
// sets two of these side by side. The count is hidden because there is none to show.
void BoardChipInfo::SetBaseInfo(int level) {
    if (const ChipSocketData* d = SocketData()) Show(d->GetChipBaseBonus(level), false);
}

void BoardChipInfo::SetInfoTotal() {
    if (const ChipSocketManager* sockets = Sockets()) Show(sockets->allBoardChipBonusDict, true);
}

// ---------------------------------------------------------------- socketing

bool ChipSocketingPanel::IsSocketingTab() const {
    // Tab 0 is the socketing tab, by the order in which BuildSocketScreen adds them. Pieces can be
    // dragged off the board just there.
    return screen && screen->SocketMode() == 0;
}

// Points the tab at a board and fills its widgets. FullBoardInfo gets its list here, before
// UpdateBoardInfo calls SetFull on it. The event receives the board's id now but is not sent; it
// goes out when a drag changes the board.
void ChipSocketingPanel::SetInfo(int selectedBoardIndex) {
    ChipSocketManager* sockets = Sockets();
    SocketBoardRuntimeInfo* info = sockets ? sockets->GetBoardInfo(selectedBoardIndex) : nullptr;
    if (!info) return;
    if (SocketBoard* b = board.Get()) b->SetInfo(selectedBoardIndex, info);
    if (FullBoardInfo* f = fullBoardInfo.Get()) f->SetInfo(*info, info->info->level, true);
    UpdateBoardInfo();
    boardChangeEvent.boardId = selectedBoardIndex;
}

// Repaints what depends on the chips on the board. The bonus rows use the colour counts, so these
// have to be up to date before the call.
void ChipSocketingPanel::UpdateBoardInfo() {
    SocketBoard* b = board.Get();
    if (!b || !b->boardInfo) return;
    if (FullBoardInfo* f = fullBoardInfo.Get()) f->SetFull(b->IsFull());
    if (BoardChipInfo* c = boardChipInfo.Get()) c->SetInfo(*b->boardInfo, b->boardInfo->info->level);
}

// Moves the dragged piece to the pointer, raised by previewOffsetY so that it stands clear of the
// finger. A false result means there is no piece widget or parent to convert the position with,
// and callers then leave the preview alone.
bool ChipSocketingPanel::FollowFinger(const PointerData& e) {
    PreviewPiece* piece = previewPiece.Get();
    // The dragged piece moves in its parent's rectangle.
    RectTransform* rect = piece ? piece->GetComponent<RectTransform>()->Parent() : nullptr;
    if (!rect) {
        Log::Error("Socketing BeginDrag: cannot convert pointer pos to local recttransform pos");
        return false;
    }
    piece->SetAnchorPos(rect->CanvasToLocal(e.position) + Vector2{0, previewOffsetY});
    return true;
}

// The cell under the piece decides where it lands, not the point under the finger. Since
// FollowFinger shifts the piece, using the pointer's position would choose a cell that lies lower
// than the one the player sees.
Vector2 ChipSocketingPanel::DraggedPieceCanvasPoint() const {
    const PreviewPiece* piece = previewPiece.Get();
    return piece ? piece->GetComponent<RectTransform>()->CanvasCenter() : Vector2{};
}

void ChipSocketingPanel::BeginPlacePiece(const std::shared_ptr<ChipPieceInfo>& piece, const PointerData& e) {
    if (PreviewPiece* p = previewPiece.Get()) {
        p->SetPiece(piece);
        p->Show(true);
    }
    // A drag with no move must not place at a cell left from an earlier drag.
    if (SocketBoard* b = board.Get()) b->currentPreviewCoord = sv::NO_CELL;
    FollowFinger(e);
}

void ChipSocketingPanel::OnPlacePiece(const PointerData& e) {
    if (!FollowFinger(e)) return;
    SocketBoard* b = board.Get();
    PreviewPiece* p = previewPiece.Get();
    // A piece from the collection has no former place on the board, so a position where it does
    // not fit leaves no cell to drop it on.
    if (b && p && p->pieceInfo) b->PreviewPiece(*p->pieceInfo, DraggedPieceCanvasPoint(), sv::NO_CELL);
}

// Ends a drag from the collection and reports whether the piece was placed. The floating piece is
// hidden first, whatever the outcome. A piece already on a board is refused before EndPreviewPiece
// could place it a second time.
bool ChipSocketingPanel::FinishPlacePiece(const std::shared_ptr<ChipPieceInfo>& piece) {
    if (PreviewPiece* p = previewPiece.Get()) p->Show(false);
    SocketBoard* b = board.Get();
    if (!b || !piece || piece->isEquipped || !b->EndPreviewPiece(piece)) return false;
    // The manager's bonuses are updated before the panel is repainted and the event is sent, so
    // listeners that read the totals see the new ones.
    if (ChipSocketManager* sockets = Sockets()) sockets->UpdateAllBonuses();
    UpdateBoardInfo();
    boardChangeEvent.Trigger();
    return true;
}

// Lifts a piece off the board at once rather than on release, so that its own tiles are free and
// it can be moved by a single cell. The placement is kept until the drag ends, because the piece
// may have to go back.
void ChipSocketingPanel::BeginTakePieceOut(const TileInfo& tile, const PointerData& e) {
    SocketBoard* b = board.Get();
    if (!b) return;
    // `tile` is the tile widget's own data, which the repaint in TakeOffPiece overwrites; the
    // piece id is therefore read before that.
    const ChipPiecePlacementFullInfo* placement = b->GetOnBoardPiece(tile.pieceId);
    if (!placement) return;
    // Tested before the piece leaves the board: without a parent to move in, the drag could not be
    // shown, and the piece would already be off.
    if (!previewPiece || !previewPiece->GetComponent<RectTransform>()->Parent()) {
        Log::Error("Socketing BeginDrag: cannot convert pointer pos to local recttransform pos");
        return;
    }
    // Both copies are taken while `placement` still points to a live entry; the next call removes
    // that entry from the list.
    takeOffPlacement = *placement;
    takeOffPiece = placement->info;
    b->TakeOffPiece(takeOffPlacement, false);
    lifted = true;
    previewPiece->SetPiece(takeOffPiece);
    previewPiece->Show(true);
    if (RectTransform* area = takeOffDestination.Get()) area->gameObject()->SetActive(true);
    FollowFinger(e);
    // With the former cell as the current one, releasing the piece without moving it puts it back
    // where it was. The preview is drawn last because TakeOffPiece has just repainted the tiles.
    b->currentPreviewCoord = takeOffPlacement.coord;
    b->PreviewTakeOffPiece(takeOffPlacement);
}

void ChipSocketingPanel::OnTakePieceOut(const PointerData& e) {
    if (!lifted || !FollowFinger(e)) return;
    if (SocketBoard* b = board.Get(); b && takeOffPiece)
        b->PreviewPiece(*takeOffPiece, DraggedPieceCanvasPoint(), takeOffPlacement.coord);
}

// Settles a lifted piece: over the take-off area it stays free, elsewhere it returns to the board.
// `lifted` is cleared first, so a second end of the same drag does nothing. Both outcomes then
// share the update of bonuses, widgets and collection.
void ChipSocketingPanel::FinishTakePieceOut(const PointerData& e) {
    if (!lifted) return;
    lifted = false;
    SocketBoard* b = board.Get();
    RectTransform* area = takeOffDestination.Get();
    if (area) area->gameObject()->SetActive(false);
    bool dropped = false;
    if (FollowFinger(e)) {
        const Vector2 point = DraggedPieceCanvasPoint();
        // The centre of the piece has to be inside the area, in line with how the board chooses
        // its cell.
        dropped = area && area->CanvasRect().Contains(point);
    }
    if (previewPiece) previewPiece->Show(false);
    if (!b) return;
    b->CancelPiecePreview();
    if (dropped) {
        // The piece was lifted without a recount, so its chips are still in the counts. Now that
        // it stays off, they have to be taken out before the bonuses are updated.
        if (b->boardInfo) b->boardInfo->ReloadChipCount();
        if (collection && takeOffPiece) collection->RefreshTileState(takeOffPiece->id);
    } else {
        // Anywhere but the take-off area the piece goes back: to the previewed cell, else to its former one.
        if (b->currentPreviewCoord == sv::NO_CELL) b->currentPreviewCoord = takeOffPlacement.coord;
        // A failed attempt clears the remembered cell, so it is set to the former place before the
        // second try. If that fails as well, the piece stays off the board and the counts are
        // rebuilt without it.
        if (!b->EndPreviewPiece(takeOffPiece)) {
            b->currentPreviewCoord = takeOffPlacement.coord;
            if (!b->EndPreviewPiece(takeOffPiece) && b->boardInfo) {
                Log::Errorf("Socketing: the piece {} could not go back on the board; it is free", takeOffPiece->id);
                b->boardInfo->ReloadChipCount();
            }
        }
    }
    // Runs in both cases, since the piece may have been removed or moved and either can change
    // whether the board is full.
    if (ChipSocketManager* sockets = Sockets()) sockets->UpdateAllBonuses();
    UpdateBoardInfo();
    boardChangeEvent.Trigger();
    if (collection) collection->RefreshData();
    // The drag is over, so the panel gives up its share of the piece; a late drag event finds
    // nothing to preview.
    takeOffPiece.reset();
}

// ---------------------------------------------------------------- collection

void ChipPieceItemUI::SetPiece(const std::shared_ptr<ChipPieceInfo>& piece) {
    pieceInfo = piece;
    // A card without a piece is hidden, not destroyed; pages reuse their cards for whatever run of
    // pieces they show next.
    gameObject()->SetActive(piece != nullptr);
    if (!piece) return;
    if (Image* b = bg.Get()) b->color = RarityColor(piece->rarity);
    RefreshState();
    ShowPieceImages(chipImgs, piece.get(), PieceWidth());
}

void ChipPieceItemUI::RefreshState() {
    if (!pieceInfo) return;
    // Being placed on a board wins over being chosen for composing, so one mark is shown at a
    // time. The "new" tag is independent of both.
    state = pieceInfo->isEquipped ? PieceState::Equipped
                                  : (pieceInfo->isComposeSelected ? PieceState::ComposeSelected : PieceState::Free);
    SetShown(usedGo, state == PieceState::Equipped);
    SetShown(composeSelectGo, state == PieceState::ComposeSelected);
    SetShown(newTagGo, collection && collection->IsNewPiece(pieceInfo->id));
}

// The mark is kept in the piece, not in the card, so it survives when the page turns and another
// card shows the piece.
void ChipPieceItemUI::SetComposeSelected(bool isSelected) {
    if (!pieceInfo) return;
    pieceInfo->isComposeSelected = isSelected;
    RefreshState();
}

void ChipPieceItemUI::OnPointerClick(const PointerData&) {
    // Selecting may refill this card with another piece: keep the tapped one.
    const std::shared_ptr<ChipPieceInfo> piece = pieceInfo;
    if (!piece || !collection) return;
    collection->RemoveNewPiece(piece->id);
    SetShown(newTagGo, false);
    ChipSocketGameModePanel* screen = collection->screen;
    // Outside the compose tab a tap does no more than remove the "new" tag. A placed piece cannot
    // be chosen, as composing would use up a piece that lies on a board.
    if (!screen || screen->SocketMode() != 1 || piece->isEquipped) return;
    ChipSocketComposePanel* compose = screen->compose.Get();
    if (!compose) return;
    if (piece->isComposeSelected) {
        SetComposeSelected(false);
        compose->OnChipDeSelect(*piece);
    } else if (!compose->IsFullSlot()) {
        // The mark is set before the panel is told. OnChipSelect may narrow the list and refill
        // this card, and SetComposeSelected afterwards would mark whichever piece the card shows
        // by then.
        SetComposeSelected(true);
        compose->OnChipSelect(piece);
    }
    Log::Infof("OnPointerClick : piece {}", piece->id);
}

void ChipPieceItemUI::OnBeginDrag(const PointerData& e) {
    if (!pieceInfo || !collection) return;
    // The tag goes away even if the drag is turned down below, because the player has noticed the
    // piece.
    collection->RemoveNewPiece(pieceInfo->id);
    SetShown(newTagGo, false);
    ChipSocketGameModePanel* screen = collection->screen;
    if (!screen || screen->SocketMode() != 0) return;
    Log::Infof("OnBeginDrag : piece {}", pieceInfo->id);
    if (pieceInfo->isEquipped || !screen->socketing) return;
    // Set just after the tests have passed. OnDrag and OnEndDrag go by it, so a refused drag has
    // no effect to the end.
    isDrag = true;
    screen->socketing->BeginPlacePiece(pieceInfo, e);
}

void ChipPieceItemUI::OnDrag(const PointerData& e) {
    if (isDrag && collection && collection->screen && collection->screen->socketing)
        collection->screen->socketing->OnPlacePiece(e);
}

void ChipPieceItemUI::OnEndDrag(const PointerData&) {
    if (!isDrag) return;
    isDrag = false;
    if (!collection || !collection->screen || !collection->screen->socketing) return;
    Log::Infof("OnEndDrag : piece {}", pieceInfo ? pieceInfo->id : -1);
    // After a successful placement this card has to show its piece as placed; a failed one changed
    // nothing on the piece.
    if (collection->screen->socketing->FinishPlacePiece(pieceInfo)) RefreshState();
}

// ---------------------------------------------------------------- the collection

void ChipPiecePageUI::Init(int max) {
    itemCountMax = std::min(max, static_cast<int>(pieceItems.size()));
    for (int k = itemCountMax; k < static_cast<int>(pieceItems.size()); ++k)
        if (ChipPieceItemUI* item = pieceItems[static_cast<size_t>(k)].Get()) item->SetPiece(nullptr);
}

void ChipPiecePageUI::SetInfo(const std::vector<std::shared_ptr<ChipPieceInfo>>& pieces, int start, int count) {
    // An empty list leaves the cards untouched; the collection hides the whole page in that case.
    if (pieces.empty()) return;
    for (int k = 0; k < static_cast<int>(pieceItems.size()); ++k) {
        const int i = start + k;
        // With 11 pieces, start 8 and count 8, cards 0 to 2 get pieces 8 to 10 and the others are
        // emptied. That keeps a short last page from showing pieces of the page before.
        const bool has = k < std::min(count, itemCountMax) && i >= 0 && i < static_cast<int>(pieces.size());
        if (ChipPieceItemUI* item = pieceItems[static_cast<size_t>(k)].Get())
            item->SetPiece(has ? pieces[static_cast<size_t>(i)] : nullptr);
    }
}

void ChipPiecePageUI::RefreshPiece(int pieceId) {
    for (auto& item : pieceItems)
        if (item && item->pieceInfo && item->pieceInfo->id == pieceId) item->RefreshState();
}

namespace {

constexpr const char* SHOWN_PAGE = "Page";
constexpr const char* SPARE_PAGE = "SparePage";
// The place of a name is the option number that the filter helpers convert to and from, and the
// log lines index these arrays with it. A changed order here has to be matched there.
constexpr std::array<const char*, 5> CHIP_OPTIONS = {"Red", "Yellow", "Green", "Purple", "All"};
constexpr std::array<const char*, 6> RARITY_OPTIONS = {"Common", "Uncommon", "Rare", "Epic", "Legendary", "All"};

// The options of a dropdown, option i with icon i of its sprite list while i < `withIcons`.
template <size_t N>
std::vector<DropdownOption> DropdownOptions(const std::array<const char*, N>& names, size_t withIcons,
                                            const std::string* (SpriteCollection::*icon)(int) const) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    std::vector<DropdownOption> options;
    for (size_t i = 0; i < N; ++i) {
        // Options without an icon get an empty name. The colour list passes one less than its
        // length, so its last entry, "All", has none.
        const std::string* sprite = sprites && i < withIcons ? (sprites->*icon)(static_cast<int>(i)) : nullptr;
        options.push_back({names[i], sprite ? *sprite : std::string()});
    }
    return options;
}

RectTransform* PageRect(ChipPiecePageUI* page) {
    return page ? page->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

// Prepares pages and dropdowns once. RefreshData calls this on first use, and this ends with
// RefreshData, so the flag is set at the top; set at the end, the two would call each other
// without stop.
void ChipPieceCollectionUI::Init() {
    if (initialized_) return;
    initialized_ = true;
    pageQueue.clear();
    for (auto& page : pages) {
        if (!page) continue;
        page->Init(piecePerPage);
        // At the start no page is shown: all go to the queue, and ShowPage takes out what it
        // needs.
        ReturnPage(page.Get());
    }
    NamePages();
    if (RectTransform* first = pages.empty() ? nullptr : PageRect(pages.front().Get()))
        pageOriginPos = first->anchoredPosition;
    if (IconDropdown* chips = chipTypeDropdown.Get()) {
        chips->SetOptions(
            DropdownOptions(CHIP_OPTIONS, CHIP_OPTIONS.size() - 1, &SpriteCollection::GetIconChipDropdown));
        // Set without notice, since the change handlers would each reload the list. One reload at
        // the end covers both filters.
        chips->SetValueWithoutNotify(sv::ChipFilterToInt(chipFilterValue));
    }
    if (IconDropdown* rarities = rarityDropdown.Get()) {
        rarities->SetOptions(
            DropdownOptions(RARITY_OPTIONS, RARITY_OPTIONS.size(), &SpriteCollection::GetIconRarityDropdown));
        rarities->SetValueWithoutNotify(sv::RarityFilterToInt(rarityFilterValue));
    }
    RefreshData();
}

// Hands out the page returned last and shows it. Null means that the queue is empty or its entry
// no longer exists; ShowPage then reuses the page on screen.
ChipPiecePageUI* ChipPieceCollectionUI::TakePage() {
    if (pageQueue.empty()) return nullptr;
    ChipPiecePageUI* page = pageQueue.back().Get();
    pageQueue.pop_back();
    if (page) page->gameObject()->SetActive(true);
    return page;
}

void ChipPieceCollectionUI::ReturnPage(ChipPiecePageUI* page) {
    if (!page) return;
    page->gameObject()->SetActive(false);
    pageQueue.emplace_back(page);
}

void ChipPieceCollectionUI::NamePages() {
    // One page answers to "Page": the one shown, else (nothing to show) the first.
    ChipPiecePageUI* named = curPage ? curPage.Get() : (pages.empty() ? nullptr : pages.front().Get());
    for (auto& page : pages)
        if (page) page->gameObject()->SetName(page.Get() == named ? SHOWN_PAGE : SPARE_PAGE);
}

// Brings a slide to its end state at once, whether the tween has run out or another request cuts
// it short. The leaving page goes back to the queue, the new one to its resting place, and the
// target becomes the current page.
void ChipPieceCollectionUI::FinishPageSlide() {
    if (!isPageChanging) return;
    // Stops a cut-short tween from moving the pages further or reaching its callback later.
    pageSlide_.Kill();
    ReturnPage(slidingOut_.Get());
    slidingOut_ = nullptr;
    if (RectTransform* rect = PageRect(curPage.Get())) rect->anchoredPosition = pageOriginPos;
    isPageChanging = false;
    currentPageIndex = slideTarget_;
}

// Reloads the pieces that pass both filters and shows them. It runs after changes to the
// collection, the filters or the board, so the number of pages may have changed in between.
void ChipPieceCollectionUI::RefreshData() {
    if (!initialized_) {
        Init();
        return;
    }
    // A running slide is settled first; otherwise the page leaving the screen would not be back in
    // the queue when the next one is taken.
    FinishPageSlide();
    const ChipSocketManager* sockets = Sockets();
    pieceInfos = sockets ? sockets->GetPiecesByFilter(rarityFilterValue, chipFilterValue)
                         : std::vector<std::shared_ptr<ChipPieceInfo>>{};
    totalPages = sv::PageCount(static_cast<int>(pieceInfos.size()), piecePerPage);
    if (totalPages == 0) {
        SetText(pageTxt, sv::PageText(0, 0));
        if (prevBtn) prevBtn->SetInteractable(false);
        if (nextBtn) nextBtn->SetInteractable(false);
        // With nothing to show, the page on screen goes back to the queue and the index to 0, so
        // the next non-empty list starts at its first page.
        ReturnPage(curPage.Get());
        curPage = nullptr;
        NamePages();
        currentPageIndex = 0;
        return;
    }
    // A refresh keeps the page the player was on while it still exists.
    ShowPage(std::min(currentPageIndex, totalPages - 1));
}

// Shows page p, with a slide if asked and if there are two page objects. A number outside the list
// is ignored, which also covers an empty list.
void ChipPieceCollectionUI::ShowPage(int p, bool pageTween) {
    if (p < 0 || p >= totalPages) return;
    FinishPageSlide();
    if (prevBtn) prevBtn->SetInteractable(p > 0);
    if (nextBtn) nextBtn->SetInteractable(p < totalPages - 1);
    SetText(pageTxt, sv::PageText(p, totalPages));
    ChipPiecePageUI* old = curPage.Get();
    // The old page is still out of the queue here, so another object is handed out. Returned
    // before this line, the old page itself would come back and there would be nothing to slide
    // out.
    ChipPiecePageUI* page = TakePage();
    if (!page) {
        // A single page object: it shows the new run in place.
        page = old;
        old = nullptr;
    }
    if (!page) return;
    page->SetInfo(pieceInfos, p * piecePerPage, piecePerPage);
    curPage = page;
    NamePages();
    RectTransform* in = PageRect(page);
    RectTransform* out = PageRect(old);
    if (pageTween && out && in) {
        // Forward, the new page enters from the right and the old one leaves to the left; backward
        // it is reversed. currentPageIndex still holds the old page, because FinishPageSlide
        // updates it when the slide ends.
        const Vector2 offset(p > currentPageIndex ? PAGE_SLIDE_DISTANCE : -PAGE_SLIDE_DISTANCE, 0);
        isPageChanging = true;
        slidingOut_ = old;
        slideTarget_ = p;
        in->anchoredPosition = pageOriginPos + offset;
        const Vector2 outEnd = pageOriginPos - offset;
        // The tween runs on after this call and the pages may be destroyed meanwhile, so its
        // functions hold Refs and do nothing once these are empty.
        Ref<RectTransform> inRef(in);
        Ref<RectTransform> outRef(out);
        Ref<ChipPieceCollectionUI> self(this);
        pageSlide_ = Tween::NewSequence();
        pageSlide_
            .Append(Tween::To([outRef] { return outRef ? outRef->anchoredPosition : Vector2(); },
                              [outRef](Vector2 v) {
                                  if (outRef) outRef->anchoredPosition = v;
                              },
                              outEnd, PAGE_SLIDE_SECONDS))
            .Join(Tween::To([inRef] { return inRef ? inRef->anchoredPosition : Vector2(); },
                            [inRef](Vector2 v) {
                                if (inRef) inRef->anchoredPosition = v;
                            },
                            pageOriginPos, PAGE_SLIDE_SECONDS))
            .AppendCallback([self] {
                if (self) self->FinishPageSlide();
            });
        pageSlide_.SetUpdate(true).SetLink(LifeToken());
        return;
    }
    // Without a slide the change is complete here: the old page goes back, and the new one is put
    // at rest, as an earlier slide may have left it to one side.
    ReturnPage(old);
    isPageChanging = false;
    currentPageIndex = p;
    if (in) in->anchoredPosition = pageOriginPos;
}

void ChipPieceCollectionUI::OnPrevBtnClick() {
    // A tap during a slide is dropped, since currentPageIndex still names the page being left and
    // would lead to the wrong neighbour.
    if (isPageChanging) return;
    if (currentPageIndex > 0) ShowPage(currentPageIndex - 1, true);
}

void ChipPieceCollectionUI::OnNextBtnClick() {
    if (isPageChanging) return;
    if (currentPageIndex < totalPages - 1) ShowPage(currentPageIndex + 1, true);
}

// With dropdowns the change goes through their value, so that what they display and what is
// filtered agree; their change handlers then set the filter and reload. Without a dropdown the
// field is set and the list reloaded here, if the filter differs.
void ChipPieceCollectionUI::SetFilter(RarityFilter rarity, ChipFilter chip) {
    if (IconDropdown* rarities = rarityDropdown.Get()) {
        rarities->SetValue(sv::RarityFilterToInt(rarity));
    } else if (rarity != rarityFilterValue) {
        rarityFilterValue = rarity;
        RefreshData();
    }
    if (IconDropdown* chips = chipTypeDropdown.Get()) {
        chips->SetValue(sv::ChipFilterToInt(chip));
    } else if (chip != chipFilterValue) {
        chipFilterValue = chip;
        RefreshData();
    }
}

// While compose slots are filled, the list stays on one rarity; the colour filter remains free.
void ChipPieceCollectionUI::SetLockRarityFilter(bool isLock) {
    if (rarityDropdown) rarityDropdown->SetInteractable(!isLock);
}

void ChipPieceCollectionUI::OnDropdownChipTypeChange() {
    // A missing dropdown passes -1 as the option, and the helper decides which filter that means.
    chipFilterValue = sv::ChipFilterFromOption(chipTypeDropdown ? chipTypeDropdown->value() : -1);
    Log::Infof("chipFilterValue: {}", CHIP_OPTIONS[static_cast<size_t>(sv::ChipFilterToInt(chipFilterValue))]);
    // Another filter gives another list, so the old page number means nothing in it.
    currentPageIndex = 0;
    RefreshData();
}

void ChipPieceCollectionUI::OnDropdownRarityChange() {
    rarityFilterValue = sv::RarityFilterFromOption(rarityDropdown ? rarityDropdown->value() : -1);
    Log::Infof("rarityFilterValue: {}", RARITY_OPTIONS[static_cast<size_t>(sv::RarityFilterToInt(rarityFilterValue))]);
    currentPageIndex = 0;
    RefreshData();
}

// The list of new pieces lives in the widget and is not saved. It is emptied when the screen
// closes, and an id is entered once.
void ChipPieceCollectionUI::AddNewPiece(int id) {
    if (!IsNewPiece(id)) tempNewPieces.push_back(id);
}
void ChipPieceCollectionUI::RemoveNewPiece(int id) {
    std::erase(tempNewPieces, id);
}
bool ChipPieceCollectionUI::IsNewPiece(int id) const {
    return std::find(tempNewPieces.begin(), tempNewPieces.end(), id) != tempNewPieces.end();
}

void ChipPieceCollectionUI::RefreshTileState(int pieceId) {
    // Just the page on screen is updated; the spare one is filled afresh before it is shown again.
    if (ChipPiecePageUI* page = curPage.Get()) page->RefreshPiece(pieceId);
}

// ---------------------------------------------------------------- compose

void ChipComposeSlotUI::SetInfo(int i, const std::shared_ptr<ChipPieceInfo>& p) {
    index = i;
    piece = p;
    // The plus sign is hidden here for a null piece too, so a caller that empties a slot through
    // this method has to show it again, as OnChipDeSelect does.
    SetShown(plusGo, false);
    if (Image* b = bg.Get()) b->color = RarityColor(p ? p->rarity : ItemTier::Common);
    ShowPieceImages(chipImgs, p.get(), PieceWidth());
}

// Empties the slot and gives its piece back to the collection. The piece's mark is cleared before
// its card is refreshed, because the card reads the mark from the piece.
void ChipComposeSlotUI::ResetInfo() {
    if (piece) {
        piece->isComposeSelected = false;
        if (compose && compose->collection) compose->collection->RefreshTileState(piece->id);
    }
    if (compose) compose->SetLine(index, false);
    piece.reset();
    if (Image* b = bg.Get()) b->color = RarityColor(ItemTier::Common);
    SetShown(plusGo, true);
    ShowPieceImages(chipImgs, nullptr, PieceWidth());
    // Asked after this slot's piece is gone, so the last slot to be emptied releases the rarity
    // filter.
    if (compose && compose->IsAllEmpty() && compose->collection) compose->collection->SetLockRarityFilter(false);
}

void ChipSocketComposePanel::OnChipSelect(std::shared_ptr<ChipPieceInfo> piece) {
    // By value: narrowing the list refills the cards, the one that was tapped included.
    if (!piece) return;
    if (ChipPieceCollectionUI* c = collection) {
        const RarityFilter flag = sv::RarityFlag(piece->rarity);
        // Choosing the first piece narrows the list to its rarity and widens the colours again, so
        // the pieces that can join it are in view. Later pieces come from that list and leave the
        // filter as it is.
        if (c->rarityFilterValue != flag) c->SetFilter(flag, ChipFilter::All);
        c->SetLockRarityFilter(true);
    }
    for (auto& s : slots) {
        // The piece goes to the first free slot. ChipPieceItemUI has tested for one before the
        // call; with none free the piece would be marked without lying in a slot.
        if (ChipComposeSlotUI* slot = s.Get(); slot && slot->IsEmpty()) {
            slot->SetInfo(slot->index, piece);
            SetLine(slot->index, true);
            return;
        }
    }
}

// The card has already removed the mark from the piece, so just the slot and its line are cleared.
// The slot is found by its piece, as the card does not know where it lies.
void ChipSocketComposePanel::OnChipDeSelect(const ChipPieceInfo& piece) {
    for (auto& s : slots) {
        if (ChipComposeSlotUI* slot = s.Get(); slot && slot->ContainPiece(piece)) {
            slot->piece.reset();
            slot->SetInfo(slot->index, nullptr);
            SetShown(slot->plusGo, true);
            SetLine(slot->index, false);
        }
    }
    if (IsAllEmpty() && collection) collection->SetLockRarityFilter(false);
}

void ChipSocketComposePanel::SetLine(int index, bool isOn) {
    if (index < 0 || index >= static_cast<int>(socketLines.size())) return;
    if (Image* line = socketLines[static_cast<size_t>(index)].Get()) line->color = isOn ? lineOn : lineOff;
}

// A slot that no longer exists counts as empty here and as not filled in IsFullSlot. The full test
// therefore also guarantees that OnComposeClick can use the slots without further checks.
bool ChipSocketComposePanel::IsAllEmpty() const {
    return std::all_of(slots.begin(), slots.end(), [](const Ref<ChipComposeSlotUI>& s) { return !s || s->IsEmpty(); });
}

bool ChipSocketComposePanel::IsFullSlot() const {
    return std::all_of(slots.begin(), slots.end(), [](const Ref<ChipComposeSlotUI>& s) { return s && !s->IsEmpty(); });
}

void ChipSocketComposePanel::OnComposeClick() {
    if (!IsFullSlot()) {
        ScreenHooks::ShowTooltip("Fill All Slots");
        return;
    }
    // The pieces are copied out of the slots before composing, so they stay alive through the call
    // whatever the manager removes.
    std::vector<std::shared_ptr<ChipPieceInfo>> inputs;
    for (auto& s : slots)
        inputs.push_back(s->piece);
    ChipSocketManager* sockets = Sockets();
    std::shared_ptr<ChipPieceInfo> result = sockets ? sockets->ComposePiece(inputs) : nullptr;
    // If nothing was composed, the slots keep their pieces and the player can go on from there.
    if (!result) return;
    // Done before the list is reloaded, so that the rarity filter is free again and can be widened
    // to show the result.
    ResetAllSlots();
    if (auto* panel = SceneManager::FindObjectOfType<SummonResultPanel>(true))
        panel->SetInfosAndShow({result->id}, SummonItemType::ChipShard);
    if (collection) {
        // The id is noted as new before the reload, because the cards ask for it while they are
        // being filled.
        collection->AddNewPiece(result->id);
        collection->RefreshData();
        collection->SetFilter(RarityFilter::All, ChipFilter::All);
    }
}

void ChipSocketComposePanel::ResetAllSlots() {
    for (auto& s : slots)
        if (s) s->ResetInfo();
    // Covers lines that have no slot behind them; a slot switches off its own line when it is
    // reset.
    for (int i = 0; i < static_cast<int>(socketLines.size()); ++i)
        SetLine(i, false);
    if (collection) collection->SetLockRarityFilter(false);
}

// ---------------------------------------------------------------- summon

void ChipSocketSummonPanel::SetAdsTxt() {
    const ChipSummonData* data = GameManager::Data<ChipSummonData>();
    const ChipSocketProfile* profile = GameManager::Profile<ChipSocketProfile>();
    // Both the daily limit and today's count are needed, so the text is left as it is if the table
    // or the profile is missing.
    if (data && profile) SetText(summonAdsTxt, sv::AdsSummonText(data->summonAdsPerDay, profile->todaySummonAdsCount));
}

// Shows the player's chips, both prices and the dots that invite a summon. The widgets named X5
// show the price for six, in step with SummonX5Click, which asks for 6.
void ChipSocketSummonPanel::SetChipAmount() {
    const PlayerProfile* player = Player();
    const ChipSummonData* data = GameManager::Data<ChipSummonData>();
    if (!player || !data) return;
    SetText(chipTxt, sv::ChipAmountText(player->currentChip));
    const bool x1 = player->CanConsumeChip(BigInteger(data->summonX1Price));
    const bool x6 = player->CanConsumeChip(BigInteger(data->summonX6Price));
    SetText(summonX1PriceTxt, std::to_string(data->summonX1Price));
    SetText(summonX5PriceTxt, std::to_string(data->summonX6Price));
    // The prices turn red when the chips do not suffice, even while the feature is closed; the
    // dots below also need it to be open.
    if (Text* t = summonX1PriceTxt.Get()) t->color = x1 ? Color::white() : RED;
    if (Text* t = summonX5PriceTxt.Get()) t->color = x6 ? Color::white() : RED;
    const ChipSocketManager* sockets = Sockets();
    const bool open = sockets && sockets->IsFeatureOpened();
    SetShown(notiSumX1, open && x1);
    SetShown(notiSumX5, open && x6);
}

void ChipSocketSummonPanel::OnInAnimationStart() {
    SetChipAmount();
    SetAdsTxt();
}

// Shows the result panel for newly drawn pieces. Null entries are left out, and with none left
// there is no panel, which is how a summon that gave nothing ends quietly.
void ChipSocketSummonPanel::ShowSummoned(const std::vector<std::shared_ptr<ChipPieceInfo>>& pieces) {
    std::vector<int> ids;
    for (const auto& p : pieces)
        if (p) ids.push_back(p->id);
    if (ids.empty()) return;
    if (collection)
        for (int id : ids)
            collection->AddNewPiece(id);
    if (auto* panel = SceneManager::FindObjectOfType<SummonResultPanel>(true))
        panel->SetInfosAndShow(ids, SummonItemType::ChipShard);
    if (collection) collection->RefreshData();
}

void ChipSocketSummonPanel::SummonX1() {
    ChipSocketManager* sockets = Sockets();
    if (!sockets) return;
    const auto pieces = sockets->SummonWithChips(1);
    if (!pieces.empty()) {
        ShowSummoned(pieces);
        // The tutorial moves on just after a summon that gave something; a failed one would
        // otherwise count as the step.
        if (ScreenHooks::RunningTutorial() == CHIP_TUTORIAL)
            DoingTutorialEvent::Trigger(EventTutorialTrigger::SummonChipX1);
    }
    // Runs after a failed summon too, so price colours and dots match what the player has now.
    SetChipAmount();
}

void ChipSocketSummonPanel::SummonX5Click() {
    ChipSocketManager* sockets = Sockets();
    if (!sockets) return;
    ShowSummoned(sockets->SummonWithChips(6));
    SetChipAmount();
}

void ChipSocketSummonPanel::SummonAdsClick() {
    ChipSocketManager* sockets = Sockets();
    // One advertisement at a time: a second tap while one runs would spend the day's summons twice.
    if (!sockets || !sockets->CanSummonByAds() || adsRunning) return;
    Ref<ChipSocketSummonPanel> self(this);
    // The flag takes what ShowRewardedVideo returns and is cleared by both handlers, so the button
    // works again whether the video gives its reward or not.
    adsRunning = AdRequests::ShowRewardedVideo(
        [self] {
            if (self) self->adsRunning = false;
            // The manager is fetched again when the video ends rather than carried over from the
            // click. The reward is then given even if the panel has gone; just the display depends
            // on `self`.
            ChipSocketManager* s = Sockets();
            if (!s) return;
            const auto pieces = s->SummonAfterAds();
            if (self) self->ShowSummoned(pieces);
            AdRequests::TrackRewardComplete("summon_chip");
            if (self) self->SetAdsTxt();
        },
        [self] {
            if (self) self->adsRunning = false;
        },
        "summon_chip");
}

// ---------------------------------------------------------------- the three-tab screen

int ChipSocketGameModePanel::SocketMode() const {
    const TabsUI* tabs = socketTabs.Get();
    // Without a tab bar the screen counts as being in the socketing tab, number 0.
    return tabs ? tabs->CurrentTabIndex() : 0;
}

void ChipSocketGameModePanel::Start() {
    BaseUI::Start();
}

// Prepares the screen for a board and opens it. The board and the list are filled first, so they
// are up to date when the screen appears.
void ChipSocketGameModePanel::SetInfo(int selectedBoardIndex) {
    if (ChipSocketingPanel* s = socketing.Get()) s->SetInfo(selectedBoardIndex);
    if (ChipPieceCollectionUI* c = chipCollection.Get()) c->RefreshData();
    // The screen shows first: its tab contents wake hidden with it, then the tab bar shows Socketing.
    Show();
    if (TabsUI* tabs = socketTabs.Get()) {
        // The tab bar is set up on the first opening; afterwards it is just returned to its
        // default tab, so reopening does not continue in the tab used last.
        if (!tabsReady) {
            tabsReady = true;
            tabs->SetInfo();
        } else {
            tabs->SetDefaultTab();
        }
    }
}

void ChipSocketGameModePanel::OnOutAnimationStart() {
    ChipPieceCollectionUI* c = chipCollection.Get();
    if (!c) return;
    // New tags last for one visit: what the player did not touch is no longer new next time.
    c->ClearNewPieces();
    // A filter list left open does not greet the player next time.
    for (IconDropdown* dropdown : {c->rarityDropdown.Get(), c->chipTypeDropdown.Get()})
        if (dropdown) dropdown->Hide();
}

// ---------------------------------------------------------------- hub cards

void PreviewSocketBoard::Start() {
    // The event manager keeps `this` until OnDestroy removes it; without that, an event would
    // reach a destroyed card.
    EventManager::Instance().AddListener(this, &PreviewSocketBoard::OnDiamondChanged);
}

void PreviewSocketBoard::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void PreviewSocketBoard::OnDiamondChanged(DiamondChangedEvent&) {
    // A locked board's price colour and dot depend on the player's diamonds, so they follow each
    // change of these.
    RefreshPrice();
}

// Called for a card once its live board is known. The number is shown from 1 while the index
// counts from 0, and the selection is cleared because the hub chooses a board afterwards.
void PreviewSocketBoard::SetInfo(int i, SocketBoardRuntimeInfo* info) {
    index = i;
    boardInfo = info;
    SetText(titleTxt, fmt::format("Board {}", i + 1));
    SetSelectState(false);
    Refresh();
}

// Switches the card between its two faces: price for a locked board, small grid and stars for an
// open one. The parts of the other face are hidden, so it can be called again after the board has
// been bought.
void PreviewSocketBoard::Refresh() {
    if (!boardInfo) return;
    const bool unlocked = boardInfo->info->isUnlock;
    SetShown(priceGo, !unlocked);
    if (RectTransform* c = centerPoint.Get()) c->gameObject()->SetActive(unlocked);
    SetShown(levelGroup, unlocked);
    if (unlocked) {
        RefreshGrid();
        for (int i = 0; i < static_cast<int>(stars.size()); ++i)
            if (Image* s = stars[static_cast<size_t>(i)].Get())
                s->color = i < boardInfo->info->level ? Color(1, 0.85f, 0.3f, 1) : Color(0.3f, 0.3f, 0.35f, 1);
        // Has to be hidden here, as RefreshPrice returns at once for an open board and would leave
        // the dot of the former price.
        SetShown(thisNoti, false);
    }
    RefreshPrice();
}

void PreviewSocketBoard::RefreshPrice() {
    const ChipSocketManager* sockets = Sockets();
    const PlayerProfile* player = Player();
    // An open board has no price to show, and while the feature is closed no dot may call the
    // player here.
    if (!boardInfo || !sockets || !player || boardInfo->info->isUnlock || !sockets->IsFeatureOpened()) return;
    const int price = boardInfo->info->unlockData.Quantity;
    const bool affordable = player->CanConsumeDiamond(BigInteger(price));
    SetShown(thisNoti, affordable);
    SetText(priceTxt, std::to_string(price));
    if (Text* t = priceTxt.Get()) t->color = affordable ? Color::white() : RED;
}

void PreviewSocketBoard::RefreshGrid() {
    RectTransform* parent = centerPoint.Get();
    if (!boardInfo || !parent) return;
    const Vector2Int size = boardInfo->boardSize;
    // The small tiles are created on the first refresh of an open board and only recoloured later.
    // They are made this late because their number comes from the live board, which the builder
    // does not have.
    if (grid.empty()) {
        const Vector2 first = sv::FirstTileOffset(size, tileSize);
        grid.assign(static_cast<size_t>(size.x), {});
        for (int x = 0; x < size.x; ++x)
            for (int y = 0; y < size.y; ++y) {
                Image* img =
                    ImageNode(fmt::format("Mini{}_{}", x, y), parent, GREY, {0.5f, 0.5f}, tileSize - Vector2{2, 2},
                              first + Vector2{static_cast<float>(x) * tileSize.x, static_cast<float>(y) * tileSize.y});
                img->raycastTarget = false;
                grid[static_cast<size_t>(x)].emplace_back(img);
            }
    }
    for (int x = 0; x < size.x && x < static_cast<int>(grid.size()); ++x)
        for (int y = 0; y < size.y && y < static_cast<int>(grid[static_cast<size_t>(x)].size()); ++y)
            if (Image* img = grid[static_cast<size_t>(x)][static_cast<size_t>(y)].Get()) {
                const TileInfo& t = boardInfo->Tile({x, y});
                // The lock is tested before the chip: dark for locked, grey-blue for empty,
                // otherwise the chip's colour.
                img->color = !t.isUnlock
                                 ? Color(0.1f, 0.1f, 0.12f, 1)
                                 : (t.chip == ChipType::None ? Color(0.35f, 0.38f, 0.48f, 1) : ChipColor(t.chip));
            }
}

// Chooses an open board or buys a locked one. The diamonds are taken first, and the board stays
// locked if that fails. The flag is set in the shared record, so the purchase is saved with the
// profile.
void PreviewSocketBoard::OnClick() {
    if (!boardInfo) return;
    if (boardInfo->info->isUnlock) {
        if (onChosen) onChosen(index);
        return;
    }
    PlayerProfile* player = Player();
    if (!player || !player->ConsumeDiamond(BigInteger(boardInfo->info->unlockData.Quantity))) return;
    boardInfo->info->isUnlock = true;
    Refresh();
    // Told last, so that the hub finds the board already open when it decides about the upgrade
    // dot.
    if (onChosen) onChosen(index);
    TrackingManager::TrackEvent("unlock_socket_board", "id", std::to_string(index), "level", std::to_string(Stage()));
}

void PreviewSocketBoard::SetSelectState(bool isSelected) {
    SetShown(selectedGo, isSelected);
}

// ---------------------------------------------------------------- upgrade pop-up

void SocketBoardUpgradePanel::SetInfo(int selectedBoardIndex) {
    ChipSocketManager* sockets = Sockets();
    const ChipSocketData* data = SocketData();
    SocketBoardRuntimeInfo* info = sockets ? sockets->GetBoardInfo(selectedBoardIndex) : nullptr;
    if (!info || !data) return;
    const int level = info->info->level;
    const SocketBoardData* next = data->GetBoardData(level + 1);
    if (!next) {
        ScreenHooks::ShowTooltip("Board is max level");
        return;
    }
    boardIndex = selectedBoardIndex;
    // Kept for OnUpgradeClick, so the sum charged is the one shown here.
    upgradePrice = next->upgradeCost;
    SetText(titleTxt, fmt::format("Board {}", selectedBoardIndex + 1));
    if (beforeChipInfo) beforeChipInfo->SetBaseInfo(level);
    if (afterChipInfo) afterChipInfo->SetBaseInfo(level + 1);
    // The full-board test is off: both columns compare levels, and the chips now on the board must
    // not dim them.
    if (beforeFullBoardInfo) beforeFullBoardInfo->SetInfo(*info, level, false);
    if (afterFullBoardInfo) afterFullBoardInfo->SetInfo(*info, level + 1, false);
    SetText(beforeStars, fmt::format("Level {}", level));
    SetText(afterStars, fmt::format("Level {}", level + 1));
    SetText(priceTxt, std::to_string(upgradePrice));
    Show();
}

void SocketBoardUpgradePanel::OnUpgradeClick() {
    ChipSocketManager* sockets = Sockets();
    SocketBoardRuntimeInfo* info = sockets ? sockets->GetBoardInfo(boardIndex) : nullptr;
    PlayerProfile* player = Player();
    if (!info || !player) return;
    // Tested before the diamonds are taken; Upgrade refuses at the last level, and the player
    // would have paid for nothing.
    if (info->IsMaxLevel()) {
        ScreenHooks::ShowTooltip("Board is max level");
        Hide();
        return;
    }
    if (!player->ConsumeDiamond(BigInteger(upgradePrice))) return;
    // Upgrade sends BoardUpgradeEvent, through which the hub repaints itself, so nothing needs
    // refreshing here.
    info->Upgrade();
    Hide();
    TrackingManager::TrackEvent("upgrade_socket_board", "id", std::to_string(boardIndex), "level",
                                std::to_string(Stage()));
}

// ---------------------------------------------------------------- hub

void ChipSocketGeneralPanel::Start() {
    BaseUI::Start();
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &ChipSocketGeneralPanel::OnBoardUpgrade);
    bus.AddListener<TrafficEscapeEnergyChangeEvent>(this, [this](TrafficEscapeEnergyChangeEvent& e) {
        SetText(trafficEscapeEnergyTxt, fmt::format("{}/{}", e.currentEnergy, e.maxEnergy));
        SetShown(notiFreePlayTrainEscape, e.currentEnergy > 0);
    });
    // The upgrade dot follows the diamonds, not only the choice of a board.
    bus.AddListener<DiamondChangedEvent>(this, [this](DiamondChangedEvent&) { RefreshUpgradeNoti(); });
}

void ChipSocketGeneralPanel::OnDestroy() {
    // Covers the two lambdas above as well, since they were registered with `this` as owner.
    EventManager::Instance().RemoveAllListeners(this);
}

// The totals and cards depend on the level, and so does the price of the following upgrade.
void ChipSocketGeneralPanel::OnBoardUpgrade(BoardUpgradeEvent&) {
    RefreshBoard();
    RefreshUpgradeNoti();
}

// Makes one card for a board. It needs the manager, which may not be there when the screens are
// built, so it runs on opening and simply tries again next time if something is missing.
void ChipSocketGeneralPanel::InitCards() {
    ChipSocketManager* sockets = Sockets();
    if (cardsReady || !sockets || !makeCard) return;
    cardsReady = true;
    const int boards = sockets->BoardCount();
    // Starts after the cards that already exist, so these are kept and just the missing ones are
    // made.
    for (int i = static_cast<int>(previewBoards.size()); i < boards; ++i)
        previewBoards.emplace_back(makeCard(i));
    for (int i = 0; i < boards; ++i)
        if (PreviewSocketBoard* card = previewBoards[static_cast<size_t>(i)].Get())
            card->SetInfo(i, sockets->GetBoardInfo(i));
    // With -1 no board counts as chosen, so SelectBoard below takes effect even for index 0.
    selectedBoardIndex = -1;
    // The first open board is chosen: a locked one would offer the upgrade of a board that gives nothing yet.
    int first = 0;
    for (int i = 0; i < boards; ++i) {
        if (sockets->GetBoardInfo(i)->info->isUnlock) {
            first = i;
            break;
        }
    }
    if (boards > 0) SelectBoard(first);
}

// Runs before the hub is seen. The cards come first, because the refreshes need a chosen board. A
// missing hook gives 0 keys and hides the dot.
void ChipSocketGeneralPanel::OnInAnimationStart() {
    InitCards();
    RefreshBoard();
    RefreshUpgradeNoti();
    const int keys = StationHooks::trafficEscapeKeyCount ? StationHooks::trafficEscapeKeyCount() : 0;
    const int maxKeys = StationHooks::trafficEscapeMaxKey ? StationHooks::trafficEscapeMaxKey() : 0;
    SetText(trafficEscapeEnergyTxt, fmt::format("{}/{}", keys, maxKeys));
    SetShown(notiFreePlayTrainEscape, keys > 0);
}

// Repaints the board, the totals and the cards from live data. It is needed on each opening
// because pieces may have been moved in the socketing screen meanwhile.
void ChipSocketGeneralPanel::RefreshBoard() {
    if (SocketBoard* b = board.Get()) b->Refresh();
    if (FullBoardInfo* f = fullBoardInfo.Get()) f->SetTotalInfo();
    if (BoardChipInfo* c = chipDetails.Get()) c->SetInfoTotal();
    for (auto& card : previewBoards)
        if (card) card->Refresh();
}

// The dot needs an open feature, an open board, a next level and enough diamonds for it. It starts
// as off, so a missing manager, table, profile or board hides it.
void ChipSocketGeneralPanel::RefreshUpgradeNoti() {
    ChipSocketManager* sockets = Sockets();
    const ChipSocketData* data = SocketData();
    const PlayerProfile* player = Player();
    bool on = false;
    if (sockets && data && player && sockets->IsFeatureOpened()) {
        if (const SocketBoardRuntimeInfo* info = sockets->GetBoardInfo(selectedBoardIndex)) {
            const SocketBoardData* next = data->GetBoardData(info->info->level + 1);
            on = info->info->isUnlock && next && player->CanConsumeDiamond(BigInteger(next->upgradeCost));
        }
    }
    SetShown(notiUpgradeAble, on);
}

void ChipSocketGeneralPanel::SelectBoard(int index) {
    ChipSocketManager* sockets = Sockets();
    if (selectedBoardIndex >= 0 && selectedBoardIndex < static_cast<int>(previewBoards.size()) &&
        selectedBoardIndex != index)
        if (PreviewSocketBoard* old = previewBoards[static_cast<size_t>(selectedBoardIndex)].Get())
            old->SetSelectState(false);
    // A board that is already chosen is not set up again, but the dot below is still worked out.
    // That matters after the chosen board has been bought, when its lock no longer stands in the
    // way.
    if (index != selectedBoardIndex && sockets && sockets->GetBoardInfo(index)) {
        selectedBoardIndex = index;
        if (index < static_cast<int>(previewBoards.size()))
            if (PreviewSocketBoard* card = previewBoards[static_cast<size_t>(index)].Get()) card->SetSelectState(true);
        // The hub's board widget is pointed at the other live board; its nodes are reused, so
        // boards are expected to share one size.
        if (SocketBoard* b = board.Get()) b->SetInfo(index, sockets->GetBoardInfo(index));
    }
    RefreshUpgradeNoti();
}

// The last level is tested before the lock, so a tooltip appears just for that case; a locked
// board is written to the log alone.
void ChipSocketGeneralPanel::OnUpgradeBoardClick() {
    ChipSocketManager* sockets = Sockets();
    SocketBoardRuntimeInfo* info = sockets ? sockets->GetBoardInfo(selectedBoardIndex) : nullptr;
    if (!info) return;
    if (info->IsMaxLevel()) {
        ScreenHooks::ShowTooltip("Board is max level");
        return;
    }
    if (!info->info->isUnlock) {
        // A locked board is bought from its card first; upgrading it would raise what it does not yet give.
        Log::Info("Chip sockets: the chosen board is locked; no upgrade");
        return;
    }
    if (SocketBoardUpgradePanel* p = upgradePanel.Get()) p->SetInfo(selectedBoardIndex);
}

void ChipSocketGeneralPanel::OnChipSocketClick() {
    ChipSocketManager* sockets = Sockets();
    const SocketBoardRuntimeInfo* info = sockets ? sockets->GetBoardInfo(selectedBoardIndex) : nullptr;
    if (!info || !info->info->isUnlock) {
        Log::Info("Chip sockets: the chosen board is locked; the socketing screen stays closed");
        return;
    }
    // The screen is filled and shown before the hub hides, and its back button brings the hub up
    // again.
    if (ChipSocketGameModePanel* s = socketScreen.Get()) s->SetInfo(selectedBoardIndex);
    if (ScreenHooks::RunningTutorial() == CHIP_TUTORIAL)
        DoingTutorialEvent::Trigger(EventTutorialTrigger::EnterChipSocket);
    Hide();
}

// With a key the train game starts and the hub closes; without one the energy offer opens over it.
// A hook that is not set is passed over. The tutorial step counts either way.
void ChipSocketGeneralPanel::OnNanoTrainClick() {
    if (StationHooks::trafficEscapeHasKey && StationHooks::trafficEscapeHasKey()) {
        if (StationHooks::enterTrafficEscape) StationHooks::enterTrafficEscape();
        Hide();
    } else if (StationHooks::showTrafficEscapeEnergyOffer) {
        StationHooks::showTrafficEscapeEnergyOffer();
    }
    if (ScreenHooks::RunningTutorial() == NANO_TUTORIAL)
        DoingTutorialEvent::Trigger(EventTutorialTrigger::EnterTrafficEscape);
}

void ChipSocketGeneralPanel::OnBackClick() {
    if (UIMainManager* ui = UIMainManager::ExistingInstance())
        if (TabsUI* tabs = ui->mainTabs.Get()) tabs->OnTabButtonClicked(tabs->defaultTabIndex);
    Hide();
}

// ---------------------------------------------------------------- building

namespace {

// The box grows with its rows: three give a height of 200, with the rows 40, 100 and 160 below the
// top edge.
FullBoardInfo* BuildFullBoardInfo(RectTransform* parent, const std::string& name, Vector2 pos, int slots) {
    Image* bg = ImageNode(name, parent, CARD, {0.5f, 0.5f}, {460, 60.0f * static_cast<float>(slots) + 20}, pos);
    bg->raycastTarget = false;
    auto* info = bg->gameObject()->AddComponent<FullBoardInfo>();
    info->bg = bg;
    for (int i = 0; i < slots; ++i) {
        Text* t = Label(bg->rectTransform(), "Bonus" + std::to_string(i), {0.5f, 1}, {440, 56},
                        {0, -40.0f - 60.0f * static_cast<float>(i)}, 32);
        info->bonusTxts.emplace_back(t);
    }
    return info;
}

// Builds one row per colour of the table's pool and stores the same pool in chipTypes, which Show
// uses to match rows with details. Without the table there are no rows.
BoardChipInfo* BuildChipInfo(RectTransform* parent, const std::string& name, Vector2 pos) {
    RectTransform* node = Node(name, parent, {0.5f, 0.5f}, {460, 300}, pos);
    auto* info = node->gameObject()->AddComponent<BoardChipInfo>();
    const ChipSocketData* d = SocketData();
    info->chipTypes = d ? d->generatePieceChipPool : std::vector<ChipType>{};
    for (int k = 0; k < static_cast<int>(info->chipTypes.size()); ++k) {
        // Rows lie 58 apart: the first three are 30, 88 and 146 below the top edge.
        RectTransform* row =
            Node("Chip" + std::to_string(k), node, {0.5f, 1}, {460, 56}, {0, -30.0f - 58.0f * static_cast<float>(k)});
        auto* item = row->gameObject()->AddComponent<ChipDetailInfoItem>();
        Image* icon = ImageNode("Icon", row, CLEAR, {0, 0.5f}, {44, 44}, {30, 0});
        icon->raycastTarget = false;
        item->icon = icon;
        item->quantityTxt = Label(row, "Count", {0, 0.5f}, {70, 50}, {95, 0}, 30);
        item->bonusTitle = Label(row, "Title", {0.5f, 0.5f}, {200, 50}, {20, 0}, 30);
        item->bonusTxt = Label(row, "Bonus", {1, 0.5f}, {120, 50}, {-70, 0}, 30);
        info->chipInfoItems.emplace_back(item);
    }
    return info;
}

// Lays out two columns, the present level 245 to the left of the centre and the next one 245 to
// the right. The texts stay empty until SetInfo fills them for a board.
SocketBoardUpgradePanel* BuildUpgradePanel(RectTransform* canvas) {
    RectTransform* root = PopupRoot("SocketBoardUpgradePanel", canvas, UPGRADE_ORDER);
    auto* panel = root->gameObject()->AddComponent<SocketBoardUpgradePanel>();
    Image* window = ImageNode("Window", root, WINDOW, {0.5f, 0.5f}, {1000, 1100});
    RectTransform* w = window->rectTransform();
    panel->titleTxt = Label(w, "Title", {0.5f, 1}, {800, 90}, {0, -60}, 52);
    panel->beforeStars = Label(w, "BeforeLevel", {0.5f, 1}, {460, 60}, {-245, -150}, 36);
    panel->afterStars = Label(w, "AfterLevel", {0.5f, 1}, {460, 60}, {245, -150}, 36);
    panel->beforeChipInfo = BuildChipInfo(w, "BeforeChips", {-245, 150});
    panel->afterChipInfo = BuildChipInfo(w, "AfterChips", {245, 150});
    panel->beforeFullBoardInfo = BuildFullBoardInfo(w, "BeforeFull", {-245, -180}, 3);
    panel->afterFullBoardInfo = BuildFullBoardInfo(w, "AfterFull", {245, -180}, 3);
    Button* upgrade = ButtonNode("UpgradeButton", w, GREEN, {0.5f, 0}, {380, 120}, {0, 100});
    panel->priceTxt = Label(upgrade->GetComponent<RectTransform>(), "Price", {0.5f, 0.5f}, {360, 110}, {}, 40);
    Button* close = TextButton(w, "CloseButton", GREY, {1, 1}, {110, 110}, {-70, -70}, "X");
    // The handlers hold a Ref to the panel and test it, so a click that arrives after its end does
    // nothing.
    Ref<SocketBoardUpgradePanel> self(panel);
    OnClick(upgrade, [self] {
        if (self) self->OnUpgradeClick();
    });
    OnClick(close, [self] {
        if (self) self->Hide();
    });
    root->gameObject()->SetActive(true);
    return panel;
}

std::vector<Ref<Image>> CardImages(RectTransform* card, float cell) {
    // The holder is three cells wide and high, room for the usual 3x3 piece: 168 for cells of 56.
    RectTransform* holder = Node("Chips", card, {0.5f, 0.5f}, {cell * 3, cell * 3}, {0, 10});
    return PieceImages(holder, cell);
}

// Card k of a page: four cards a row.
ChipPieceItemUI* BuildCard(RectTransform* page, ChipPieceCollectionUI* collection, int k) {
    // Card 5 is the second of the second row: 5 % 4 = 1 gives x = -125, and 5 / 4 = 1 gives y =
    // -130.
    const float x = -375.0f + 250.0f * static_cast<float>(k % 4);
    const float y = 130.0f - 260.0f * static_cast<float>(k / 4);
    Image* bg = ImageNode("Chip" + std::to_string(k), page, GREY, {0.5f, 0.5f}, {230, 240}, {x, y});
    // The background takes the taps and drags for the card; the layers above it are no raycast
    // targets, so they do not come between.
    bg->raycastTarget = true;
    auto* card = bg->gameObject()->AddComponent<ChipPieceItemUI>();
    card->bg = bg;
    card->collection = collection;
    card->chipImgs = CardImages(bg->rectTransform(), 56);
    Image* used = ImageNode("Used", bg->rectTransform(), Color(0, 0, 0, 0.55f), {0.5f, 0.5f}, {230, 240});
    used->raycastTarget = false;
    TextNode("Label", used->rectTransform(), "Placed", 30)->raycastTarget = false;
    card->usedGo = used->gameObject();
    Image* sel =
        ImageNode("ComposeSelected", bg->rectTransform(), Color(0.3f, 0.9f, 0.4f, 0.4f), {0.5f, 0.5f}, {230, 240});
    sel->raycastTarget = false;
    card->composeSelectGo = sel->gameObject();
    Image* newTag = ImageNode("New", bg->rectTransform(), Color(0.95f, 0.2f, 0.2f, 1), {1, 1}, {60, 36}, {-34, -22});
    newTag->raycastTarget = false;
    card->newTagGo = newTag->gameObject();
    // Comes last, when the parts exist: the card starts empty and hidden until a page fills it.
    card->SetPiece(nullptr);
    return card;
}

// Builds the list of pieces that the three tabs share. The pages are left unfilled; the first
// RefreshData calls Init, which queues them and sets the dropdowns.
ChipPieceCollectionUI* BuildCollection(RectTransform* parent, ChipSocketGameModePanel* screen) {
    RectTransform* node = Node("Inventory", parent, {0.5f, 0}, {1040, 700}, {0, 380});
    auto* collection = node->gameObject()->AddComponent<ChipPieceCollectionUI>();
    collection->screen = screen;
    Image* back = ImageNode("Back", node, CARD, {0.5f, 0.5f}, {1040, 700});
    back->raycastTarget = true;
    // Two page objects: the one shown and the one that slides in when the player turns the page.
    for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
        RectTransform* pageRect = Node("Page", node, {0.5f, 0.5f}, {1000, 520}, {0, 0});
        auto* page = pageRect->gameObject()->AddComponent<ChipPiecePageUI>();
        for (int k = 0; k < collection->piecePerPage; ++k)
            page->pieceItems.emplace_back(BuildCard(pageRect, collection, k));
        collection->pages.emplace_back(page);
    }
    collection->prevBtn = TextButton(node, "PrevButton", GREY, {0, 0}, {120, 90}, {80, 60}, "<");
    collection->nextBtn = TextButton(node, "NextButton", GREY, {1, 0}, {120, 90}, {-80, 60}, ">");
    collection->pageTxt = Label(node, "PageText", {0.5f, 0}, {200, 80}, {0, 60}, 36);
    Ref<ChipPieceCollectionUI> self(collection);
    collection->rarityDropdown =
        IconDropdown::Create(ButtonNode("RarityFilter", node, GREY, {0, 1}, {300, 80}, {170, -50}), 32, CARD);
    // OnDropdownRarityChange reads the new value from the dropdown itself, so the argument is not
    // needed.
    collection->rarityDropdown->onValueChanged = [self](int) {
        if (self) self->OnDropdownRarityChange();
    };
    collection->chipTypeDropdown =
        IconDropdown::Create(ButtonNode("ChipFilter", node, GREY, {1, 1}, {300, 80}, {-170, -50}), 32, CARD);
    collection->chipTypeDropdown->onValueChanged = [self](int) {
        if (self) self->OnDropdownChipTypeChange();
    };
    OnClick(collection->prevBtn.Get(), [self] {
        if (self) self->OnPrevBtnClick();
    });
    OnClick(collection->nextBtn.Get(), [self] {
        if (self) self->OnNextBtnClick();
    });
    return collection;
}

// A tab content of the screen: shown and hidden with the tab bar.
template <class T>
T* TabContent(const std::string& name, RectTransform* parent) {
    RectTransform* node = Node(name, parent, {0.5f, 0.5f}, {1080, 920}, {0, 240});
    main_screen::MakePanelElement(node, true, 0.1f);
    return node->gameObject()->AddComponent<T>();
}

// Creates the three tabs, then the shared collection, the floating piece and the tab bar, and
// links them. The order follows the dependencies: the tabs receive the collection once it exists,
// and the bar needs the finished tabs as its contents.
ChipSocketGameModePanel* BuildSocketScreen(RectTransform* canvas) {
    RectTransform* root = PopupRoot("ChipSocketPanel", canvas, SCREEN_ORDER);
    root->GetComponent<Image>()->color = WINDOW;
    auto* screen = root->gameObject()->AddComponent<ChipSocketGameModePanel>();
    Ref<ChipSocketGameModePanel> self(screen);
    Label(root, "Title", {0.5f, 1}, {700, 90}, {0, -70}, 52)->SetWordId("ChipSocket_Title");
    Button* back = TextButton(root, "BackButton", GREY, {0, 1}, {140, 100}, {90, -70}, "Back");
    OnClick(back, [self] {
        if (self) self->OnBackClick();
    });

    // Socketing
    auto* socketing = TabContent<ChipSocketingPanel>("Socketing", root);
    screen->socketing = socketing;
    socketing->screen = screen;
    RectTransform* sNode = socketing->GetComponent<RectTransform>();
    RectTransform* boardNode = Node("Socket0", sNode, {0.5f, 0.5f}, {550, 550}, {-230, 0});
    auto* board = boardNode->gameObject()->AddComponent<SocketBoard>();
    // Set before InitBoard, which computes the layout from it. Five tiles of 110 fill the node's
    // 550.
    board->tileSize = {110, 110};
    board->socketing = socketing;
    board->InitBoard(true);
    socketing->board = board;
    socketing->fullBoardInfo = BuildFullBoardInfo(sNode, "FullBoard", {290, 250}, 3);
    socketing->boardChipInfo = BuildChipInfo(sNode, "BoardChips", {290, -150});
    // Has the same place and size as the collection, so a piece is taken off by dropping it onto
    // the list it came from. It is hidden except while a piece is lifted.
    Image* takeOff = ImageNode("TakeOffArea", root, Color(0.8f, 0.2f, 0.2f, 0.35f), {0.5f, 0}, {1040, 700}, {0, 380});
    takeOff->raycastTarget = false;
    Text* takeOffText = TextNode("Label", takeOff->rectTransform(), "", 40);
    takeOffText->SetWordId("ChipSocket_TakeOff");
    takeOffText->raycastTarget = false;
    takeOff->gameObject()->SetActive(false);
    socketing->takeOffDestination = takeOff->rectTransform();

    // Compose
    auto* compose = TabContent<ChipSocketComposePanel>("Compose", root);
    screen->compose = compose;
    RectTransform* cNode = compose->GetComponent<RectTransform>();
    for (int i = 0; i < COMPOSE_SLOTS; ++i) {
        // The slots lie at -320, 0 and 320; their lines at half of that, -160, 0 and 160, and
        // lower down.
        const float x = -320.0f + 320.0f * static_cast<float>(i);
        Image* line =
            ImageNode("Line" + std::to_string(i), cNode, compose->lineOff, {0.5f, 0.5f}, {12, 160}, {x * 0.5f, 40});
        line->raycastTarget = false;
        compose->socketLines.emplace_back(line);
        Image* bg = ImageNode("Slot" + std::to_string(i), cNode, RarityColor(ItemTier::Common), {0.5f, 0.5f},
                              {240, 240}, {x, 240});
        auto* slot = bg->gameObject()->AddComponent<ChipComposeSlotUI>();
        slot->bg = bg;
        // The number links the slot to its line: SetLine uses it as the place in socketLines,
        // which is filled in the same order.
        slot->index = i;
        slot->compose = compose;
        slot->chipImgs = CardImages(bg->rectTransform(), 60);
        Text* plus = TextNode("Plus", bg->rectTransform(), "+", 90);
        plus->raycastTarget = false;
        slot->plusGo = plus->gameObject();
        auto* button = bg->gameObject()->AddComponent<Button>();
        button->targetGraphic = bg;
        Ref<ChipComposeSlotUI> s(slot);
        OnClick(button, [s] {
            // A tap on a filled slot gives its piece back; on an empty one it does nothing.
            if (s && !s->IsEmpty()) s->ResetInfo();
        });
        compose->slots.emplace_back(slot);
    }
    Button* composeBtn =
        TextButton(cNode, "ComposeButton", GREEN, {0.5f, 0.5f}, {400, 120}, {0, -80}, "ChipSocket_Compose");
    Ref<ChipSocketComposePanel> c(compose);
    OnClick(composeBtn, [c] {
        if (c) c->OnComposeClick();
    });

    // Summon
    auto* summon = TabContent<ChipSocketSummonPanel>("Summon", root);
    screen->summon = summon;
    RectTransform* mNode = summon->GetComponent<RectTransform>();
    // The price labels are children of the tab and not of the buttons, so they stand below the
    // buttons at their x positions.
    summon->chipTxt = Label(mNode, "ChipAmount", {0.5f, 0.5f}, {500, 80}, {0, 300}, 48);
    Button* x1 = ButtonNode("SummonX1Button", mNode, GREEN, {0.5f, 0.5f}, {300, 160}, {-340, 60});
    TextNode("Label", x1->GetComponent<RectTransform>(), "x1", 40)->raycastTarget = false;
    summon->summonX1PriceTxt = Label(mNode, "SummonX1Price", {0.5f, 0.5f}, {300, 60}, {-340, -50}, 36);
    Image* n1 = ImageNode("Noti", x1->GetComponent<RectTransform>(), RED, {1, 1}, {34, 34}, {-12, -12});
    n1->raycastTarget = false;
    summon->notiSumX1 = n1->gameObject();
    // This is the button for six pieces; its price and dot go to the fields named X5.
    Button* x6 = ButtonNode("SummonX6Button", mNode, ORANGE, {0.5f, 0.5f}, {300, 160}, {0, 60});
    TextNode("Label", x6->GetComponent<RectTransform>(), "x6", 40)->raycastTarget = false;
    summon->summonX5PriceTxt = Label(mNode, "SummonX6Price", {0.5f, 0.5f}, {300, 60}, {0, -50}, 36);
    Image* n6 = ImageNode("Noti", x6->GetComponent<RectTransform>(), RED, {1, 1}, {34, 34}, {-12, -12});
    n6->raycastTarget = false;
    summon->notiSumX5 = n6->gameObject();
    Button* ads =
        ButtonNode("SummonAdsButton", mNode, Color(0.35f, 0.6f, 0.95f, 1), {0.5f, 0.5f}, {300, 160}, {340, 60});
    TextNode("Label", ads->GetComponent<RectTransform>(), "AD", 40)->raycastTarget = false;
    summon->summonAdsTxt = Label(mNode, "SummonAdsCount", {0.5f, 0.5f}, {300, 60}, {340, -50}, 36);
    Ref<ChipSocketSummonPanel> m(summon);
    OnClick(x1, [m] {
        if (m) m->SummonX1();
    });
    OnClick(x6, [m] {
        if (m) m->SummonX5Click();
    });
    OnClick(ads, [m] {
        if (m) m->SummonAdsClick();
    });

    // One collection serves the three tabs, so filter, page and new tags stay the same when the
    // player changes tab.
    ChipPieceCollectionUI* collection = BuildCollection(root, screen);
    screen->chipCollection = collection;
    socketing->collection = collection;
    compose->collection = collection;
    summon->collection = collection;
    // The dragged piece floats above everything of the screen.
    RectTransform* floating = Node("DraggedPiece", root, {0.5f, 0.5f}, {180, 180});
    auto* preview = floating->gameObject()->AddComponent<PreviewPiece>();
    // Set together with the images, as both come from the table's piece size; SetPiece needs the
    // width to find the cell of an image.
    preview->pieceWidth = PieceWidth();
    preview->chipImgs = PieceImages(floating, 60);
    floating->gameObject()->SetActive(false);
    socketing->previewPiece = preview;

    // The tab bar.
    RectTransform* bar = Node("Tabs", root, {0.5f, 1}, {1000, 110}, {0, -190});
    auto* tabs = bar->gameObject()->AddComponent<TabsUI>();
    tabs->tabName = "ChipSocketTab";
    const char* names[] = {"TabSocketing", "TabCompose", "TabSummonChip"};
    const char* labels[] = {"ChipSocket_Socketing", "ChipSocket_Compose", "ChipSocket_Summon"};
    // The order fixes the tab numbers the code tests elsewhere: 0 lets pieces be dragged, 1 lets
    // them be chosen for composing. Names, labels and contents have to be kept in the same order.
    BaseUI* contents[] = {socketing, compose, summon};
    for (int i = 0; i < 3; ++i) {
        Button* b = TextButton(bar, names[i], CARD, {0.5f, 0.5f}, {320, 100},
                               {-330.0f + 330.0f * static_cast<float>(i), 0}, labels[i]);
        tabs->tabBtns.emplace_back(b->gameObject()->AddComponent<TabButtonUI>());
        tabs->tabContents.emplace_back(contents[i]);
    }
    screen->socketTabs = tabs;
    root->gameObject()->SetActive(true);
    return screen;
}

// Builds one board card of the hub, four to a row. It is called later than the rest, through
// makeCard, once the number of boards is known.
PreviewSocketBoard* BuildCard(RectTransform* parent, int i, ChipSocketGeneralPanel* hub) {
    const float x = -390.0f + 260.0f * static_cast<float>(i % 4);
    const float y = -130.0f * static_cast<float>(i / 4);
    // Card 5 gets x = -130 and y = -130, placed at -130 - 260 = -390. Rows thus lie 260 apart,
    // which leaves 10 between cards 250 high.
    Button* b = ButtonNode("Board" + std::to_string(i), parent, CARD, {0.5f, 1}, {240, 250}, {x, -130 + y * 2});
    RectTransform* r = b->GetComponent<RectTransform>();
    auto* card = b->gameObject()->AddComponent<PreviewSocketBoard>();
    Image* sel = ImageNode("Selected", r, Color(1, 1, 1, 0.25f), {0.5f, 0.5f}, {240, 250});
    sel->raycastTarget = false;
    card->selectedGo = sel->gameObject();
    card->titleTxt = Label(r, "Title", {0.5f, 1}, {230, 44}, {0, -26}, 30);
    card->centerPoint = Node("Grid", r, {0.5f, 0.5f}, {130, 130}, {0, 0});
    RectTransform* price = Node("Price", r, {0.5f, 0.5f}, {220, 120}, {0, -10});
    card->priceGo = price->gameObject();
    Image* icon = ImageNode("Icon", price, Color(0.4f, 0.8f, 1, 1), {0.5f, 0.5f}, {50, 50}, {-60, 0});
    icon->raycastTarget = false;
    card->priceTxt = Label(price, "PriceText", {0.5f, 0.5f}, {140, 60}, {30, 0}, 36);
    RectTransform* level = Node("Level", r, {0.5f, 0}, {220, 36}, {0, 26});
    card->levelGroup = level->gameObject();
    // Five stars, 36 apart from -72 to 72. A level above 5 simply lights them all.
    for (int s = 0; s < 5; ++s) {
        Image* star = ImageNode("Star" + std::to_string(s), level, GREY, {0.5f, 0.5f}, {30, 30},
                                {-72.0f + 36.0f * static_cast<float>(s), 0});
        star->raycastTarget = false;
        card->stars.emplace_back(star);
    }
    Image* noti = ImageNode("Noti", r, RED, {1, 1}, {34, 34}, {-14, -14});
    noti->raycastTarget = false;
    // Starts hidden; RefreshPrice turns it on once a price and the player's diamonds are known.
    noti->gameObject()->SetActive(false);
    card->thisNoti = noti->gameObject();
    Ref<PreviewSocketBoard> self(card);
    OnClick(b, [self] {
        if (self) self->OnClick();
    });
    Ref<ChipSocketGeneralPanel> h(hub);
    // The card reports its choice through this callback and so needs no link to the hub, which may
    // have gone by then.
    card->onChosen = [h](int index) {
        if (h) h->SelectBoard(index);
    };
    return card;
}

// Takes the other two screens as arguments because its buttons open them. The cards are not made
// here; the hub gets a factory for them and calls it on first opening.
ChipSocketGeneralPanel* BuildHub(RectTransform* canvas, ChipSocketGameModePanel* screen,
                                 SocketBoardUpgradePanel* upgrade) {
    RectTransform* root = PopupRoot("ChipSocketGeneralPanel", canvas, HUB_ORDER);
    root->GetComponent<Image>()->color = WINDOW;
    auto* hub = root->gameObject()->AddComponent<ChipSocketGeneralPanel>();
    hub->socketScreen = screen;
    hub->upgradePanel = upgrade;
    Label(root, "Title", {0.5f, 1}, {700, 90}, {0, -70}, 52)->SetWordId("ChipSocket_Title");
    RectTransform* cards = Node("Boards", root, {0.5f, 1}, {1060, 560}, {0, -140}, {0.5f, 1});
    RectTransform* boardNode = Node("Board", root, {0.5f, 0.5f}, {500, 500}, {-250, 0});
    auto* board = boardNode->gameObject()->AddComponent<SocketBoard>();
    board->tileSize = {96, 96};
    // False keeps the tiles from being dragged; the advertisement overlays are made all the same,
    // so a strip can be unlocked from the hub too.
    board->InitBoard(false);
    hub->board = board;
    hub->fullBoardInfo = BuildFullBoardInfo(root, "Totals", {270, 150}, 4);
    hub->chipDetails = BuildChipInfo(root, "ChipTotals", {270, -170});

    Button* upgradeBtn =
        TextButton(root, "UpgradeButton", ORANGE, {0.5f, 0}, {300, 120}, {-360, 330}, "ChipSocket_Upgrade");
    Image* upNoti = ImageNode("Noti", upgradeBtn->GetComponent<RectTransform>(), RED, {1, 1}, {34, 34}, {-12, -12});
    upNoti->raycastTarget = false;
    hub->notiUpgradeAble = upNoti->gameObject();
    Button* socketBtn =
        TextButton(root, "SocketingButton", GREEN, {0.5f, 0}, {300, 120}, {0, 330}, "ChipSocket_Socketing");
    Button* trafficBtn = TextButton(root, "TrafficEscapeButton", Color(0.35f, 0.6f, 0.95f, 1), {0.5f, 0}, {300, 120},
                                    {360, 330}, "ChipSocket_TrafficEscape");
    hub->trafficEscapeEnergyTxt =
        Label(trafficBtn->GetComponent<RectTransform>(), "Energy", {0.5f, 0}, {280, 40}, {0, -30}, 30);
    Image* teNoti = ImageNode("Noti", trafficBtn->GetComponent<RectTransform>(), RED, {1, 1}, {34, 34}, {-12, -12});
    teNoti->raycastTarget = false;
    hub->notiFreePlayTrainEscape = teNoti->gameObject();
    Button* back = TextButton(root, "BackButton", GREY, {0, 1}, {140, 100}, {90, -70}, "Back");
    Ref<ChipSocketGeneralPanel> self(hub);
    OnClick(upgradeBtn, [self] {
        if (self) self->OnUpgradeBoardClick();
    });
    OnClick(socketBtn, [self] {
        if (self) self->OnChipSocketClick();
    });
    OnClick(trafficBtn, [self] {
        if (self) self->OnNanoTrainClick();
    });
    OnClick(back, [self] {
        if (self) self->OnBackClick();
    });

    // The parent node belongs to the hub's own tree, so the test of the Ref also covers the plain
    // pointer `cards`.
    hub->makeCard = [cards, h = Ref<ChipSocketGeneralPanel>(hub)](int i) -> PreviewSocketBoard* {
        return h ? BuildCard(cards, i, h.Get()) : nullptr;
    };
    root->gameObject()->SetActive(true);
    return hub;
}

}  // namespace

// The hub hid itself when it opened this screen, so it is looked up and shown again before the
// screen goes.
void ChipSocketGameModePanel::OnBackClick() {
    if (auto* hub = SceneManager::FindObjectOfType<ChipSocketGeneralPanel>(true)) hub->Show();
    Hide();
}

// The hub is built last, since it needs the finished upgrade pop-up and socket screen to open
// them.
void BuildChipSocketScreens(Scene& scene) {
    RectTransform* canvas = popup_ui::RootCanvas(scene, "Chip sockets");
    SocketBoardUpgradePanel* upgrade = BuildUpgradePanel(canvas);
    ChipSocketGameModePanel* screen = BuildSocketScreen(canvas);
    BuildHub(canvas, screen, upgrade);
}

}  // namespace rh
