#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/events/EventManager.h"

namespace rh {
namespace {

struct PingEvent : GameEvent {
    int value = 0;
};

struct Marker {
    virtual ~Marker() = default;
};

// Registers through its second base and never unregisters.
class ForgetfulListener : public Marker, public Component {
public:
    int heard = 0;
    void OnPing(PingEvent& e) { heard += e.value; }

protected:
    void OnEnable() override { EventManager::Instance().AddListener(this, &ForgetfulListener::OnPing); }
};

TEST(ComponentListenerTest, ADestroyedComponentLeavesNoListenerBehind) {
    auto engine = std::make_unique<Engine>();
    GameObject* go = GameObject::Create("Listener");
    auto* listener = go->AddComponent<ForgetfulListener>();
    PingEvent ping;
    ping.value = 2;
    ping.Trigger();
    EXPECT_EQ(listener->heard, 2);
    DestroyImmediate(go);
    EXPECT_FALSE(EventManager::Instance().HasListeners<PingEvent>());
    ping.Trigger();  // would call into freed memory if the entry were left
    engine.reset();
}

}  // namespace
}  // namespace rh
