#pragma once
// Builds the side modes into the gameplay scene: the Boss Hunt controller (joined to the battle controller),
// the side-mode list on the bottom bar's side-mode page (the tab that opens with the first key mode), the level
// dialog and the battle display.
//
// Paths of the nodes a player presses:
//   Canvas/RaidPage/List/Content/<Mode>/EnterButton      a row's enter button (<Mode>: BossHunt, RescueCitizen,
//                                                        Expedition)
//   Canvas/ExtraModeInfoPanel/Window/<Button>            EnterButton, WatchAdsButton, NextLevelButton,
//                                                        PreviousLevelButton, SweepButton, CloseButton
//   Canvas/ExtraModeInBattlePanel/GiveUpButton           the battle display's give-up button
namespace rh {

class Scene;

void BuildExtraModeScreens(Scene& scene);

}  // namespace rh
