#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace rh {
namespace {

const Color BASE{0.5f, 0.5f, 0.5f, 1};
const Color RED{1, 0, 0, 1};
const Color CYAN{0, 1, 1, 1};

TEST(RichTextTest, ColourAndBoldTagsBecomeRuns) {
    Color half;
    ASSERT_TRUE(Color::TryParseHtml("#00FF0080", half));
    struct Case {
        const char* text;
        std::vector<TextLine> expected;
    };
    const Case cases[] = {
        {"plain", {{{"plain", BASE, false}}}},
        {"a <color=red>b</color> c", {{{"a ", BASE, false}, {"b", RED, false}, {" c", BASE, false}}}},
        {"<color=#FF0000>x</color><color=#00FF0080>y</color>", {{{"x", RED, false}, {"y", half, false}}}},
        // Nested: the inner colour wins until it is closed, then the outer one is back.
        {"<color=cyan>a<color=red>b</color>c</color>", {{{"a", CYAN, false}, {"b", RED, false}, {"c", CYAN, false}}}},
        {"<b>Gold</b> <color=white><b>+5</b></color>",
         {{{"Gold", BASE, true}, {" ", BASE, false}, {"+5", Color::white(), true}}}},
        // Upper-case names and quoted values are read too.
        {"<COLOR=\"Red\">r</COLOR>", {{{"r", RED, false}}}},
        // Unknown tags and unreadable colours stay as text; a stray closing tag is dropped; an open tag runs on.
        {"<i>x</i>", {{{"<i>x</i>", BASE, false}}}},
        {"<color=#12>x", {{{"<color=#12>x", BASE, false}}}},
        {"a</color>b", {{{"ab", BASE, false}}}},
        {"<color=red>open", {{{"open", RED, false}}}},
        {"1 < 2 and 3 > 2", {{{"1 < 2 and 3 > 2", BASE, false}}}},
        // Lines split at '\n', colours carry over.
        {"<color=red>a\nb</color>\n", {{{"a", RED, false}}, {{"b", RED, false}}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Parse(c.text, BASE), c.expected);
    }
}

TEST(RichTextTest, StrippedTextIsWhatAReaderSees) {
    EXPECT_EQ(RichText::StripTags("<b>Lv.</b> <color=#FFD700>12</color>\n<i>x</i>"), "Lv. 12\n<i>x</i>");
    // Size tags are read and left out; one without a number stays as text.
    EXPECT_EQ(RichText::StripTags("for <color=#FFBC1B><size=55>181</size></color> minutes <size=big>"),
              "for 181 minutes <size=big>");
}

}  // namespace
}  // namespace rh
