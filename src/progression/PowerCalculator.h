#pragma once
// The train's total power: the head skill's power and the wagons' base power, plus the equipped pets'
// power, scaled by the Attack total and by the critical hits. The figure is shown in the top bar; a change
// of it also shows the small pop-up with the difference.
//
// Created and set up by the service manager after the bonus calculator; the calculator recomputes the
// figure after the stat changes that concern it. The train part (with the head skill's power) is
// refreshed at set-up and on every wagon change, the pet part on every pet update.
#include <functional>
#include <string>

#include "engine/core/BigInteger.h"
#include "framework/events/EventManager.h"

namespace rh {

class BonusStatCalculator;
class TrainHeadManager;
class PetManager;
class WagonChangeEvent;

// Where the figure reaches the screens before they exist; empty hooks write the request to the debug log.
class PowerScreenHooks {
public:
    // The power figure of the top bar.
    static inline std::function<void(const BigInteger& totalPower)> setPower;
    // The change pop-up, with the figure before and after.
    static inline std::function<void(const BigInteger& oldPower, const BigInteger& newPower)> showPowerChange;

    static void SetPower(const BigInteger& totalPower);
    static void ShowPowerChange(const BigInteger& oldPower, const BigInteger& newPower);
    static void Reset();
};

// The texts of the change pop-up.
struct PowerChangeText {
    enum class Tone { Up, Down, Same };  // the authored rise colour, the fall colour, white
    std::string oldPowerTxt;             // "<sprite=6> " and the new figure
    std::string newPowerTxt;             // "+d <sprite=4>", "-d <sprite=5>" or "+0"
    Tone tone = Tone::Same;

    // Figures in the short big-number form.
    static PowerChangeText Make(const BigInteger& oldPower, const BigInteger& newPower);
};

class PowerCalculator : public EventListenerOwner {
public:
    BigInteger TotalPower;      // the last figure shown
    BigInteger baseTrainPower;  // head skill power plus the wagons' base power
    BigInteger basePetPower;    // the equipped pets' power

    // What the figure is made of; any may be null (that part counts 0, the stats their start values).
    void Bind(const BonusStatCalculator* stats, const TrainHeadManager* trainHeads, const PetManager* pets);

    // Computes both parts and the first figure (no pop-up), then listens to wagon changes.
    void Init();
    BigInteger CalculateBaseTrainPower() const;
    BigInteger CalculateBasePetPower() const;
    // P = train + pets; X = P x Attack; total = X + X x critical damage x critical rate / 10000. The
    // pop-up shows with `checkChangePower` when the figure differs; the top bar is always refreshed.
    void CalculateTotalPower(bool checkChangePower);
    void OnWagonChanged(WagonChangeEvent& e);
    void OnPetUpdated();

private:
    const BonusStatCalculator* stats_ = nullptr;
    const TrainHeadManager* trainHeads_ = nullptr;
    const PetManager* pets_ = nullptr;
};

}  // namespace rh
