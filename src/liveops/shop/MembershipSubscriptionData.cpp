/*
 * Loads the membership sheet and splits its rows into one run per benefit.
 */
#include "liveops/shop/MembershipSubscriptionData.h"

#include "shell/sheets/SheetLoader.h"

namespace rh {

std::shared_ptr<MembershipSubscriptionData> MembershipSubscriptionData::FromSheet(const std::string& sheetsFolder) {
    auto data = std::make_shared<MembershipSubscriptionData>();
    data->rawMembershipSubscriptions =
        LoadSheet<RawMembershipSubscriptionData>(sheetsFolder).rawMembershipSubscriptions;
    return data;
}

// The pointers lead into rawMembershipSubscriptions, so they hold only while that vector lives
// unchanged.
std::vector<std::vector<const RawMembershipSubscription*>> MembershipSubscriptionData::Groups() const {
    std::vector<std::vector<const RawMembershipSubscription*>> groups;
    for (const RawMembershipSubscription& row : rawMembershipSubscriptions) {
        // Compares with the last run only: groups 1, 1, 2, 1 give three runs.
        if (groups.empty() || groups.back().front()->Group != row.Group) groups.emplace_back();
        groups.back().push_back(&row);
    }
    return groups;
}

}  // namespace rh
