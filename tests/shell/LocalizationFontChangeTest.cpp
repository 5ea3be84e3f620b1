// The font switchers' choice of material.
#include <gtest/gtest.h>

#include "shell/LocalizationFontChange.h"
#include "shell/LocalizationSettingsData.h"

namespace rh {
namespace {

TEST(LocalizationFontChangeTest, TheMaterialIndexWrapsAroundTheFontsListAndAnEmptyListGivesNone) {
    const FontData font{"DejaVuSans", {"Plain", "Outline", "Shadow"}};
    // With three materials, index 3 wraps to entry 0 and 4 to entry 1. The row for -1 expects the
    // last entry, because a plain C++ remainder would stay at -1 and read before the list.
    const struct {
        int index;
        const char* material;
    } cases[] = {{0, "Plain"}, {2, "Shadow"}, {3, "Plain"}, {4, "Outline"}, {-1, "Shadow"}};
    for (const auto& c : cases) {
        const std::string* material = FontMaterialAt(font, c.index);
        // An assertion, since the next line dereferences the pointer.
        ASSERT_NE(material, nullptr) << c.index;
        EXPECT_EQ(*material, c.material) << c.index;
    }
    EXPECT_EQ(FontMaterialAt(FontData{"DejaVuSans", {}}, 1), nullptr);
}

}  // namespace
}  // namespace rh
