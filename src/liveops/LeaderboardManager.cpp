/*
 * Builds and moves the window of ranked rows around the player. The constructor copies the sheet
 * rows, checks them and loads the window, either by progress or by the saved rank less an offline
 * loss. Each build draws bots above, adds the player, draws bots below, then sorts and renumbers.
 * A won level re-sorts the same window, lowers the rank number by the rows passed and tops up the
 * short side. The profile's current ranking, the window and the set of used name indexes must
 * change together, and the window steps run only once validRanking_ is true.
 */
#include "liveops/LeaderboardManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/leaderboard/LeaderboardProfile.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/SheetData.h"
#include "shell/StageDatabase.h"

namespace rh {

namespace {

int Clamp(int rank) {
    return std::clamp(rank, LeaderboardManager::HIGHEST_RANK, LeaderboardManager::LOWEST_RANK);
}

// Whole minutes since the previous play ended (saved at every save, pause and quit); 0 without one or when
// the clock went back.
int MinutesSinceLastSession(const PlayerProfile* player) {
    // No recorded session end counts as no time away, so a first start costs no ranks.
    if (!player || !player->lastSessionEndTime) return 0;
    const double minutes = std::floor(QX_DateTime::Now().SecondsSince(*player->lastSessionEndTime) / 60.0);
    if (minutes <= 0) return 0;
    // The limit is tested on the double, because casting a value beyond the int range would be
    // undefined behaviour.
    return minutes > 2147483647.0 ? 2147483647 : static_cast<int>(minutes);
}

// A table that is missing leaves its pointer null here. The constructor then works with empty
// rows, and ValidateRankingTable turns a missing ranking table or profile into an empty
// leaderboard.
LeaderboardManager::Sources FromGameManager() {
    LeaderboardManager::Sources s;
    if (auto* table = GameManager::Data<SheetData<RawLeaderboardRankingData>>()) s.rankingData = &table->sheet;
    if (auto* table = GameManager::Data<SheetData<RawLeaderboardAchievementData>>()) s.achievementData = &table->sheet;
    s.leaderboardProfile = GameManager::Profile<LeaderboardProfile>();
    s.playerProfile = GameManager::Profile<PlayerProfile>();
    s.stageDatabase = GameManager::Data<StageDatabase>();
    s.minuteOffline = MinutesSinceLastSession(s.playerProfile);
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

int ComparerLeaderboardRow::Compare(const LeaderboardRow& x, const LeaderboardRow& y) const {
    // A negative result puts x nearer the top. Stage decides before level, so stage 3 level 1
    // stands above stage 2 level 9. On equal progress the player sorts after the bot, so a bot is
    // passed only once the player is strictly ahead of it.
    if (x.currentStage != y.currentStage) return x.currentStage > y.currentStage ? -1 : 1;
    if (x.currentLevel != y.currentLevel) return x.currentLevel > y.currentLevel ? -1 : 1;
    if (x.isOurPlayer != y.isOurPlayer) return x.isOurPlayer ? 1 : -1;
    return 0;
}

// The far row is moved out before the new one goes in, so the queue never exceeds its capacity and
// the caller can release what the dropped row held.
LeaderboardRow LeaderboardWindow::AddFront(LeaderboardRow row) {
    LeaderboardRow dropped;
    if (rows_.size() >= capacity_) {
        // With no room at all the new row itself is the one dropped; calling back() on the empty
        // queue would be undefined.
        if (capacity_ == 0) return row;
        dropped = std::move(rows_.back());
        rows_.pop_back();
    }
    rows_.push_front(std::move(row));
    return dropped;
}

// The mirror of AddFront: the row lost is the top one.
LeaderboardRow LeaderboardWindow::AddBack(LeaderboardRow row) {
    LeaderboardRow dropped;
    if (rows_.size() >= capacity_) {
        if (capacity_ == 0) return row;
        dropped = std::move(rows_.front());
        rows_.pop_front();
    }
    rows_.push_back(std::move(row));
    return dropped;
}

// ---------------------------------------------------------------------------------------------------------

LeaderboardManager::LeaderboardManager() : LeaderboardManager(FromGameManager()) {}

// The order of the body matters: milestones come from the copied rows, validation reads the
// milestones, and loading needs both the verdict and the names. A negative offline time is taken
// as 0.
LeaderboardManager::LeaderboardManager(const Sources& sources)
    : leaderboardProfile(sources.leaderboardProfile),
      playerProfile(sources.playerProfile),
      stageDatabase(sources.stageDatabase),
      minuteOffline_(std::max(0, sources.minuteOffline)) {
    if (sources.rankingData) rankingRows_ = sources.rankingData->Rows();
    if (sources.achievementData) achievementRows_ = sources.achievementData->Rows();
    for (const RawLeaderboardRanking& row : rankingRows_)
        rankingMilestones.push_back(row.TopRanking);
    InitFakePlayerNames();
    validRanking_ = ValidateRankingTable();
    LoadLeaderboardData();
}

// A name is known by its index, not its text: some texts occur more than once, such as Cosmo at 2,
// 13 and 37, and each index is reserved separately. The hundred entries exceed the 50 bots of a
// full window, so a free index is found while the set matches the window.
void LeaderboardManager::InitFakePlayerNames() {
    fakePlayerNames = {"Acrux",   "Charon",   "Cosmo",   "Seren",      "Cassio",  "Equinox",  "Aerglo",  "Zenith",
                       "Deimos",  "Hubble",   "Kale",    "Caelum",     "Hubble",  "Cosmo",    "Pavo",    "Castor",
                       "Triton",  "Arcturus", "Jericho", "Zeke",       "Aura",    "Atlas",    "Sol",     "Corvus",
                       "Oberon",  "Hamal",    "Nash",    "Hydri",      "Acrux",   "Caelum",   "Alioth",  "Hunter",
                       "Archer",  "Equinox",  "Jericho", "Vulcan",     "Zenith",  "Cosmo",    "Cetus",   "Circinus",
                       "Janus",   "Deimos",   "Solar",   "Copernicus", "Zeke",    "Alioth",   "Pluto",   "Castor",
                       "Quasar",  "Alnair",   "Crucis",  "Isonoe",     "Halley",  "Fermi",    "Lyra",    "Gienah",
                       "Pandora", "Cordelia", "Gemini",  "Fay",        "Estella", "Lyncis",   "Alula",   "Aries",
                       "Portia",  "Alhena",   "Europa",  "Meridian",   "Neso",    "Amalthea", "Cygni",   "Lacerta",
                       "Cassini", "Lyrae",    "Io",      "Atria",      "Aura",    "Corvi",    "Carinae", "Antlia",
                       "Estella", "Rhea",     "Scorpii", "Algedi",     "Rossi",   "Pegasi",   "Hydri",   "Lacerta",
                       "Leda",    "Callisto", "Aries",   "Themis",     "Draco",   "Naos",     "Canes",   "Aerglo",
                       "Pyxis",   "Perseus",  "Comet",   "Mercury"};
}

// Guards what the later lookups take for granted. TopRanking must rise strictly for the binary
// search to work, and two rows are needed because BracketRowIndex clamps to 1 at the least.
// Milestones 1, 50, 1000 pass; 1, 50, 50, 1000 do not. The first problem found is the one logged.
bool LeaderboardManager::ValidateRankingTable() {
    const char* problem = nullptr;
    if (rankingRows_.size() < 2) problem = "it needs at least two rows";
    for (size_t i = 0; !problem && i < rankingMilestones.size(); ++i) {
        const int top = rankingMilestones[i];
        if (top < HIGHEST_RANK || top > LOWEST_RANK)
            problem = "a TopRanking is outside 1..1000";
        else if (i > 0 && top <= rankingMilestones[i - 1])
            problem = "TopRanking does not ascend";
    }
    // Ending on 1000 gives every valid rank a row. The test of problem comes first, so back() is
    // not called on an empty list.
    if (!problem && rankingMilestones.back() != LOWEST_RANK) problem = "the last TopRanking is not 1000";
    if (!problem && (!leaderboardProfile || !playerProfile || !stageDatabase))
        problem = "the leaderboard profile, the player's profile or the stage table is missing";
    if (problem) {
        Log::Errorf("Leaderboard: the ranking cannot be built ({}); the leaderboard stays empty", problem);
        return false;
    }
    return true;
}

// The event fires even when the table was rejected, so listeners refresh in that case too.
void LeaderboardManager::LoadLeaderboardData() {
    if (validRanking_) {
        if (leaderboardProfile->HasInitializedFirstTime) {
            ModifyDataBasedOnOfflineTime();
        } else {
            FetchDefaultLeaderboardData(HIGHEST_RANK, LOWEST_RANK, PLAYER_COUNT);
        }
    }
    EventLeaderboardChange.Trigger();
}

// Once the window holds rows the arguments have no effect. With a rejected table the result is an
// empty window, so callers must accept zero rows.
const LeaderboardWindow& LeaderboardManager::FetchLeaderboardData(int highestRank, int lowestRank,
                                                                  int playerCountIncludeOurPlayer) {
    if (validRanking_ && cachedFetchLeaderboardData.Empty())
        FetchDefaultLeaderboardData(highestRank, lowestRank, playerCountIncludeOurPlayer);
    return cachedFetchLeaderboardData;
}

// Centres the range on the rank and slides it back inside the limits without shrinking it. For 51
// rows in 1..1000, rank 500 gives 475..525, rank 10 gives 1..51 and rank 990 gives 950..1000. The
// pair -1, -1 reports bad arguments.
std::pair<int, int> LeaderboardManager::CalculateRankingRangeToFetch(int rank, int highestRank, int lowestRank,
                                                                     int count) {
    if (lowestRank - highestRank + 1 < count) {
        Log::Error("Invalid player count. Must be smaller or equal to the Abs(lowestRank - highestRank + 1).");
        return {-1, -1};
    }
    if (rank < highestRank || rank > lowestRank) {
        Log::Error("Invalid player rank. Must be in the range of lowestRank and highestRank.");
        return {-1, -1};
    }
    int first = std::max(rank - (count - 1) / 2, highestRank);
    int last = first + count - 1;
    if (last > lowestRank) {
        // For rank 990 the range 965..1015 moves up by 15. It cannot pass highestRank, because the
        // first check made sure that count fits.
        first -= last - lowestRank;
        last = lowestRank;
    }
    return {first, last};
}

// Binary search for the first element not below val, in an ascending list. In 1, 50, 1000 the
// value 30 gives index 1 and 50 gives 1 as well. When every element searched is smaller the result
// is one past high, so callers must clamp it before indexing.
int LeaderboardManager::FindGreaterOrEqual(const std::vector<int>& arr, int val, int low, int high) {
    if (arr.empty() || high < low) return static_cast<int>(arr.size());
    while (low < high) {
        const int mid = (low + high) / 2;
        if (arr[static_cast<size_t>(mid)] == val) return mid;
        if (arr[static_cast<size_t>(mid)] < val) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return arr[static_cast<size_t>(low)] < val ? low + 1 : low;
}

// The row whose TopRanking is the first at or below this place in the ranking, but never row 0:
// with milestones 1, 50, 1000, rank 1 gives row 1, as does rank 50. It needs the two rows that
// validation asks for.
int LeaderboardManager::BracketRowIndex(int rank) const {
    const int rows = static_cast<int>(rankingMilestones.size());
    return std::clamp(FindGreaterOrEqual(rankingMilestones, rank, 0, rows - 1), 1, rows - 1);
}

// Dereferences the player's profile unchecked, so it may be called only after validation has
// passed. The same holds for PlayerLevelCount.
std::pair<int, int> LeaderboardManager::PlayerProgress() const {
    return {playerProfile->currentGameStage, playerProfile->currentGameLevel};
}

int LeaderboardManager::PlayerLevelCount() const {
    const auto [stage, level] = PlayerProgress();
    return stageDatabase->GetLevelCount(stage, level);
}

// Brings a level into 1..count for its stage. When no count is known for the stage, only the lower
// limit applies.
int LeaderboardManager::ClampLevelCountAtStage(int stage, int levelCount) const {
    if (levelCount < 1) return 1;
    const int count = stageDatabase ? stageDatabase->GetLevelCountAtStage(stage) : 0;
    return count > 0 && levelCount > count ? count : levelCount;
}

// The lowest free index wins, so released names are used again first. Index 0 is the fallback when
// all are taken.
int LeaderboardManager::GetUnusedNameIndex() const {
    for (int i = 0; i < static_cast<int>(fakePlayerNames.size()); ++i) {
        if (!setAlreadyUsedNameIndex.contains(i)) return i;
    }
    return 0;
}

int LeaderboardManager::GetPlayerIndex() const {
    for (size_t i = 0; i < cachedFetchLeaderboardData.Count(); ++i) {
        if (cachedFetchLeaderboardData[i].isOurPlayer) return static_cast<int>(i);
    }
    return -1;
}

// Walks from the bottom of the table upwards, so the lowest bracket that still covers the progress
// wins. If the last row reaches stage 3 level 5 and the one before it stage 8 level 10, a player
// at stage 4 level 2 gets the TopRanking of the latter. Progress beyond every row takes the second
// row's rank, not the first's.
int LeaderboardManager::GetNearestRankingOfStageAndLevel(int stage, int level) const {
    for (auto it = rankingRows_.rbegin(); it != rankingRows_.rend(); ++it) {
        if (it->BaseLowestStage >= stage && it->BaseHighestLevel >= level) return it->TopRanking;
    }
    return rankingRows_.size() > 1 ? rankingRows_[1].TopRanking : LOWEST_RANK;
}

void LeaderboardManager::AddBot(int stage, int level, bool atFront) {
    const int nameIndex = GetUnusedNameIndex();
    // The index is reserved before the row goes in, and the pushed-out bot's index is freed only
    // afterwards.
    setAlreadyUsedNameIndex.insert(nameIndex);
    LeaderboardRow row{{}, 0, nameIndex, false, stage, level};
    LeaderboardRow dropped = atFront ? cachedFetchLeaderboardData.AddFront(std::move(row))
                                     : cachedFetchLeaderboardData.AddBack(std::move(row));
    // Stage 0 marks the empty row that comes back when nothing was dropped. The player's row
    // carries index 0 without having reserved it, so erasing on its behalf would free a name that
    // a bot may be using.
    if (dropped.currentStage != 0 && !dropped.isOurPlayer) setAlreadyUsedNameIndex.erase(dropped.playerNameIndex);
}

// Works upwards from fromRank, the rank next above the existing rows, adding each bot at the
// front. It stops at rank 1 even if count is not reached.
void LeaderboardManager::GenerateUpperRankingPlayer(int fromRank, int count) {
    Log::Infof("GenerateUpperRankingPlayer fromRank = {} count = {}", fromRank, count);
    if (count <= 0 || fromRank <= 0) return;
    int row = BracketRowIndex(fromRank);
    const int levelCount = PlayerLevelCount();
    for (int made = 0, r = fromRank; made < count && r > 0; ++made, --r) {
        // The starting row covers fromRank, so the first pass already steps to the row before it.
        // With milestones 1, 50, 1000 and fromRank 60, ranks 60 to 51 draw from row 1, and from
        // rank 50 on row 0 is used.
        if (r <= rankingRows_[static_cast<size_t>(row)].TopRanking && row > 0) --row;
        const int diff = std::max(0, rankingRows_[static_cast<size_t>(row)].LevelCountDifferenceMax);
        // The player's own level count is the low end of the draw, so these bots start level with
        // the player or ahead.
        const int drawn = Random::Range(levelCount, levelCount + diff + 1);
        const auto [stage, level] = stageDatabase->GetStageAndLevelByLevelCount(drawn);
        AddBot(stage, ClampLevelCountAtStage(stage, level), true);
    }
}

// Works downwards from fromRank, adding at the back. Here a bot uses the row that covers its own
// rank: with milestones 1, 50, 1000, rank 50 takes row 1 and rank 51 moves on to row 2.
void LeaderboardManager::GenerateLowerRankingPlayer(int fromRank, int count) {
    Log::Infof("GenerateLowerRankingPlayer fromRank = {} count = {}", fromRank, count);
    if (count <= 0) return;
    int row = BracketRowIndex(fromRank);
    const int rows = static_cast<int>(rankingRows_.size());
    // Bots below are drawn from one level behind the player. A level count cannot go under 1, so a
    // player at count 1 gets bots drawn at 1 too, and those can tie and sort ahead.
    const int below = std::max(PlayerLevelCount() - 1, 1);
    for (int made = 0, r = fromRank; made < count; ++made, ++r) {
        if (r > LOWEST_RANK) break;
        if (r > rankingRows_[static_cast<size_t>(row)].TopRanking && row + 1 < rows) ++row;
        const int diff = std::max(0, rankingRows_[static_cast<size_t>(row)].LevelCountDifferenceMax);
        // With the player at level count 20 and a difference of 5, below is 19 and the bounds
        // passed are 14 and 20.
        const int drawn = Random::Range(std::max(below - diff, 1), below + 1);
        const auto [stage, level] = stageDatabase->GetStageAndLevelByLevelCount(drawn);
        AddBot(stage, ClampLevelCountAtStage(stage, level), false);
    }
}

// A stable sort keeps bots of equal progress in their present order. The rank numbers in the rows
// are stale until RewriteRankingOrderAndName runs.
void LeaderboardManager::SortWindow() {
    std::stable_sort(cachedFetchLeaderboardData.begin(), cachedFetchLeaderboardData.end(), comparerLeaderboardRow);
}

// Takes the rank of the top row and counts down the window: with fromRank 475 the row at index 25
// gets rank 500. Run it after sorting, since it numbers rows by position.
void LeaderboardManager::RewriteRankingOrderAndName(int fromRank) {
    Log::Infof("RewriteRankingOrderAndName fromRank = {}", fromRank);
    const int names = static_cast<int>(fakePlayerNames.size());
    for (size_t i = 0; i < cachedFetchLeaderboardData.Count(); ++i) {
        LeaderboardRow& row = cachedFetchLeaderboardData[i];
        row.currentRank = fromRank + static_cast<int>(i);
        if (row.isOurPlayer) {
            row.playerName = OUR_PLAYER_NAME;
        } else if (row.playerNameIndex >= 0 && row.playerNameIndex < names) {
            row.playerName = fakePlayerNames[static_cast<size_t>(row.playerNameIndex)];
        }
    }
}

// For rank 10 the range is 1..51, which makes 9 bots above and 41 below. A bad range returns
// before anything is cleared, so the old window survives.
bool LeaderboardManager::BuildWindowAround(int rank, int highestRank, int lowestRank, int count) {
    const auto [first, last] = CalculateRankingRangeToFetch(rank, highestRank, lowestRank, count);
    if (first == -1 && last == -1) return false;
    cachedFetchLeaderboardData.Clear();
    // The used names describe the rows in the window, so both are emptied together; otherwise
    // names of vanished bots would stay reserved.
    setAlreadyUsedNameIndex.clear();
    GenerateUpperRankingPlayer(rank - 1, std::abs(rank - first));
    const auto [stage, level] = PlayerProgress();
    cachedFetchLeaderboardData.AddBack({OUR_PLAYER_NAME, rank, 0, true, stage, level});
    GenerateLowerRankingPlayer(rank + 1, std::abs(rank - last));
    SortWindow();
    RewriteRankingOrderAndName(first);
    return true;
}

// Clamps before the best rank is reported, so rank 3 improved by 5 is recorded as 1 and not as -2.
void LeaderboardManager::SetRanking(int rank) {
    leaderboardProfile->currentPlayerRanking = Clamp(rank);
    leaderboardProfile->SetHighestPlayerRankingReached(leaderboardProfile->currentPlayerRanking);
}

void LeaderboardManager::FetchDefaultLeaderboardData(int highestRank, int lowestRank, int count) {
    const auto [stage, level] = PlayerProgress();
    const int rank = GetNearestRankingOfStageAndLevel(stage, level);
    Log::Infof("Default player rank: {}", rank);
    if (!BuildWindowAround(rank, highestRank, lowestRank, count)) return;
    const int index = GetPlayerIndex();
    // Sorting may have moved the player among tied bots, so the rank is read back from the row
    // instead of keeping the one asked for.
    SetRanking(cachedFetchLeaderboardData[static_cast<size_t>(index)].currentRank);
    // Only this first placement sets the committed rank; the offline path leaves it as saved.
    leaderboardProfile->lastCommitPlayerRanking = leaderboardProfile->currentPlayerRanking;
    lastPlayerIndex_ = currentPlayerIndex_ = index;
}

// The loss grows with the hours in proportion to the bracket's span. With times 2 and 10 and a
// decrease of 20, the span is 8: 4 hours cost 10 ranks, and 8 or more cost all 20.
int LeaderboardManager::DerankAmount(const RawLeaderboardRanking& row, float hours) {
    if (!(hours > 0.0f) || row.MaxRankDecrease <= 0) return 0;
    const float span = row.OfflineTimeMax - row.OfflineTimeMin;
    // A bracket without a span (or a reversed one) takes the whole decrease for any time away.
    const float share = span > 0.0f ? std::min(hours / span, 1.0f) : 1.0f;
    // The fraction is cut off, so a tenth of 5 ranks costs nothing.
    return static_cast<int>(share * static_cast<float>(row.MaxRankDecrease));
}

void LeaderboardManager::ModifyDataBasedOnOfflineTime() {
    const float hours = static_cast<float>(minuteOffline_) / 60.0f;
    Log::Infof("ModifyDataBasedOnOfflineTime: {} - {}. minuteOffline: {}", hours, minuteOffline_ / 60, minuteOffline_);
    const int rows = static_cast<int>(rankingRows_.size());
    // Rank 1 may use row 0 here, unlike in BracketRowIndex. The outer limit covers a saved rank
    // beyond the last milestone.
    const int bracket = std::min(
        FindGreaterOrEqual(rankingMilestones, leaderboardProfile->currentPlayerRanking, 0, rows - 1), rows - 1);
    const int derank = DerankAmount(rankingRows_[static_cast<size_t>(bracket)], hours);
    Log::Infof("derankAmount = {}", derank);
    // The clamp has to come before the build, as a rank such as 1010 would be refused by the range
    // check.
    SetRanking(leaderboardProfile->currentPlayerRanking + derank);
    if (!BuildWindowAround(leaderboardProfile->currentPlayerRanking, HIGHEST_RANK, LOWEST_RANK, PLAYER_COUNT)) return;
    const int index = GetPlayerIndex();
    SetRanking(cachedFetchLeaderboardData[static_cast<size_t>(index)].currentRank);
    lastPlayerIndex_ = currentPlayerIndex_ = index;
}

void LeaderboardManager::UpdateOurPlayerRowData(int playerRowIndex) {
    if (playerRowIndex < 0) return;
    const auto [stage, level] = PlayerProgress();
    LeaderboardRow& row = cachedFetchLeaderboardData[static_cast<size_t>(playerRowIndex)];
    row.currentStage = stage;
    row.currentLevel = level;
}

// Must run after the player's progress has advanced. The old index is taken before the row
// changes, since the distance moved by the sort is the number of ranks won: from index 25 to 20 is
// -5, and rank 500 becomes 495.
void LeaderboardManager::UpdateDataAfterOurPlayerClearLevel() {
    const int old = GetPlayerIndex();
    if (!validRanking_ || old < 0) {
        Log::Warning("Leaderboard: no ranking to move after the won level");
        return;
    }
    UpdateOurPlayerRowData(old);
    SortWindow();
    const int now = GetPlayerIndex();
    int amount = -std::abs(now - old);
    // Stored before the adjustments below, so it reports the real change, 0 when nobody was
    // passed.
    lastRankingChangesAmount_ = amount;
    Log::Infof("Clear level ranking changes amount = {}", amount);
    if (amount != 0) {
        SetRanking(leaderboardProfile->currentPlayerRanking + amount);
        Log::Infof("New player ranking = {}", leaderboardProfile->currentPlayerRanking);
    } else if (now == static_cast<int>(cachedFetchLeaderboardData.Count()) - 1) {
        amount = 1;
    } else if (now == 0) {
        // No rank has changed here. The sign only sends the refill to the side above, which an
        // amount of 0 would not do.
        amount = -1;
    }
    InternalFetchOverwriteLeaderboardData(amount);
    const int index = GetPlayerIndex();
    // The refill has shifted the player's index, so the top row's rank is worked out afresh: rank
    // 495 at index 25 gives 470.
    RewriteRankingOrderAndName(leaderboardProfile->currentPlayerRanking - index);
    lastPlayerIndex_ = currentPlayerIndex_;
    currentPlayerIndex_ = index;
    // Fired last, so listeners read finished rows, ranks and indexes.
    EventLeaderboardChange.Trigger();
}

// Brings the player back towards the middle index 25. At rank 495 and index 20, five bots are made
// from rank 474 upwards, and the full window drops five rows at the bottom. Near either end of the
// ranking there may be fewer ranks left than g, and then nothing is added and the player stays off
// centre.
void LeaderboardManager::InternalFetchOverwriteLeaderboardData(int rankingChangesAmount) {
    const int p = GetPlayerIndex();
    const int rank = leaderboardProfile->currentPlayerRanking;
    const auto [first, last] = CalculateRankingRangeToFetch(rank, HIGHEST_RANK, LOWEST_RANK, PLAYER_COUNT);
    const int middle = (PLAYER_COUNT - 1) / 2;
    const int g = std::abs(middle - p);
    if (rankingChangesAmount < 0) {
        Log::Infof("Uprank generationCount = {} rankingRange.Item1 = {}", g, std::abs(rank - first));
        if (p <= middle - 1 && std::abs(rank - first) >= g) GenerateUpperRankingPlayer(rank - p - 1, g);
    } else {
        Log::Infof("Derank generationCount = {} rankingRange.Item2 = {}", g, std::abs(rank - last));
        // The starting rank is the one after the bottom row: at rank 500 and index 30 the window
        // ends at 520, so bots begin at 521.
        if (p > middle && std::abs(rank - last) >= g) GenerateLowerRankingPlayer(rank + (PLAYER_COUNT - 1 - p) + 1, g);
    }
    SortWindow();
}

// Needs only the profile, so the answer does not depend on a valid ranking table.
bool LeaderboardManager::CanWeClaimDailyRankingRewardNow() const {
    if (!leaderboardProfile) return false;
    return !DateTimeExtensions::IsSameDay(leaderboardProfile->lastTimeClaimedDailyRankingReward, QX_DateTime::Now());
}

bool LeaderboardManager::IsThereAnyAchievementRewardToClaim() const {
    if (!leaderboardProfile) return false;
    for (const RawLeaderboardAchievement& row : achievementRows_) {
        // A smaller rank is better, so rank 40 meets a goal of 50 but not one of 30. The index is
        // checked against the flag range before the claimed flag is looked up.
        if (row.RankToReach >= leaderboardProfile->currentPlayerRanking && row.IndexToSave >= 0 &&
            row.IndexToSave < LeaderboardProfile::FLAG_COUNT &&
            !leaderboardProfile->IsAchievementRewardAlreadyClaimed(row.IndexToSave))
            return true;
    }
    return false;
}

}  // namespace rh
