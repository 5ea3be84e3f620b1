#pragma once
// The colour mark-up of the game's texts: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (white, red, cyan,
// ...) and <b>, nested, each closed by </color> or </b>, and inline pictures <sprite=N>, read as short text.
// Size tags <size=N> ... </size> are read and left out (a text is drawn at its own size). A tag that is not
// one of these, or an opening tag that cannot be read, is kept as plain text; a stray closing tag is dropped;
// tags left open run to the end.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace rh {

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// One line of runs; a text has one line per '\n'.
using TextLine = std::vector<TextRun>;

namespace RichText {

// Splits marked-up text into lines of runs; text outside any colour tag takes `baseColor`. Adjacent runs of the
// same look are merged; empty runs are left out (an empty line is an empty list).
std::vector<TextLine> Parse(std::string_view text, Color baseColor);
// The text without its mark-up, as a reader sees it.
std::string StripTags(std::string_view text);
// What inline picture N reads as (the game names its pictures); a picture without a text reads as nothing.
std::string SpriteGlyph(int index);
void SetSpriteGlyph(int index, std::string text);
// The colour of a name the mark-up accepts ("red", "white", ...); false for an unknown name.
bool TryNamedColor(std::string_view name, Color& out);

}  // namespace RichText

}  // namespace rh
