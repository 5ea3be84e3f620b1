#pragma once
// The summon screens of the gameplay scene: the summon page inside the shop page (Canvas/ShopPage/SummonShop),
// its advertisement and rates pop-ups, the summon result panel and the first-unlock pop-up on the root
// canvas. It installs the equipment screens' way to the summon page and the main manager's close of the
// result panel.
namespace rh {

class Scene;

void BuildSummonScreens(Scene& scene);

}  // namespace rh
