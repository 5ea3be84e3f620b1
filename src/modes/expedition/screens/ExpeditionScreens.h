#pragma once
// The Expedition's screens on the gameplay scene's root canvas: the head selection (ExpeditionTrainPanel), the
// core option pick after each wave (TrainCoreOptionPanel), the result and give-up warning (ExpeditionResultPanel)
// and the two offers (ExpeditionFuelOffer, ExpeditionExtraWaveOffer). The builder installs them on the
// Expedition's screen hooks, through which the shared level dialog and the run open them.
namespace rh {

class Scene;

void BuildExpeditionScreens(Scene& scene);

}  // namespace rh
