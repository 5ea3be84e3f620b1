/*
 * Flies reward icons across the canvas using pooled spawners. CastParticle takes a spawner, gives
 * it its pool, sprite and tint, then starts the burst, in that order, because particles copy the
 * look at launch and the burst ends by despawning its spawner. Each particle runs its own tween
 * sequence and reports its arrival to OnParticleAttracted, whose countdown decides when the two
 * callbacks run.
 */
#include "shell/ParticleAttractor.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/FastPool.h"
#include "shell/GameManager.h"
#include "shell/SpriteCollection.h"

namespace rh {

namespace {

constexpr float PARTICLE_SIZE = 64.0f;

// The drawn colour of a particle whose picture is not at hand.
Color ParticleTint(ItemType type) {
    switch (type) {
        case ItemType::Gold:
            return Color(1.0f, 0.84f, 0.2f, 1);
        case ItemType::Diamond:
            return Color(0.35f, 0.9f, 1.0f, 1);
        default:
            return Color(0.7f, 1.0f, 0.5f, 1);
    }
}

}  // namespace

void ParticleSpawner::SetParticleSprite(const std::string& sprite, Color tint) {
    sprite_ = sprite;
    tint_ = tint;
}

// Creates images until `index` exists and keeps them for later bursts: a spawner that has flown 10
// particles adds only 5 for a burst of 15.
Image* ParticleSpawner::Particle(int index) {
    while (static_cast<int>(particles_.size()) <= index) {
        RectTransform* node = RectTransform::CreateUnder("Particle" + std::to_string(particles_.size()), &transform());
        node->Place({0.5f, 0.5f}, {PARTICLE_SIZE, PARTICLE_SIZE});
        auto* image = node->gameObject()->AddComponent<Image>();
        image->raycastTarget = false;
        particles_.push_back(image);
    }
    return particles_[static_cast<size_t>(index)].Get();
}

void ParticleSpawner::PlayAttractorEffect(RectTransform* start, RectTransform* end, int amount,
                                          std::function<void()> onStart, std::function<void()> onFinish) {
    onStartAttracted = std::move(onStart);
    onFinishAttracted = std::move(onFinish);
    RectTransform* self = GetComponent<RectTransform>();
    // Particles are children of the spawner, so both ends are converted to its local space. A
    // missing end becomes {0, 0}, the spawner's centre, where the particles are anchored.
    const Vector2 from = self && start ? self->CanvasToLocal(start->CanvasCenter()) : Vector2{};
    attractor = self && end ? self->CanvasToLocal(end->CanvasCenter()) : Vector2{};
    // Equal counts mean that no particle has arrived yet; OnParticleAttracted uses this to
    // recognise the first.
    remainAmount = totalAmount = amount;

    // A reused spawner may own more images than this burst needs, so all are hidden and the loop
    // shows just the ones it launches.
    for (auto& p : particles_) {
        if (p) p->gameObject()->SetActive(false);
    }
    // The tweens may outlive the objects they move, so the sequences are linked to this life token
    // and the lambdas hold Refs that they test before use.
    const std::weak_ptr<void> link = LifeToken();
    Ref<ParticleSpawner> me(this);
    for (int i = 0; i < amount; ++i) {
        Image* image = Particle(i);
        image->sprite = sprite_;
        image->color = tint_;
        RectTransform* rect = image->rectTransform();
        rect->anchoredPosition = from;
        image->gameObject()->SetActive(true);
        // Spreads the particles evenly round a circle: with 4 of them, particle 1 is at 90 degrees
        // and scatters 90 units straight up.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(amount);
        const Vector2 scattered = from + Vector2{std::cos(angle), std::sin(angle)} * SCATTER_RADIUS;
        Ref<RectTransform> r(rect);
        const auto get = [r] { return r ? r->anchoredPosition : Vector2{}; };
        const auto set = [r](Vector2 v) {
            if (r) r->anchoredPosition = v;
        };
        // Particle i arrives after 0.25 + 0.04 * i + 0.5 seconds: in a burst of 10 the first lands
        // at 0.75 s and the last at 1.11 s. The target set at the end is what OnDisable kills by.
        Tween::NewSequence()
            .Append(Tween::To(get, set, scattered, SCATTER_SECONDS).SetEase(Ease::OutQuad))
            .AppendInterval(STAGGER_SECONDS * static_cast<float>(i))
            .Append(Tween::To(get, set, attractor, FLY_SECONDS).SetEase(Ease::InCubic))
            .AppendCallback([me, r] {
                // Hidden before it reports, because the last report sends the whole spawner back
                // to its pool.
                if (r) r->gameObject()->SetActive(false);
                if (me) me->OnParticleAttracted();
            })
            .SetTarget(this)
            .SetLink(link);
    }
}

void ParticleSpawner::OnParticleAttracted() {
    // Zero means no burst is running, so a stray call neither counts nor runs a callback.
    if (totalAmount <= 0) return;
    if (remainAmount == totalAmount && onStartAttracted) onStartAttracted();
    --remainAmount;
    if (remainAmount <= 0) {
        totalAmount = 0;
        // The total is cleared and the callback moved to a local first, so a nested call cannot
        // finish the burst twice. Despawning comes last, after the caller has been told.
        if (auto finish = std::move(onFinishAttracted)) finish();
        onFinishAttracted = nullptr;
        SelfDespawn();
    }
}

void ParticleSpawner::OnDisable() {
    // Stops the sequences still in flight, so particles of a disabled spawner cannot report into a
    // later burst.
    Tween::Kill(this);
}

const Prefab* ParticleAttractor::RegisterTemplate() {
    // Registers the template once; later calls get the existing one.
    if (const Prefab* existing = Resources::Load(TEMPLATE)) return existing;
    Resources::Register(TEMPLATE, [](GameObject& go) {
        auto* rect = go.AddComponent<RectTransform>();
        rect->Stretch();
        go.AddComponent<ParticleSpawner>();
    });
    return Resources::Load(TEMPLATE);
}

void ParticleAttractor::Start() {
    BaseUI::Start();
    // Until this runs there is no pool, and CastParticle takes its path without particles.
    pool_ = std::make_shared<FastPool>(RegisterTemplate(), &transform(), true, PRELOAD, 0);
}

void ParticleAttractor::OnDestroy() {
    pool_.reset();
}

void ParticleAttractor::CastParticle(RectTransform* start, RectTransform* end, int amount, ItemType itemType,
                                     std::function<void()> _onStartAttracted,
                                     std::function<void()> _onFinishAttracted) {
    ParticleSpawner* spawner = nullptr;
    if (pool_) {
        if (GameObject* go = pool_->FastInstantiate({}, Quaternion::identity(), &transform()))
            spawner = go->GetComponent<ParticleSpawner>();
    }
    if (!spawner) {
        // Nothing flies; the figures still refresh.
        Log::Warning("ParticleAttractor: no particle spawner; the reward arrives without particles");
        // Both run at once and in their usual order, so a caller waiting on them is not left
        // hanging.
        if (_onStartAttracted) _onStartAttracted();
        if (_onFinishAttracted) _onFinishAttracted();
        return;
    }
    spawner->SetPool(pool_.get());
    std::string sprite;
    if (const SpriteCollection* sprites = GameManager::Data<SpriteCollection>()) {
        if (const std::string* icon = sprites->GetItemRewardIconSprite(itemType)) sprite = *icon;
    }
    spawner->SetParticleSprite(sprite, ParticleTint(itemType));
    // Zero or less asks for the default. A burst of no particles would have no arrival to run the
    // callbacks or return the spawner.
    if (amount <= 0) amount = defaultAmount;
    spawner->PlayAttractorEffect(start, end, amount, std::move(_onStartAttracted), std::move(_onFinishAttracted));
}

int ParticleAttractor::ActiveSpawners() const {
    std::vector<ParticleSpawner*> spawners;
    // The `false` leaves out inactive objects, so spawners resting in the pool are not counted.
    gameObject()->GetComponentsInChildren<ParticleSpawner>(spawners, false);
    return static_cast<int>(spawners.size());
}

}  // namespace rh
