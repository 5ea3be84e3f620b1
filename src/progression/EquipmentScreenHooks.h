#pragma once
// Where the train-head, pet and weapon rules ask for screens (and the train) before those exist. Each hook
// is empty until its screen installs itself; an empty hook writes the request to the log at info level.
#include <functional>

namespace rh {

// The two collections the summon shop sells.
enum class SummonKind { Pet = 0, Weapon = 1 };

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
    // The summon shop on the page of that kind.
    static inline std::function<void(SummonKind kind)> showSummonShop;
    // Whether the monthly-login event runs now (its check-in way of unlocking a head is offered only then),
    // and whether the New Year event shows (the head tab then opens with the raid pass). Both false until
    // those features answer.
    static inline std::function<bool()> monthlyLoginEventOnProgress;
    static inline std::function<bool()> newYearEventShowing;
    // The legendary pet and weapon package offers that a summon brings due.
    static inline std::function<void()> showPetPackageOffer;
    static inline std::function<void()> showWeaponPackageOffer;

    static void ShowNewTrainUnlock(int trainHeadId, bool isReward);
    static void ShowTrainHeadOffer(int trainHeadId);
    static void ShowMonthlyLoginFirstWeek();
    static void SetTrainHead(int trainHeadId, bool forceUnlock);
    static void ReloadPetPanel();
    static void ReloadWeaponPanel();
    static void ShowSummonShop(SummonKind kind);
    static void ShowPetPackageOffer();
    static void ShowWeaponPackageOffer();
    static bool MonthlyLoginEventOnProgress();
    static bool NewYearEventShowing();

    // Back to the logging defaults.
    static void Reset();
};

}  // namespace rh
