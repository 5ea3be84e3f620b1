/*
 * Refreshes the wallet's gold or diamond figure at once through the player profile; other types,
 * counts of zero or less and a missing profile change nothing.
 */
#include "shell/RewardParticles.h"

#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

void RewardParticles::CastToWallet(ItemType type, RectTransform*, int count) {
    if (count <= 0) return;
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player) return;
    if (type == ItemType::Gold) player->ReloadGold();
    if (type == ItemType::Diamond) player->ReloadDiamond();
}

}  // namespace rh
