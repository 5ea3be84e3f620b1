// The battle world's share of a frame: n zombies (spheres on the enemy layer) walking about and n projectiles
// (trigger spheres on kinematic bodies) flying through them; each projectile looks for targets with a sphere
// query into a 10-slot buffer, as a gun does, and the physics step finds and reports their contacts. One
// iteration is one frame: the moves and one fixed step (the sync and the trigger pass), then the queries.
// The crowd is spread so that its density stays the same at every n: the cost per object should stay flat.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/world/Animator.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"

namespace rh {
namespace {

constexpr int ENEMY_LAYER = 7;
constexpr int PROJECTILE_LAYER = 9;
constexpr float DT = 0.02f;

class HitCounter : public Component, public ITriggerListener {
public:
    void OnTriggerEnter(Collider*) override { ++hits; }
    long long hits = 0;
};

struct Mover {
    Transform* transform;
    Rigidbody* body;  // projectiles only
    Vector3 velocity;
};

// n zombies and n projectiles spread over four square units of ground per zombie.
class Crowd {
public:
    explicit Crowd(int n) : n_(n) {
        Time::Reset();
        engine_ = std::make_unique<Engine>();
        Physics::ResetSettings();
        half_ = std::sqrt(static_cast<float>(n) * 4.0f) * 0.5f;
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> where(-half_, half_), unit(-1.0f, 1.0f);
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("zombie");
            go->SetLayer(ENEMY_LAYER);
            go->transform().SetPosition({where(rng), 0, where(rng)});
            go->AddComponent<SphereCollider>()->radius = 0.5f;
            zombies_.push_back({&go->transform(), nullptr, Vector3{unit(rng), 0, unit(rng)}.Normalized() * 1.5f});
        }
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("projectile");
            go->SetLayer(PROJECTILE_LAYER);
            go->transform().SetPosition({where(rng), 0.5f, where(rng)});
            auto* c = go->AddComponent<SphereCollider>();
            c->radius = 0.2f;
            c->isTrigger = true;
            auto* body = go->AddComponent<Rigidbody>();
            counters_.push_back(go->AddComponent<HitCounter>());
            shots_.push_back({&go->transform(), body, Vector3{unit(rng), 0, unit(rng)}.Normalized() * 20.0f});
        }
        Physics::SyncTransforms();
    }
    ~Crowd() {
        engine_.reset();
        Physics::ResetSettings();
    }

