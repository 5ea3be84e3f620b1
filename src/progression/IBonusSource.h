#pragma once
// One source of bonus stats as the bonus calculator sees it: what it adds to a stat, in whole percent. Each
// feature that grants bonuses (upgrades, player level, boosters, pets, weapons, train heads, the station)
// stands behind one of these; a feature that is not there yet is an empty source.
#include <functional>
#include <utility>

#include "engine/core/BigInteger.h"
#include "progression/BonusStatsType.h"

namespace rh {

class IBonusSource {
public:
    virtual ~IBonusSource() = default;
    // The source's contribution to one stat; 0 when it adds nothing to it.
    virtual BigInteger GetBonusValue(BonusStatsType stat) const = 0;
};

// Adds nothing to any stat.
class EmptyBonusSource : public IBonusSource {
public:
    BigInteger GetBonusValue(BonusStatsType) const override { return BigInteger(); }
};

// A source read through a function (an adapter over a feature's own query).
class FunctionBonusSource : public IBonusSource {
public:
    using Query = std::function<BigInteger(BonusStatsType)>;
    explicit FunctionBonusSource(Query query) : query_(std::move(query)) {}
    BigInteger GetBonusValue(BonusStatsType stat) const override { return query_ ? query_(stat) : BigInteger(); }

private:
    Query query_;
};

}  // namespace rh
