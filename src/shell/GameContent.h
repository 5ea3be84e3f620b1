#pragma once
// What the game manager's template holds: every table of the game read from the content folder, every
// saved profile in load order, the remote-configuration readers and the table variants.
namespace rh {

class GameManager;

// Fills a game manager as its template does.
void SetUpGameManager(GameManager& gm);
// Registers the templates of the scene-wide singletons (services, remote configuration, game manager, sound).
void RegisterGameTemplates();

}  // namespace rh