    // Fixed step: everyone moves, then the physics step.
    void Step() {
        for (Mover& z : zombies_) {
            Vector3 p = z.transform->position() + z.velocity * DT;
            z.transform->SetPosition({Wrap(p.x), p.y, Wrap(p.z)});
        }
        for (Mover& s : shots_) {
            Vector3 p = s.transform->position() + s.velocity * DT;
            if (std::fabs(p.x) > half_ || std::fabs(p.z) > half_) {
                s.transform->SetPosition({Wrap(p.x), p.y, Wrap(p.z)});  // back in from the other side: a jump
            } else {
                s.body->MovePosition(p);
            }
        }
        Physics::Simulate();
    }
    // Update: every projectile looks for targets as a gun does.
    void Queries() {
        for (Mover& s : shots_) {
            found_ += Physics::OverlapSphere(s.transform->position(), 3.0f, buffer_, LayerMask::Bit(ENEMY_LAYER));
        }
    }
    void Report(benchmark::State& state, bool queries) {
        long long hits = 0;
        for (HitCounter* c : counters_)
            hits += c->hits;
        benchmark::DoNotOptimize(found_);
        state.SetItemsProcessed(state.iterations() * 2 * n_);
        // Seconds per object and frame (shown with an SI prefix: 250n is 250 ns).
        state.counters["per_object"] = benchmark::Counter(
            static_cast<double>(2 * n_), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        if (queries) {
            state.counters["found_per_query"] =
                static_cast<double>(found_) / static_cast<double>(state.iterations() * n_);
        }
        state.counters["hits_per_step"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    }

private:
    float Wrap(float v) const { return v > half_ ? v - 2 * half_ : (v < -half_ ? v + 2 * half_ : v); }

    int n_;
    float half_;
    std::unique_ptr<Engine> engine_;
    std::vector<Mover> zombies_, shots_;
    std::vector<HitCounter*> counters_;
    std::array<Collider*, 10> buffer_{};
    long long found_ = 0;
};

// The whole frame: moves, physics step, queries.
void BM_WorldStep(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        crowd.Step();
        crowd.Queries();
    }
    crowd.Report(state, true);
}

// Its parts: the moves and the physics step alone, and the queries alone.
void BM_WorldPhysicsStep(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        crowd.Step();
    crowd.Report(state, false);
}

void BM_WorldQueries(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        crowd.Queries();
    crowd.Report(state, true);
}

// n zombie animators in their attack loop (two events a pass, speed from a parameter), one frame each.
void BM_Animators(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Time::Reset();
    auto engine = std::make_unique<Engine>();
    auto controller = std::make_shared<AnimatorController>("Zombie");
    controller->AddBool("Move");
    controller->AddBool("Attack");
    controller->AddTrigger("Die");
    controller->AddFloat("AttackSpeed", 1.0f);
    controller->AddState("Walk", {"walk", 1.0f, true});
    controller->AddState("Attack",
                         AnimationClip{"atk", 0.8f, true}.AddEvent(0.0f, "Swing").AddEvent(0.4f, "DealDamage"));
    controller->AddState("Die", {"die", 2.0f});
    controller->SetSpeedParameter("Attack", "AttackSpeed");
    controller->AddTransition("Walk", "Attack").If("Attack");
    controller->AddTransition("Attack", "Walk").IfNot("Attack");
    controller->AddAnyStateTransition("Die").If("Die");
    std::vector<Animator*> animators;
    long long events = 0;
    for (int i = 0; i < n; ++i) {
        auto* a = GameObject::Create("zombie")->AddComponent<Animator>();
        a->SetController(controller);
        a->SetBool("Attack", true);
        a->SetFloat("AttackSpeed", 1.0f + static_cast<float>(i % 7) * 0.1f);
        a->AddEventListener([&events](const AnimationEvent&) { ++events; });
        animators.push_back(a);
    }
    for (auto _ : state) {
        for (Animator* a : animators) a->Advance(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(events);
    state.counters["per_animator"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine.reset();
}

// Component lookups on an object with a zombie's dozen components, as the battle makes them all the time
// (pools, trigger notices, state machines): a class it has (the last one added) and an interface it has not.
template <int N>
class BenchPart : public Component {};
class IBenchAbsent {
public:
    virtual ~IBenchAbsent() = default;
};

void BM_ComponentLookup(benchmark::State& state) {
    Time::Reset();
    auto engine = std::make_unique<Engine>();
    GameObject* go = GameObject::Create("zombie");
    go->AddComponent<BenchPart<0>>();
    go->AddComponent<BenchPart<1>>();
    go->AddComponent<BenchPart<2>>();
    go->AddComponent<BenchPart<3>>();
    go->AddComponent<BenchPart<4>>();
    go->AddComponent<BenchPart<5>>();
    go->AddComponent<BenchPart<6>>();
    go->AddComponent<BenchPart<7>>();
    go->AddComponent<Animator>();
    go->AddComponent<Rigidbody>();
    go->AddComponent<SphereCollider>();
    long long found = 0;
    for (auto _ : state) {
        found += go->GetComponent<SphereCollider>() != nullptr;
        found += go->GetComponent<IBenchAbsent>() != nullptr;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 2);
    engine.reset();
}

// A sync of a world that mostly stands still: n zombies at the barrier (a capsule on a body part under the
// zombie's root, as the templates make them), of which one in fifty takes a step each frame. The sync reads
// only what moved; the rest keep their shapes.
void BM_SyncStillCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Time::Reset();
    auto engine = std::make_unique<Engine>();
    Physics::ResetSettings();
    std::vector<Transform*> roots;
    for (int i = 0; i < n; ++i) {
        GameObject* zombie = GameObject::Create("zombie");
        zombie->transform().SetPosition({static_cast<float>(i) * 0.3f, 0.0f, 0.5f});
        zombie->transform().SetForward(Vector3::back());
        GameObject* body = GameObject::Create("body", &zombie->transform());
        body->SetLayer(ENEMY_LAYER);
        body->transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
        auto* capsule = body->AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        roots.push_back(&zombie->transform());
    }
    Physics::SyncTransforms();
    size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < n / 50; ++k) {
            Transform* t = roots[next];
            next = (next + 37) % roots.size();
            t->SetPosition(t->position() + Vector3{0.0f, 0.0f, 0.01f});
        }
        Physics::SyncTransforms();
    }
    state.counters["per_collider"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine.reset();
    Physics::ResetSettings();
}

BENCHMARK(BM_ComponentLookup);
BENCHMARK(BM_WorldStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldPhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldQueries)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Animators)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncStillCrowd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
