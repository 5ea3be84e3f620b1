/*
 * Computes the power figure and hands it to the screens through replaceable hooks. The train part
 * and the pet part are cached in fields; a wagon change or pet update sums only its own part
 * again, then CalculateTotalPower combines both with the current stats. TotalPower keeps the last
 * figure, against which the next one is compared.
 */
#include "progression/PowerCalculator.h"

#include "engine/core/Log.h"
#include "framework/utils/NumberConverter.h"
#include "progression/BonusStatCalculator.h"
#include "progression/PetManager.h"
#include "progression/TrainHeadManager.h"
#include "shell/GameManager.h"
#include "shell/PetData.h"
#include "shell/PlayerProfile.h"
#include "shell/WagonData.h"

namespace rh {

void PowerScreenHooks::SetPower(const BigInteger& totalPower) {
    if (setPower) {
        setPower(totalPower);
    } else {
        Log::Debugf("Power figure: {}", totalPower.ToString());
    }
}

void PowerScreenHooks::ShowPowerChange(const BigInteger& oldPower, const BigInteger& newPower) {
    if (showPowerChange) {
        showPowerChange(oldPower, newPower);
    } else {
        Log::Debugf("Power change pop-up requested: {} -> {}", oldPower.ToString(), newPower.ToString());
    }
}

void PowerScreenHooks::Reset() {
    setPower = nullptr;
    showPowerChange = nullptr;
}

PowerChangeText PowerChangeText::Make(const BigInteger& oldPower, const BigInteger& newPower) {
    auto shortForm = [](const BigInteger& n) { return NumberConverter::ToStringN0(n, NumberLengthType::Short); };
    PowerChangeText text;
    text.oldPowerTxt = "<sprite=6> " + shortForm(newPower);
    const BigInteger d = newPower - oldPower;
    if (d > BigInteger(0)) {
        text.tone = Tone::Up;
        text.newPowerTxt = "+" + shortForm(d) + " <sprite=4>";
    } else if (d < BigInteger(0)) {
        text.tone = Tone::Down;
        // The difference is negated because the minus sign is already written in the text.
        text.newPowerTxt = "-" + shortForm(-d) + " <sprite=5>";
    } else {
        text.tone = Tone::Same;
        text.newPowerTxt = "+0";
    }
    return text;
}

void PowerCalculator::Bind(const BonusStatCalculator* stats, const TrainHeadManager* trainHeads,
                           const PetManager* pets) {
    stats_ = stats;
    trainHeads_ = trainHeads;
    pets_ = pets;
}

void PowerCalculator::Init() {
    // Both parts come before the total, which reads them from the fields and does not compute them
    // itself.
    baseTrainPower = CalculateBaseTrainPower();
    basePetPower = CalculateBasePetPower();
    CalculateTotalPower(false);
    EventManager::Instance().AddListener(this, &PowerCalculator::OnWagonChanged);
}

BigInteger PowerCalculator::CalculateBaseTrainPower() const {
    BigInteger power = trainHeads_ ? trainHeads_->GetCurrentTrainHeadPower() : BigInteger();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const WagonData* wagons = GameManager::Data<WagonData>();
    // Without a profile or wagon table the head skill's power alone is the result.
    if (!player || !wagons) return power;
    // The list holds one level per wagon, so two wagons of the same level both count. A level
    // without a row adds nothing.
    for (int level : player->wagons) {
        if (const RawWagon* row = wagons->GetWagonData(level)) power += BigInteger(row->BasePower);
    }
    return power;
}

BigInteger PowerCalculator::CalculateBasePetPower() const {
    BigInteger power;
    const PetData* petData = GameManager::Data<PetData>();
    if (!pets_ || !petData) return power;
    for (const ItemPetProfileData* pet : pets_->currentPetsEquipped())
        power += BigInteger(petData->GetPetPower(pet->petId, pet->petCurrentLevel));
    return power;
}

void PowerCalculator::CalculateTotalPower(bool checkChangePower) {
    // Falls back to the shared calculator when none was bound.
    const BonusStatCalculator& stats = stats_ ? *stats_ : BonusStatCalculator::Current();
    const BigInteger p = baseTrainPower + basePetPower;
    const BigInteger x = p * (stats.GetBonusAttack() * 100) / 100;
    // Multiplies before dividing, since these are whole numbers. With x = 2000, critical damage
    // 200 and rate 10, the extra is 2000 x 200 x 10 / 10000 = 400 and the total 2400; dividing 200
    // x 10 by 10000 first would give 0.
    const BigInteger total = x + x * stats.GetCriticalDamagePercent() * stats.GetCriticalRate() / 10000;
    // Must run before TotalPower is overwritten below, as the pop-up needs the earlier figure.
    if (checkChangePower && total != TotalPower) PowerScreenHooks::ShowPowerChange(TotalPower, total);
    PowerScreenHooks::SetPower(total);
    TotalPower = total;
}

void PowerCalculator::OnWagonChanged(WagonChangeEvent&) {
    baseTrainPower = CalculateBaseTrainPower();
    CalculateTotalPower(true);
}

// The train part keeps its value from Init or the last wagon change.
void PowerCalculator::OnPetUpdated() {
    basePetPower = CalculateBasePetPower();
    CalculateTotalPower(true);
}

}  // namespace rh
