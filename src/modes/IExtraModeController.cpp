/*
 * Gives the shared mode operations their fallback bodies: each reports its own name through
 * NotImplemented and returns a neutral value, so a mode overrides just what it supports.
 */
#include "modes/IExtraModeController.h"

#include <typeinfo>

#include "engine/core/Log.h"

namespace rh {

void IExtraModeController::NotImplemented(const char* operation) const {
    // The object is polymorphic, so typeid names the derived mode, not this base; the text's form
    // depends on the compiler.
    Log::Errorf("{} is not implemented by this mode ({})", operation, typeid(*this).name());
}

int IExtraModeController::GetKeyCount() {
    NotImplemented("GetKeyCount");
    return 0;
}
int IExtraModeController::GetMaxKey() {
    NotImplemented("GetMaxKey");
    return 0;
}
bool IExtraModeController::HasKey() {
    NotImplemented("HasKey");
    return false;
}
void IExtraModeController::AddAdsKey() {
    NotImplemented("AddAdsKey");
}
bool IExtraModeController::UseKey() {
    NotImplemented("UseKey");
    return false;
}
// With the watched count also falling back to 0, the inherited CanWatchAdsForKey compares 0 < 0
// and offers no advertisement.
int IExtraModeController::GetAdsMax() {
    NotImplemented("GetAdsMax");
    return 0;
}
int IExtraModeController::GetAdsWatchedCount() {
    NotImplemented("GetAdsWatchedCount");
    return 0;
}
bool IExtraModeController::IsUnlock() {
    NotImplemented("IsUnlock");
    return false;
}
int IExtraModeController::GetUnlockStage() {
    NotImplemented("GetUnlockStage");
    return 0;
}
int IExtraModeController::GetMaxLevel() {
    NotImplemented("GetMaxLevel");
    return 0;
}
int IExtraModeController::GetCurrentLevel() {
    NotImplemented("GetCurrentLevel");
    return 0;
}
float IExtraModeController::GetBattleProgress() {
    NotImplemented("GetBattleProgress");
    return 0.0f;
}
std::string IExtraModeController::GetBattleProgressInfo() {
    NotImplemented("GetBattleProgressInfo");
    return {};
}
void IExtraModeController::GiveUpBattle() {
    NotImplemented("GiveUpBattle");
}
void IExtraModeController::QuickSweep(int) {
    NotImplemented("QuickSweep");
}
std::optional<IExtraModeController::LevelRewards> IExtraModeController::GetLevelRewards(int) {
    NotImplemented("GetLevelRewards");
    // An empty optional means no level reward at all, which callers can tell apart from a reward
    // map without entries.
    return std::nullopt;
}

}  // namespace rh
