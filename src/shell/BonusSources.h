#pragma once
// Hands the bonus calculator its ten sources, each an adapter over the query of the feature that owns it.
// A feature that is not built yet (the train cores) is an empty
// source; when it arrives, its adapter is set here and the calculator is left as it is.
namespace rh {

class BonusStatCalculator;
class ServiceManager;

void InstallBonusSources(BonusStatCalculator& calculator, const ServiceManager& services);

}  // namespace rh
