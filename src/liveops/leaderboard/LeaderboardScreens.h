#pragma once
// The gameplay scene's leaderboard pop-up (ranking, daily reward and achievement tabs), the rating prompt and
// the invitation screen, on the root canvas. The main screen's left column (built before) gets the
// leaderboard and the invitation to open from its buttons, and the main manager the leaderboard's close for
// its pop-up sweep.
//
// Paths:
//   Canvas/LeaderboardPanel/Window/{CloseButton, TabRanking, TabReward, TabAchievement}
//   Canvas/LeaderboardPanel/Window/Pages/Strip/{Ranking, Reward, Achievement}
//   Canvas/RateGamePanel/Window/{Stars/Star0..Star4, RateButton, CloseButton, Content}
//   Canvas/InviteFriendPanel/Window/{ShareButton, CloseButton, List/Content/Cell<i>}
namespace rh {

class Scene;

void BuildLeaderboardAndSocialScreens(Scene& scene);

}  // namespace rh
