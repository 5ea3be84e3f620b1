#pragma once
// The purchase rows of the shop pages and offers: one row per package (store packages and diamond packages),
// the store's waiting cover, and the stacking of a list of rows from the top of their parent.
namespace rh {

class BasePurchasePackageItem;
class GameObject;
class RectTransform;
struct ShopPackageData;

// A row named after the package under `parent`, given its package; none (logged) for a package sold neither
// through the store nor for diamonds.
BasePurchasePackageItem* BuildPackageRow(RectTransform* parent, const ShopPackageData& package, GameObject* loading);
// The cover shown while the store works on a purchase, on top of every pop-up.
GameObject* BuildIapLoadingPanel(RectTransform* canvas);
// Places the active children of `parent` one below the other in sibling order, the first at `top`.
void StackRows(RectTransform* parent, float top = 0);

}  // namespace rh
