#include "battle/WinPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

namespace {

// Credits one reward line; false (logged) for a kind this pop-up cannot credit.
bool Credit(ItemType type, const BigInteger& amount) {
    PlayerProfile* profile = GameManager::Profile<PlayerProfile>();
    if (!profile) return false;
    switch (type) {
        case ItemType::Gold:
            profile->AddGoldWithoutReload(amount);
            return true;
        case ItemType::Diamond:
            profile->AddDiamondWithoutReload(amount);
            return true;
        case ItemType::TrainTicket:
            profile->AddTrainTicket(amount);
            return true;
        default:
            Log::Warningf("WinPanel: reward kind {} is not credited here and not shown", static_cast<int>(type));
            return false;
    }
}

}  // namespace

void WinPanel::SetInfosAndShow(WinPanelShowRequest request) {
    if (visible || showIn >= 0.0f) {
        queueShowRequest.push_back(std::move(request));
        return;
    }
    Show(std::move(request));
}

void WinPanel::Show(WinPanelShowRequest request) {
    current = std::move(request);
    claimButtonsEnabled = true;
    std::vector<std::pair<ItemType, BigInteger>> shown;
    for (const auto& [type, amount] : current.listItems) {
        if (Credit(type, amount)) shown.emplace_back(type, amount);
    }
    current.listItems = std::move(shown);
    showIn = current.delayBeforeShowing < 0.0f ? waitTime : current.delayBeforeShowing;
}

void WinPanel::Update() {
    if (showIn < 0.0f) return;
    showIn -= Time::unscaledDeltaTime();
    if (showIn <= 0.0f) {
        showIn = -1.0f;
        visible = true;
    }
}

void WinPanel::OnClaimClicked() {
    if (!visible || !claimButtonsEnabled) return;
    claimButtonsEnabled = false;
    if (PlayerProfile* profile = GameManager::Profile<PlayerProfile>()) {
        profile->ReloadGold();
        profile->ReloadDiamond();
    }
    HideAndRunChain();
}

void WinPanel::HideAndRunChain() {
    visible = false;
    std::function<void()> next = std::move(current.nextAction);
    const bool quick = current.isQuickSweep;
    if (!queueShowRequest.empty()) {
        WinPanelShowRequest queued = std::move(queueShowRequest.front());
        queueShowRequest.pop_front();
        Show(std::move(queued));
    }
    if (!quick && next) next();
}

}  // namespace rh
