#pragma once
// One option line of a train core: the option's icon and "<stat> +<value>%" (a rarity step reads "Rarity Up").
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rh {

class Image;
class Text;

class E_ItemCoreBonusLine : public Component {
public:
    Ref<Image> icon;
    Ref<Text> valueText;
    int optionIndex = -1;

    // Shows the option row of that index (an index without a row shows an empty line, logged by the lookup).
    void SetInfoItem(int index);
};

}  // namespace rh
