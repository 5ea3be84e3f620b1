#include "battle/InterfaceRef.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/IDamageDealer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rh {
namespace {

class Dealer : public IDamageDealer {
public:
    Vector3 AttackPoint() override { return {}; }
    const std::string& TargetTag() const override { return tag; }
    int TargetLayerMask() const override { return 0; }
    rh::Transform& Transform() override { return *transform; }
    std::string tag;
    rh::Transform* transform = nullptr;
};

class DealerComponent : public Component, public Dealer {};

// A reference to a component's interface empties when the component goes, also once the component's place
// in the engine serves a new one; a plain implementation is held as it is.
TEST(InterfaceRefTest, EmptiesWithItsComponentAndHoldsPlainImplementations) {
    auto engine = std::make_unique<Engine>();
    GameObject* go = GameObject::Create("Gun");
    auto* first = go->AddComponent<DealerComponent>();
    InterfaceRef<IDamageDealer> ref(first);
    InterfaceRef<IDamageDealer> copy = ref;
    EXPECT_EQ(ref.Get(), static_cast<IDamageDealer*>(first));
    DestroyImmediate(first);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    auto* second = go->AddComponent<DealerComponent>();
    EXPECT_EQ(ref.Get(), nullptr);
    InterfaceRef<IDamageDealer> fresh(second);
    EXPECT_EQ(fresh.Get(), static_cast<IDamageDealer*>(second));

    Dealer plain;
    InterfaceRef<IDamageDealer> plainRef(&plain);
    EXPECT_EQ(plainRef.Get(), &plain);
    EXPECT_FALSE(InterfaceRef<IDamageDealer>(nullptr));
}

}  // namespace
}  // namespace rh
