#pragma once
// Where the train-head, pet and weapon rules ask for screens (and the train) before those exist. Each hook
// is empty until its screen installs itself; an empty hook writes the request to the log at info level.
#include <functional>

namespace rh {

class EquipmentScreenHooks {
public:
    // The pop-up that presents a head; `isReward` shows it with the first-purchase title.
    static inline std::function<void(int trainHeadId, bool isReward)> showNewTrainUnlock;
    // The purchase offer that sells a head (the Santa pack, the big-boy package, the new-year pack).
    static inline std::function<void(int trainHeadId)> showTrainHeadOffer;
    // The monthly-login screen on its first weekly tab.
    static inline std::function<void()> showMonthlyLoginFirstWeek;
    // Shows a head on the train, locked or not, without changing what the player owns.
    static inline std::function<void(int trainHeadId, bool forceUnlock)> setTrainHead;
    // The pet and weapon screens reload what they show.
    static inline std::function<void()> reloadPetPanel;
    static inline std::function<void()> reloadWeaponPanel;
    // The shop's summon page, for pets (kind 0) or weapons (kind 1).
    static inline std::function<void(int kind)> showSummonShop;
    // The legendary pet and weapon package offers that a summon brings due.
    static inline std::function<void()> showPetPackageOffer;
    static inline std::function<void()> showWeaponPackageOffer;

    static void ShowNewTrainUnlock(int trainHeadId, bool isReward);
    static void ShowTrainHeadOffer(int trainHeadId);
    static void ShowMonthlyLoginFirstWeek();
    static void SetTrainHead(int trainHeadId, bool forceUnlock);
    static void ReloadPetPanel();
    static void ReloadWeaponPanel();
    static void ShowSummonShop(int kind);
    static void ShowPetPackageOffer();
    static void ShowWeaponPackageOffer();

    // Back to the logging defaults.
    static void Reset();
};

}  // namespace rh
