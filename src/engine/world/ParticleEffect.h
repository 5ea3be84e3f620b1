#pragma once
// A particle effect as a timed object. Nothing is drawn yet; the effect only keeps the timing that game code
// asks about: it emits for `duration` seconds of game time (until stopped when `looping`), and the last
// particles it emitted live `startLifetime` seconds after emission ends. With `playOnAwake` it starts each
// time it is enabled.
#include "engine/core/Component.h"

namespace rh {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleEffect : public Component {
public:
    float duration = 1.0f;
    bool looping = false;
    float startLifetime = 1.0f;
    bool playOnAwake = true;
    // Particles emitted at once when it starts (a burst); kept for whoever draws the effect.
    int burstCount = 0;

    // `withChildren` also reaches the effects on child objects.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // True while it emits or any particle it emitted is still alive.
    bool IsAlive(bool withChildren = true) const;
    bool isEmitting() const;

protected:
    void OnEnable() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void ClearSelf();
    bool AliveSelf() const;
    double EmissionEnd() const;

    bool played_ = false;
    bool stopped_ = false;
    double emitStart_ = 0;
    double stoppedAt_ = 0;
    double clearedAt_ = -1e300;
};

}  // namespace rh
