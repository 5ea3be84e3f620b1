#pragma once
// The animated reward cell of the win, chest, new-item, summon-result and reward pop-ups: a border by tier, an
// icon by kind (the pet's, weapon's or train head's own icon by id), the amount, and a white flash that fades
// as the cell pops in. A cell can also grant its own item, play the count-up of a multiplied claim and send
// reward particles to the wallet.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "shell/ItemData.h"

namespace rh {

class GameObject;
class Image;
class RectTransform;
class Text;

class ItemRewarded : public Component {
public:
    static constexpr int PARTICLES_PER_TAKE = 40;
    static constexpr float APPEAR_SCALE_SECONDS = 0.35f;
    static constexpr float FLASH_FADE_SECONDS = 0.15f;
    static constexpr float COUNT_UP_SECONDS = 0.55f;

    Ref<Image> borderItem;
    Ref<Image> iconItem;
    Ref<GameObject> groupIconShip;  // shown only for chip pieces (optional)
    Ref<Text> itemValueText;
    Ref<Image> flashFx;
    std::vector<Ref<Image>> chipImgs;
    int timeCastNumber = 20;  // steps of the count-up

    ItemData thisItemInfos;
    Sequence thisItemSequence;

    // A cell laid out under `parent` at `size`, at scale zero until it is shown.
    static ItemRewarded* Create(std::string name, RectTransform* parent, Vector2 size);

    // Shows the entry and starts the appear animation after `delayShow` seconds.
    void SetInfosItem(const ItemData& itemInfos, float delayShow);
    // Grants the cell's own item without refreshing the wallet display (the particles do that on arrival).
    // False, logged, for a kind a cell cannot grant.
    bool TakeRewardPendingReload();
    // Whether a cell grants this kind itself.
    static bool CanTakeReward(ItemType type);
    // Gold and diamonds: reward particles from the icon to the wallet.
    void ShowTakeThisReward();
    // Grants the extra of a multiplied claim, value x |bonusValue - 1| (gold, diamonds, train tickets), then
    // plays the count-up to value x bonusValue.
    void GetBonusReward(int bonusValue);
    void ShowAnimationBonusReward(int bonusValue);
    // The text at once reads value x bonusValue.
    void ShowNormalBonusReward(int bonusValue);
    // Back to scale zero with the flash opaque, the appear animation dropped.
    void BackToPrepareToShow();

    // The amount as a cell writes it: in short form above 9999, else in full.
    static std::string ValueText(const BigInteger& value);

protected:
    void OnDestroy() override;

private:
    void SetValueText(const std::string& text);
    TweenHandle textScaleTween_;
    TweenHandle textColorTween_;
    Sequence countUp_;
};

}  // namespace rh
