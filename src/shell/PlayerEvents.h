#pragma once
// The events of the player's profile. The amount fields carry the new total.
#include "engine/core/BigInteger.h"
#include "framework/events/GameEvent.h"

namespace rh {

class GoldChangedEvent : public GameEvent {
public:
    BigInteger curGold;
};

// The wallet display refreshes with its arrival animation.
class GoldChangedNeedAnimationEvent : public GameEvent {
public:
    BigInteger curGold;
};

class DiamondChangedEvent : public GameEvent {
public:
    BigInteger curDiamond;
};

class DiamondChangedNeedAnimationEvent : public GameEvent {
public:
    BigInteger curDiamond;
};

class TrainTicketChangeEvent : public GameEvent {
public:
    BigInteger curTicketTrain;
};

class ZombieDNAChangeEvent : public GameEvent {
public:
    BigInteger curZombieDNA;
};

class ChipChangeEvent : public GameEvent {
public:
    BigInteger curChip;
};

class ExpChangedEvent : public GameEvent {};

class LevelUpBonusChangeEvent : public GameEvent {};

class WagonChangeEvent : public GameEvent {};

class AdsCountChangeEvent : public GameEvent {
public:
    int adsCount = 0;
};

}  // namespace rh
