#pragma once
// A battle-like set-up for pool tests: an engine, a pool manager, and a "Zombie" template whose copies count
// their wake-ups and pool notices.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/pool/FastPoolManager.h"
#include "framework/pool/SelfDespawnBehaviour.h"

namespace rh::pool_test {

class Walker : public SelfDespawnBehaviour, public IFastPoolItem {
public:
    int awakes = 0, enables = 0, taken = 0, returned = 0;
    void OnFastInstantiate() override { ++taken; }
    void OnFastDestroy() override { ++returned; }

protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

// A plain listener for the child of a copy.
class ChildItem : public Component, public IFastPoolItem {
public:
    int taken = 0, returned = 0;
    void OnFastInstantiate() override { ++taken; }
    void OnFastDestroy() override { ++returned; }
};

class PoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
        managerObject = GameObject::Create("PoolManager");
        manager = managerObject->AddComponent<FastPoolManager>();
        zombie = std::make_shared<Prefab>("Zombie", [this](GameObject& go) {
            built.push_back(&go);
            go.AddComponent<Walker>();
            GameObject::Create("Arm", &go.transform())->AddComponent<ChildItem>();
        });
    }
    void TearDown() override {
        engine.reset();
        Resources::Clear();
    }
    void Frame(float dt = 1.0f / 60.0f) { engine->Step(dt); }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    FastPool* ZombiePool() { return FastPoolManager::FindPool(zombie->GetInstanceID()); }

    std::unique_ptr<Engine> engine;
    GameObject* managerObject = nullptr;
    FastPoolManager* manager = nullptr;
    std::shared_ptr<Prefab> zombie;
    std::vector<GameObject*> built;  // every copy the template built, in order
};

}  // namespace rh::pool_test
