/*
 * Draws a top bar with gold, diamonds and stage, and the player level in the middle of the canvas,
 * reading the profile afresh on each draw.
 */
#include "shell/GameplayOverview.h"

#include <fmt/format.h>

#include "framework/utils/NumberConverter.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

void GameplayOverview::Draw(IRenderer& r) {
    const Vector2 size = r.CanvasSize();
    r.FillRect({0, 0, size.x, 140}, Color(0.12f, 0.14f, 0.18f));
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // Without a game manager or a player profile only the empty bar appears.
    if (!player) return;
    const Color gold(0.98f, 0.8f, 0.2f), gem(0.4f, 0.8f, 1.0f), text(0.92f, 0.92f, 0.92f);
    r.DrawText(NumberConverter::ToStringN0(player->currentGold, NumberLengthType::Short), {40, 70}, 52, gold,
               TextAnchor::MiddleLeft);
    r.DrawText(NumberConverter::ToStringN0(player->currentDiamond, NumberLengthType::Short), {400, 70}, 52, gem,
               TextAnchor::MiddleLeft);
    // The text is anchored at its right end: on a canvas 1080 wide it ends at x = 1040 and grows
    // leftwards.
    r.DrawText(fmt::format("Stage {}-{}", player->currentGameStage, player->currentGameLevel), {size.x - 40, 70}, 52,
               text, TextAnchor::MiddleRight);
    r.DrawText(fmt::format("Player level {}", player->currentPlayerLevel), {size.x / 2, size.y / 2}, 64, text,
               TextAnchor::MiddleCenter);
}

}  // namespace rh
