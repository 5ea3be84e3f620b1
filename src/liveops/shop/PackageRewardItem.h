#pragma once
// The preview of what a package gives: one row per reward, with its picture and its amount in words where a
// bare number would not say what it is (a percentage bonus, extra levels, a train head). The membership's
// benefit lines are rows of the same kind with a title, a description and a claim dot.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "liveops/ShopData.h"

namespace rh {

class GameObject;
class Image;
class LanguageChangeEvent;
class Text;

class PackageRewardItem : public Component {
public:
    static constexpr Color TRAIN_HEAD_COLOR{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    Ref<Image> icon;
    Ref<Text> rewardQuantityTxt;
    RewardItemData data;
    bool hasData = false;

    virtual void SetInfo(const RewardItemData& reward);
    // What the quantity text reads for a reward (the localised format of its kind, or the plain number).
    static std::string QuantityText(const RewardItemData& reward);

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnLanguageChanged(LanguageChangeEvent& e);
};

// A benefit line of the membership: the reward's picture and amount ("{0}h" of idle gold, diamonds as a number),
// its title and description, and a dot while it can be claimed.
class MembershipPackageRewardItem : public PackageRewardItem {
public:
    Ref<Text> textRewardTitle;
    Ref<Text> textRewardDesc;
    Ref<GameObject> notifyClaimableReward;

    using PackageRewardItem::SetInfo;
    void SetInfo(const RewardItemData& reward) override;
    void SetRewardTitle(const std::string& title);
    void SetRewardDesc(const std::string& description);
    void SetNotifyClaimableRewardVisibility(bool visible);
    // Title, description and dot at once.
    void SetInfo(const std::string& title, const std::string& description, bool claimable);
};

}  // namespace rh
