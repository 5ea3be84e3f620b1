#pragma once
// Anything that hurts: agents' own strikes and shots, the train's guns, bots and head skills.
#include <string>

#include "battle/ITransform.h"
#include "engine/core/Math.h"

namespace rh {

class IDamageDealer : public ITransform {
public:
    // The world point from which the dealer attacks (hit effects turn towards it).
    virtual Vector3 AttackPoint() = 0;
    // The tag of the objects it hurts.
    virtual const std::string& TargetTag() const = 0;
    // The layer bit mask of the objects it hurts.
    virtual int TargetLayerMask() const = 0;
};

}  // namespace rh
