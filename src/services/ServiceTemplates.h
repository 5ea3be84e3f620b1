#pragma once
// The templates from which the service singletons are built: "TrackingManager", "AdManger" and
// "AttributionController". The game's boot registers them before anything asks for the services.
#include "services/ServiceSettings.h"

namespace rh {

void RegisterServiceTemplates(const ServiceSettings& settings);
// With the settings from the content folder.
void RegisterServiceTemplates();

}  // namespace rh
