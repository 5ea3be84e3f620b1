#pragma once
// Floating tooltips: short messages that float up from the bottom of the screen and fade, shown all over the
// game ("not enough diamonds"). Many may float at once; each comes from a pool and goes back to it.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "framework/pool/SelfDespawnBehaviour.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class FastPool;
class Image;
class Prefab;
class RectTransform;
class Text;

class FloatTextTooltip : public SelfDespawnBehaviour {
public:
    static constexpr float START_HEIGHT = -585.0f;
    static constexpr float RISE = 280.0f;
    static constexpr float RISE_SECONDS = 0.5f;
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr float BACKGROUND_ALPHA = 0.6f;

    // Seconds from showing to gone (scaled time).
    float duration = 2.0f;
    Ref<Text> detailText;
    Ref<Image> thisImage;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FadeOut();
};

class ToopTipPanel : public BaseUI {
public:
    static constexpr int PRELOAD = 5;
    // The name of the floating text's template.
    static constexpr const char* TEMPLATE = "FloatTextTooltip";

    // The authored floating text: where a tooltip appears (its local position) and what it looks like.
    Ref<RectTransform> floatTextFullWagon;

    void ShowTooltip(const std::string& text);

    // Registers the floating text's template (once per run).
    static const Prefab* RegisterTemplate();
    // Tooltips now floating.
    int FloatingCount() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<FastPool> pool_;
};

}  // namespace rh
