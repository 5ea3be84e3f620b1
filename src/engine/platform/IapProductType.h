#pragma once
// The purchase store's kind of product.
namespace rh {

enum class IapProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

}  // namespace rh
