// The canvas manager's registry: one panel per exact type, the authored list first.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/UIPanel.h"
#include "shell/UIMainManager.h"
#include "support/UiFixture.h"

namespace rh {
namespace {

// Only the types matter here. SpecialShopPage derives from ShopPage, so a lookup by dynamic_cast
// could mix the two, while one by exact type keeps them apart.
class ShopPage : public BaseUI {};
class SpecialShopPage : public ShopPage {};

class UIMainManagerTest : public test::UiFixture {
protected:
    template <class T>
    T* Panel(const std::string& name) {
        RectTransform* node = RectTransform::Create(name, root, false);
        return node->gameObject()->AddComponent<T>();
    }
};

TEST_F(UIMainManagerTest, TheFirstPanelOfATypeWinsAndDerivedTypesStandApart) {
    ShopPage* built = Panel<ShopPage>("ShopA");
    ShopPage* authored = Panel<ShopPage>("ShopB");
    SpecialShopPage* special = Panel<SpecialShopPage>("Special");
    RectTransform* node = RectTransform::Create("Manager", root, false);
    auto* manager = node->gameObject()->AddComponent<UIMainManager>();
    manager->background = UIBackground::Create(&node->transform(), Color(0, 0, 0, 0.5f));
    manager->panels = {authored};
    // Activation waits until `panels` is filled, because the manager reads the list when it wakes.
    for (GameObject* go : {built->gameObject(), authored->gameObject(), special->gameObject(), node->gameObject()})
        go->SetActive(true);

    // ShopA was created first yet loses to ShopB, which is in the authored list.
    EXPECT_EQ(manager->GetPanel<ShopPage>(), authored);
    EXPECT_EQ(manager->GetPanel<SpecialShopPage>(), special);
    // Three panels make two entries, one per type; ShopA gets none.
    EXPECT_EQ(manager->RegisteredPanelCount(), 2);
    LogCapture log;
    manager->panels.clear();  // the registry is built once, when the manager wakes
    EXPECT_EQ(manager->GetPanel<ShopPage>(), authored);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
    Destroy(node->gameObject());
    Frame();
}

}  // namespace
}  // namespace rh
