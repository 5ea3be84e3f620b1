#pragma once
// What an interface node shows: a graphic draws itself into its node's rectangle on the canvas and, with
// raycastTarget, takes the touches that land on it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/Renderer.h"

namespace rh {

class RectTransform;
class RenderTexture;

class Graphic : public Component {
public:
    Color color = Color::white();
    // A second colour the graphic is multiplied by: controls tint their target graphic here by state.
    Color tint = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The colour it is drawn in: colour x tint, alpha times `alpha` (its groups' alpha).
    Color DrawColor(float alpha) const;
    // Whether a touch at a canvas point (y down) inside the graphic's rectangle is caught by it. A graphic with
    // holes (a dimming layer with a cut-out) lets the touches in its holes through to what lies below.
    virtual bool CatchesTouchAt(Vector2 canvasPoint) const {
        (void)canvasPoint;
        return true;
    }

    virtual void Draw(IRenderer& renderer, const Rect& canvasRect, float alpha) = 0;
};

enum class ImageFill {
    None,
    Horizontal,  // fillAmount of the width, from the left
    Vertical,    // fillAmount of the height, from the bottom
};

// A picture by sprite name. Without a picture at hand it is drawn as a rectangle in its colour; an image
// whose colour (and tint) is fully transparent draws nothing but still takes touches.
class Image : public Graphic {
public:
    std::string sprite;
    // Shown instead of `sprite` while set (a control's sprite swap uses it).
    std::string overrideSprite;
    ImageFill fill = ImageFill::None;
    float fillAmount = 1.0f;

    const std::string& ShownSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
    void Draw(IRenderer& renderer, const Rect& canvasRect, float alpha) override;
};

// A texture shown in the node's rectangle, stretched to it and multiplied by the colour: what a camera with a
// target texture draws is seen through one. Without a texture it draws nothing (it still takes touches).
class RawImage : public Graphic {
public:
    std::shared_ptr<RenderTexture> texture;

    void Draw(IRenderer& renderer, const Rect& canvasRect, float alpha) override;
};

enum class TextOverflow {
    Overflow,  // lines run past the rectangle
    Wrap,      // words move to new lines to stay within the width
    Truncate,  // clipped to the rectangle
};

// Text with the game's colour mark-up (see RichText.h). A text with a word id shows the localised text of that
// word in the current language and follows changes of the word tables and the language.
class Text : public Graphic {
public:
    float fontSize = 36.0f;
    // The font and font material by name (the language's, set by the game); empty: the renderer's own.
    std::string font;
    std::string fontMaterial;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    TextOverflow overflow = TextOverflow::Overflow;
    bool richText = true;

    // Sets a fixed text (and forgets any word id).
    void SetText(std::string_view value);
    // Shows the localised text of a word; an empty id goes back to the fixed text.
    void SetWordId(std::string_view id);
    const std::string& wordId() const { return wordId_; }
    // What is shown, mark-up included.
    const std::string& text() const;
    // What is shown, as read (mark-up removed when rich text is on).
    std::string PlainText() const;

    void Draw(IRenderer& renderer, const Rect& canvasRect, float alpha) override;

private:
    std::string text_;
    std::string wordId_;
    mutable std::string resolved_;
    mutable long long resolvedRevision_ = -1;
};

}  // namespace rh
