#pragma once
// How a shop package is sold: bought again and again, once, or as a subscription.
namespace rh {

enum class PackageType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

}  // namespace rh
