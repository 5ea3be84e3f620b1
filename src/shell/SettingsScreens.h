#pragma once
// The gameplay scene's settings, language and profile pop-ups on the root canvas. The top bar's settings and
// profile buttons open them, and the main manager's pop-up sweep closes them. The language saved in the
// settings store is applied when they are built.
//
// Developer builds add the developer tools there too.
//
// The privacy-policy link is read from config/settings_links.json of the content folder.
#include <string>

namespace rh {

class Scene;

void BuildSettingsScreens(Scene& scene);

// The privacy-policy link of the content's link file; empty (logged) when there is none.
std::string ReadPolicyUrl(const std::string& contentFolder);

}  // namespace rh
