#pragma once
// A frame loop for world tests: a fresh engine, default physics settings, and helpers that make objects with
// colliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"

namespace rh::test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
        Physics::ResetSettings();
    }
    void TearDown() override {
        engine.reset();
        Physics::ResetSettings();
    }
    // One frame; with the default fixed step of 0.02 s a frame of 0.02 s runs exactly one fixed step.
    void Frame(float dt = 0.02f) { engine->Step(dt); }

    template <class C = SphereCollider>
    C* Make(const std::string& name, Vector3 position, int layer = 0, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        C* c = go->AddComponent<C>();
        c->isTrigger = trigger;
        return c;
    }
    SphereCollider* Sphere(const std::string& name, Vector3 position, float radius, int layer = 0,
                           bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        Physics::SyncTransforms();
        return c;
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace rh::test
