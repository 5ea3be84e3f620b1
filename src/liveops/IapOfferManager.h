#pragma once
// The in-app purchase offers: the order of the train-head offers, the raid pass's season rotation and the
// membership (its period, its daily rewards and the purchase that starts it).
// Created and set up by the service manager.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "framework/events/GameEvent.h"
#include "shell/RawReward.h"

namespace rh {

class IAPEvent;
struct RawMembershipSubscription;

// The membership started, ended its day's claim or was claimed: its screens redraw.
class MembershipChangedEvent : public GameEvent {};

class IapOfferManager {
public:
    static constexpr int MAX_PASS_LEVEL = 50;
    static constexpr int MEMBERSHIP_DAYS = 28;
    static constexpr const char* MEMBERSHIP_PACKAGE = "MembershipSubscription";

    // Whether offers open by themselves when they fall due (the train-head offer, the removal of advertisements,
    // the legendary packages). A test driver switches it off so that its tests press the screens they are about.
    static inline bool selfOpeningOffers = true;

    // The train-head packages still on offer; the first is the one to show.
    std::vector<std::string> TrainPackageIds;

    // Whether the seasonal events are showing. The events install these; without them neither shows.
    std::function<bool()> isChristmasEventShowing;
    std::function<bool()> isNewYearEventShowing;
    // The raid screen's premium-pass package changed and the screen should reload its pass.
    std::function<void(const std::string& packageId)> onRaidPassPackageChanged;

    IapOfferManager();
    ~IapOfferManager();
    void Init();

    void RefreshTrainIapPackageList();
    bool IsTrainHeadPackageHigherPriority(const std::string& packageId) const;
    bool ShouldShowTrainIapOffers() const;
    // The first offer, or the empty text when there is none.
    std::string GetTrainPackageIdToShow() const;
    // The package that sells a train head (its TrainHead reward names the head), or the empty text.
    static std::string GetTrainHeadPackageId(int trainHeadId);

    // Skips bought packages; a package of higher priority goes to the front, the rest keep their order.
    static std::vector<std::string> OrderTrainOffers(const std::vector<std::string>& authored,
                                                     const std::function<bool(const std::string&)>& isBought,
                                                     const std::function<bool(const std::string&)>& isHigherPriority);

    // The raid pass rotation, run when the raid screen is created.
    void CheckNeedChangeToNextSeasonPass();
    void ChangeToNextSeasonPass();
    // The index of the next pass: the first whose id differs from the current one and whose package was not
    // bought; failing that the first not bought (the current one included); -1 when every package was bought.
    static int ChooseNextPass(const std::vector<int>& passIds, const std::vector<std::string>& packages, int currentId,
                              const std::function<bool(const std::string&)>& isBought);

    // A membership lasts MEMBERSHIP_DAYS from its purchase; it is held only while bought and not lapsed.
    static bool IsMembershipActive(bool bought, const DateTime& purchaseDate, const DateTime& now);
    bool IsMember() const;
    DateTime MembershipEndDate() const;
    // A member who has not claimed today.
    bool CanClaimMembershipReward() const;
    // The day's rewards of the membership sheet (its quick-sweep rows are a standing benefit, not a reward).
    static std::vector<RawReward> MembershipRewards(const std::vector<RawMembershipSubscription>& rows,
                                                    const BigInteger& goldPerIdleMinute);
    // Grants the day's rewards, records the claim and saves the shop profile. False (nothing granted) when
    // the player cannot claim now.
    bool ClaimMembershipRewards(bool showRewards);

private:
    void OnIap(IAPEvent& e);
    void SetRaidPassPackage(const std::string& packageId);
    MembershipChangedEvent membershipChanged_;
    bool listening_ = false;
};

}  // namespace rh
