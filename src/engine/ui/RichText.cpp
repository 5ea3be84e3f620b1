/*
 * Turns marked-up text into lines of styled runs in one pass from left to right. Parse() asks
 * ReadTag() about each '<' and hands the plain text between tags to Append() in the colour and
 * weight then in force. StripTags() goes through Parse() as well, so both agree on what counts as
 * a tag. Picture texts come from a table shared by all calls and are copied in while parsing, so
 * SetSpriteGlyph() must run before the text is parsed.
 */
#include "engine/ui/RichText.h"

#include <map>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace rh {

namespace RichText {

namespace {

struct Named {
    std::string_view name;
    Color color;
};

// Names must be lower case here, because TryNamedColor() lowers the name it is given before
// comparing.
constexpr Named NAMED_COLORS[] = {
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 0.627f, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"green", {0, 0.502f, 0, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {0.502f, 0, 0, 1}},
    {"navy", {0, 0, 0.502f, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"teal", {0, 0.502f, 0.502f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.922f, 0.016f, 1}},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

enum class TagKind { None, OpenColor, CloseColor, OpenBold, CloseBold, Sprite, Size };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    // Counts both angle brackets, so that Parse() can step over the whole tag: 3 for "<b>".
    size_t length = 0;
    std::string glyph;  // what an inline picture reads as
};

}  // namespace

namespace {

// The tag that starts at text[i] ('<'), if it is one of ours.
Tag ReadTag(std::string_view text, size_t i) {
    // The nearest '>' ends the tag, even when another '<' comes first. In "a < b <b>" the first
    // '<' yields the body " b <b", which matches nothing; Parse() then moves on by one character
    // and still finds the real tag.
    const size_t close = text.find('>', i);
    if (close == std::string_view::npos) return {};
    const std::string body = Lower(text.substr(i + 1, close - i - 1));
    Tag tag;
    tag.length = close - i + 1;
    if (body == "b")
        tag.kind = TagKind::OpenBold;
    else if (body == "/b")
        tag.kind = TagKind::CloseBold;
    else if (body == "/color")
        tag.kind = TagKind::CloseColor;
    else if (body == "/size")
        tag.kind = TagKind::Size;
    else if (body.rfind("size=", 0) == 0) {
        // Read and left out: a text is drawn at its own size.
        const std::string value = body.substr(5);
        // Only the characters are checked and the value is not converted, so "1.2.3" is accepted,
        // while "+10" leaves the tag as plain text.
        if (!value.empty() && value.find_first_not_of("0123456789.") == std::string::npos) tag.kind = TagKind::Size;
    } else if (body.rfind("sprite=", 0) == 0) {
        // Set before the number is read, so a tag with an unreadable number is still removed from
        // the text. It looks up index -1, which gives an empty string unless a text was set for
        // -1.
        tag.kind = TagKind::Sprite;
        int index = -1;
        try {
            index = std::stoi(body.substr(7));
        } catch (...) {
            index = -1;
        }
        tag.glyph = SpriteGlyph(index);
    }
    else if (body.rfind("color=", 0) == 0) {
        std::string value = body.substr(6);
        // The length test keeps a lone quote from counting as both its own opening and closing
        // one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        Color c;
        if (!value.empty() && value[0] == '#' && Color::TryParseHtml(value.c_str(), c)) {
            tag.kind = TagKind::OpenColor;
            tag.color = c;
        } else if (TryNamedColor(value, c)) {
            tag.kind = TagKind::OpenColor;
            tag.color = c;
        }
    }
    return tag.kind == TagKind::None ? Tag{} : tag;
}

void Append(TextLine& line, std::string_view text, Color color, bool bold) {
    if (text.empty()) return;
    // Merging keeps the run list short: "<b>a</b><b>b</b>" becomes a single bold run "ab", because
    // the empty stretch between the tags was dropped above.
    if (!line.empty() && line.back().color == color && line.back().bold == bold) {
        line.back().text += text;
        return;
    }
    line.push_back({std::string(text), color, bold});
}

}  // namespace

namespace {
std::map<int, std::string>& Glyphs() {
    // Built on first use, so pictures can be registered even while other static objects are being
    // initialised.
    static std::map<int, std::string> glyphs;
    return glyphs;
}
}  // namespace

std::string SpriteGlyph(int index) {
    auto it = Glyphs().find(index);
    return it == Glyphs().end() ? std::string() : it->second;
}

void SetSpriteGlyph(int index, std::string text) { Glyphs()[index] = std::move(text); }

bool TryNamedColor(std::string_view name, Color& out) {
    const std::string key = Lower(name);
    for (const Named& n : NAMED_COLORS) {
        if (n.name == key) {
            out = n.color;
            return true;
        }
    }
    return false;
}

// Starts with one line, so empty text gives one empty line. The colour stack and the bold depth
// are kept across '\n', so an open tag goes on styling the lines after it.
std::vector<TextLine> Parse(std::string_view text, Color baseColor) {
    std::vector<TextLine> lines(1);
    std::vector<Color> colors;
    int bold = 0;
    size_t runStart = 0;
    // Emits the text from runStart up to `end` in the current style. It must run before a tag
    // changes that style, or the text ahead of the tag would take the new look.
    auto flush = [&](size_t end) {
        const Color c = colors.empty() ? baseColor : colors.back();
        Append(lines.back(), text.substr(runStart, end - runStart), c, bold > 0);
    };
    size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '\n') {
            flush(i);
            lines.emplace_back();
            runStart = ++i;
            continue;
        }
        if (ch == '<') {
            const Tag tag = ReadTag(text, i);
            if (tag.kind != TagKind::None) {
                flush(i);
                switch (tag.kind) {
                    case TagKind::OpenColor:
                        colors.push_back(tag.color);
                        break;
                    case TagKind::CloseColor:
                        if (!colors.empty()) colors.pop_back();
                        break;
                    case TagKind::OpenBold:
                        ++bold;
                        break;
                    case TagKind::CloseBold:
                        // Held at zero, so that a stray closing tag does not cancel the next
                        // opening one.
                        bold = std::max(0, bold - 1);
                        break;
                    case TagKind::Sprite:
                        Append(lines.back(), tag.glyph, colors.empty() ? baseColor : colors.back(), bold > 0);
                        break;
                    case TagKind::Size:
                    case TagKind::None:
                        break;
                }
                i += tag.length;
                runStart = i;
                continue;
            }
        }
        // An unrecognised '<' also arrives here and stays inside the current run as plain text.
        ++i;
    }
    flush(text.size());
    return lines;
}

std::string StripTags(std::string_view text) {
    std::string out;
    bool first = true;
    for (const TextLine& line : Parse(text, Color::white())) {
        // The break goes before each line but the first, so the result has as many '\n' as the
        // source and no extra one at the end.
        if (!first) out += '\n';
        first = false;
        for (const TextRun& run : line)
            out += run.text;
    }
    return out;
}

}  // namespace RichText

}  // namespace rh
