#include "engine/world/ParticleEffect.h"

#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {

namespace {
// The list of a tree's effects, kept between calls: effects are started and stopped every time a pooled
// effect comes and goes. A nested call (one that runs while the list is out) gets a list of its own.
std::vector<ParticleEffect*>& SpareList() {
    static std::vector<ParticleEffect*> spare;
    return spare;
}
}  // namespace

template <class F>
void ParticleEffect::ForEach(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    std::vector<ParticleEffect*> all;
    all.swap(SpareList());
    all.clear();
    gameObject()->GetComponentsInChildren<ParticleEffect>(all, true);
    for (ParticleEffect* p : all)
        f(*p);
    all.clear();
    if (all.capacity() > SpareList().capacity()) all.swap(SpareList());
}

void ParticleEffect::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& p) { p.PlaySelf(); });
}

void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleEffect& p) { p.StopSelf(behavior); });
}

void ParticleEffect::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& p) { p.ClearSelf(); });
}

bool ParticleEffect::IsAlive(bool withChildren) const {
    if (AliveSelf()) return true;
    if (!withChildren || !gameObject()) return false;
    std::vector<ParticleEffect*> all;
    all.swap(SpareList());
    all.clear();
    gameObject()->GetComponentsInChildren<ParticleEffect>(all, true);
    bool alive = false;
    for (ParticleEffect* p : all) {
        if (p->AliveSelf()) {
            alive = true;
            break;
        }
    }
    all.clear();
    if (all.capacity() > SpareList().capacity()) all.swap(SpareList());
    return alive;
}

bool ParticleEffect::isEmitting() const {
    return played_ && Time::time() < EmissionEnd();
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleEffect::PlaySelf() {
    if (isEmitting()) return;
    played_ = true;
    stopped_ = false;
    emitStart_ = Time::time();
}

void ParticleEffect::StopSelf(ParticleStopBehavior behavior) {
    if (isEmitting()) {
        stopped_ = true;
        stoppedAt_ = Time::time();
    }
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ClearSelf();
}

void ParticleEffect::ClearSelf() {
    clearedAt_ = Time::time();
}

double ParticleEffect::EmissionEnd() const {
    if (stopped_) return stoppedAt_;
    if (looping) return std::numeric_limits<double>::infinity();
    return emitStart_ + duration;
}

bool ParticleEffect::AliveSelf() const {
    if (!played_) return false;
    const double end = EmissionEnd();
    const double now = Time::time();
    if (now < end) return true;
    // Only particles emitted after the last clear are left; the last of them was born when emission ended.
    return end > clearedAt_ && now < end + startLifetime;
}

}  // namespace rh
