#pragma once
// A reduced start-up for developers who start the gameplay scene directly: no remote configuration (the
// authored values stay), then analytics, the game manager, advertising and sound, then the purchase store.
// It also offers a test grant. It exists only in developer builds (RAVELHORN_DEV_BUILD); a normal build has
// neither the class nor the grant.
#if RAVELHORN_DEV_BUILD
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Component.h"
#include "engine/platform/PurchaseStore.h"

namespace rh {

class EditorGameBootstrap : public Component {
public:
    BigInteger testBigNumber;
    // Adds 10^20 to testBigNumber.
    void TestAddBigNumber();

protected:
    void Awake() override;

private:
    void OnIapInitialized(bool success, const std::string& message, const std::vector<StoreProduct>& products);
};

}  // namespace rh
#endif
