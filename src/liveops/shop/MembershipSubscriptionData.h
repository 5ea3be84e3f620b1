#pragma once
// The membership's benefits, from the membership sheet: rows of one benefit are consecutive and share a group.
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class MembershipSubscriptionData : public GameData {
public:
    std::vector<RawMembershipSubscription> rawMembershipSubscriptions;

    static std::shared_ptr<MembershipSubscriptionData> FromSheet(const std::string& sheetsFolder);
    // The rows split into runs of equal Group, in sheet order.
    std::vector<std::vector<const RawMembershipSubscription*>> Groups() const;
};

}  // namespace rh
