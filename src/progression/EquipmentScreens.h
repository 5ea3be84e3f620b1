#pragma once
// Lays out the equipment screen in the main bottom bar's equipment page, the way the authored screen holds
// it, and the new-train-head pop-up on the root canvas. Paths other code and tests press:
//   Canvas/WeaponPage/TabBar/TabTrainHead|TabPet|TabWeapon|TabTech      the four tabs
//   Canvas/WeaponPage/Contents/TrainHeadPanel/List/Content/TrainHeadItemPrefab<k>   the head cards
//   Canvas/WeaponPage/Contents/PetPanel/...   and  .../WeaponPanel/...   the twin tabs
//   Canvas/NewTrainUnlockPanel/Window/CloseButton
namespace rh {

class Scene;

void BuildEquipmentScreens(Scene& scene);

}  // namespace rh
