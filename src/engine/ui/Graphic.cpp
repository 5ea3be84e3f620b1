/*
 * Draws the three kinds of graphic: filled rectangles, render textures and text. Each one gets its
 * final colour from DrawColor and returns early when that colour is fully transparent or there is
 * nothing to show. Text takes the longest path: text() picks the fixed or localised string, Draw
 * cuts it into lines of coloured runs, Place wraps and measures them, and Draw then positions each
 * run by the alignment. Localised strings are cached and fetched again when the localisation
 * revision changes.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace rh {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::DrawColor(float alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

void Image::Draw(IRenderer& renderer, const Rect& r, float alpha) {
    const Color c = DrawColor(alpha);
    if (c.a <= 0.0f) return;
    Rect shown = r;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill == ImageFill::Horizontal) {
        shown.width = r.width * amount;
    } else if (fill == ImageFill::Vertical) {
        shown.height = r.height * amount;
        // Canvas y grows downwards, so filling from the bottom means lowering the top edge. A
        // rectangle at y 40 with height 100 and a fill of 0.25 becomes 25 high, starting at y 115.
        shown.y = r.yMax() - shown.height;
    }
    if (shown.IsEmpty()) return;
    renderer.FillRect(shown, c);
}

void RawImage::Draw(IRenderer& renderer, const Rect& r, float alpha) {
    const RenderTexture* shown = texture.get();
    if (!shown || r.IsEmpty()) return;
    const Color c = DrawColor(alpha);
    if (c.a <= 0.0f) return;
    renderer.DrawRenderTexture(*shown, r, c);
}

void Text::SetText(std::string_view value) {
    text_ = value;
    wordId_.clear();
    // A revision of -1 marks the cached word as stale, so the next text() call with a word id
    // looks it up.
    resolvedRevision_ = -1;
}

void Text::SetWordId(std::string_view id) {
    wordId_ = id;
    resolvedRevision_ = -1;
}

const std::string& Text::text() const {
    if (wordId_.empty()) return text_;
    // Checked on each read, so a language change shows up without anyone notifying the text. The
    // returned string is the cache itself and is overwritten by a later refresh.
    if (resolvedRevision_ != Localization::Revision()) {
        resolved_ = Localization::Get(wordId_);
        resolvedRevision_ = Localization::Revision();
    }
    return resolved_;
}

std::string Text::PlainText() const {
    return richText ? RichText::StripTags(text()) : text();
}

namespace {

// A stretch of text in one colour and weight, with its measured width, which Draw uses to step to
// the next run.
struct PlacedRun {
    TextRun run;
    float width = 0;
};

// One line as it will appear. Its width is the sum of its runs and drives the horizontal
// alignment; an empty line has width 0 but still takes up a line's height.
struct PlacedLine {
    std::vector<PlacedRun> runs;
    float width = 0;
};

// Splits each line's runs so that no line is wider than `maxWidth` (a single word wider than that stays whole).
std::vector<PlacedLine> Place(IRenderer& renderer, const std::vector<TextLine>& lines, float size, bool wrap,
                              float maxWidth) {
    std::vector<PlacedLine> out;
    for (const TextLine& line : lines) {
        PlacedLine current;
        auto add = [&](const TextRun& run) {
            if (run.text.empty()) return;
            const float w = renderer.MeasureText(run.text, size).x;
            // Neighbouring runs of the same colour and weight are joined, so a wrapped line is not
            // drawn word by word. The joined text is measured again because its width need not
            // equal the sum of its parts.
            if (!current.runs.empty() && current.runs.back().run.color == run.color &&
                current.runs.back().run.bold == run.bold) {
                current.runs.back().run.text += run.text;
                current.runs.back().width = renderer.MeasureText(current.runs.back().run.text, size).x;
            } else {
                current.runs.push_back({run, w});
            }
            current.width = 0;
            for (const PlacedRun& p : current.runs)
                current.width += p.width;
        };
        if (!wrap) {
            for (const TextRun& run : line)
                add(run);
            out.push_back(std::move(current));
            continue;
        }
        // Word by word: a word is a stretch up to and including the spaces after it.
        for (const TextRun& run : line) {
            size_t i = 0;
            while (i < run.text.size()) {
                size_t end = run.text.find(' ', i);
                // Takes the word plus its trailing spaces. In "ab  cd" the first space is at 2 and
                // the next letter at 4, so the first piece is "ab  " and the next search starts at
                // 4.
                end = end == std::string::npos ? run.text.size() : run.text.find_first_not_of(' ', end);
                if (end == std::string::npos) end = run.text.size();
                TextRun word{run.text.substr(i, end - i), run.color, run.bold};
                std::string trimmed = word.text;
                while (!trimmed.empty() && trimmed.back() == ' ')
                    trimmed.pop_back();
                // Only the word without its trailing spaces has to fit. The spaces are still
                // added, so they count in the line's width and may reach past the limit.
                const float wordWidth = renderer.MeasureText(trimmed, size).x;
                // The test for existing runs puts an overlong word on the current empty line
                // instead of leaving a blank line above it.
                if (!current.runs.empty() && current.width + wordWidth > maxWidth) {
                    out.push_back(std::move(current));
                    // Moving the line out leaves its old width behind, so the whole struct is
                    // reset before the next word.
                    current = {};
                }
                add(word);
                i = end;
            }
        }
        out.push_back(std::move(current));
    }
    return out;
}

}  // namespace

void Text::Draw(IRenderer& renderer, const Rect& r, float alpha) {
    const std::string& shown = text();
    if (shown.empty()) return;
    const Color base = DrawColor(alpha);
    if (base.a <= 0.0f) return;
    std::vector<TextLine> lines;
    if (richText) {
        lines = RichText::Parse(shown, base);
        // Mark-up colours keep the graphic's alpha and tint.
        for (TextLine& line : lines) {
            for (TextRun& run : line) {
                run.color = {run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * base.a};
            }
        }
    } else {
        // Cuts at each newline and keeps empty parts: "a\n\nb" gives three lines, the middle one
        // without runs, so blank lines keep their height.
        size_t start = 0;
        while (true) {
            const size_t nl = shown.find('\n', start);
            const std::string part = shown.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            lines.push_back(part.empty() ? TextLine{} : TextLine{{part, base, false}});
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    const std::vector<PlacedLine> placed =
        Place(renderer, lines, fontSize, overflow == TextOverflow::Wrap, std::max(1.0f, r.width));
    const float lineHeight = renderer.MeasureText("A", fontSize).y;
    const float total = lineHeight * static_cast<float>(placed.size());
    const float ax = TextAnchorX(alignment), ay = TextAnchorY(alignment);
    // The anchor factor shares out the space left over. Text taller than the rectangle makes that
    // negative: height 40, total 60 and factor 0.5 start the text 10 units above the top edge.
    float y = r.y + (r.height - total) * ay;
    const bool clip = overflow == TextOverflow::Truncate;
    // Has to be matched by the pop after the loop; a return added in between would leave the clip
    // in force for later drawing.
    if (clip) renderer.PushClipRect(r);
    for (const PlacedLine& line : placed) {
        float x = r.x + (r.width - line.width) * ax;
        for (const PlacedRun& p : line.runs) {
            renderer.DrawText(p.run.text, {x, y}, fontSize, p.run.color, TextAnchor::UpperLeft);
            // No bold face at hand: a second pass a little to the right thickens the strokes.
            if (p.run.bold) renderer.DrawText(p.run.text, {x + fontSize * 0.04f, y}, fontSize, p.run.color);
            x += p.width;
        }
        y += lineHeight;
    }
    if (clip) renderer.PopClipRect();
}

}  // namespace rh
