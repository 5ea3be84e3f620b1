/*
 * Runs one endless yoyo tween on the image's alpha; Play leaves a running pulse alone, and Stop
 * ends it before hiding the object.
 */
#include "shell/ShineEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace rh {

void ShineEffect::Play() {
    gameObject()->SetActive(true);
    if (pulse_.IsActive()) return;
    Image* image = GetComponent<Image>();
    if (!image) return;
    Ref<Image> ref(image);
    // Starting from 0 makes each pulse swing between 0 and 0.8, whatever alpha the last run left.
    image->color.a = 0.0f;
    pulse_ = Tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                       [ref](float a) {
                           if (ref) ref->color.a = a;
                       },
                       0.8f, PULSE_SECONDS)
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetLink(LifeToken());
}

void ShineEffect::Stop() {
    pulse_.Kill();
    gameObject()->SetActive(false);
}

}  // namespace rh
