#pragma once
// One option line of a train core: the option's icon, its name, "+<value>%" and its grade in stars.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rh {

class Image;
class RectTransform;
class Text;

class E_ItemCoreBonusLine : public Component {
public:
    static constexpr int STAR_COUNT = 3;

    Ref<Image> icon;
    std::vector<Ref<Image>> listStarts;
    Ref<Text> valueBonusText;
    Ref<Text> typeBonusText;
    int optionIndex = -1;

    // Shows the option row of that index (an index without a row shows an empty line, logged by the lookup).
    void SetInfoItem(int index);

    // A line `width` wide, the `row`-th below `top` under `parent`.
    static E_ItemCoreBonusLine* Build(RectTransform* parent, const std::string& name, float width, float top, int row);
};

}  // namespace rh
