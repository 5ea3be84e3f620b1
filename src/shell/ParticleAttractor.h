#pragma once
// Reward particles: a burst of the reward's icon at one point of the screen that flies to another (a wallet
// icon). The caller hears when the first particle arrives (the wallet figure refreshes then) and when the
// last one has; the spawner then goes back to its pool.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/pool/SelfDespawnBehaviour.h"
#include "framework/ui/BaseUI.h"
#include "shell/ItemType.h"

namespace rh {

class FastPool;
class Image;
class Prefab;
class RectTransform;

class ParticleSpawner : public SelfDespawnBehaviour {
public:
    // How far the burst scatters around the start, and how long a particle takes to the attractor.
    static constexpr float SCATTER_RADIUS = 90.0f;
    static constexpr float SCATTER_SECONDS = 0.25f;
    static constexpr float FLY_SECONDS = 0.5f;
    // The delay between two particles setting off.
    static constexpr float STAGGER_SECONDS = 0.04f;

    // The point the particles fly to, in the spawner's own units.
    Vector2 attractor;
    int remainAmount = 0;
    int totalAmount = 0;
    std::function<void()> onStartAttracted;
    std::function<void()> onFinishAttracted;

    void SetParticleSprite(const std::string& sprite, Color tint);
    // Emits `amount` particles at `start` that fly to `end` (both on the canvas).
    void PlayAttractorEffect(RectTransform* start, RectTransform* end, int amount, std::function<void()> onStart,
                             std::function<void()> onFinish);
    // One particle has reached the attractor.
    void OnParticleAttracted();

protected:
    void OnDisable() override;

private:
    Image* Particle(int index);
    std::string sprite_;
    Color tint_ = Color::white();
    std::vector<Ref<Image>> particles_;
};

class ParticleAttractor : public BaseUI {
public:
    static constexpr int PRELOAD = 3;
    static constexpr const char* TEMPLATE = "ParticleSpawner";

    int defaultAmount = 10;

    void CastParticle(RectTransform* start, RectTransform* end, int amount, ItemType itemType,
                      std::function<void()> _onStartAttracted, std::function<void()> _onFinishAttracted);

    static const Prefab* RegisterTemplate();
    // Spawners now flying.
    int ActiveSpawners() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<FastPool> pool_;
};

}  // namespace rh
