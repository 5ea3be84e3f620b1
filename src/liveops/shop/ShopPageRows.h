#pragma once
// Fills the main screen's shop page with one purchase row per package of its gem, gold and special
// categories, and adds the store's waiting cover. Rows live under "Canvas/ShopPage/Rows/<PackageId>".
namespace rh {

class Scene;

void BuildShopPageRows(Scene& scene);

}  // namespace rh
