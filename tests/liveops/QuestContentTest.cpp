// The authored quest sheets: every row loads, its goal can be read, its words and rewards exist, and the
// chain rows from the wrap-around on always hold a quest that is open at every stage.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "liveops/quests/QuestData.h"
#include "liveops/quests/QuestProfile.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/GameConfig.h"

namespace rh {
namespace {

const std::string CONTENT = RAVELHORN_DEFAULT_CONTENT_DIR;

// A stage goal must parse as a stage and level pair. Other goals must be plain digits, so "30"
// passes while "-3" and "1.5" fail.
bool GoalReadable(QuestType type, const std::string& value) {
    if (type == QuestType::ClearStage) return QuestProfile::ParseStageLevel(value).has_value();
    return !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
}

TEST(QuestContentTest, AuthoredQuestsCanBeFinishedAndClaimed) {
    LogCapture log;
    const auto chain = ChainQuestData::FromSheet(CONTENT + "/sheets");
    const auto daily = DailyQuestData::FromSheet(CONTENT + "/sheets");
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    // Without these minimums the loops below could pass on sheets that hold no rows.
    ASSERT_GE(chain->rawChainQuests.size(), 5u);
    ASSERT_GE(daily->rawDailyQuests.size(), 3u);

    std::ifstream in(CONTENT + "/localization/en.json");
    const auto words = nlohmann::json::parse(in)["words"];
    // Holds the checks shared by both sheets. They use EXPECT, so one bad row does not hide the
    // rows after it.
    auto check = [&](int id, QuestType type, const std::string& value, const std::string& word, ItemType reward) {
        EXPECT_NE(type, QuestType::NullQuest) << id;
        EXPECT_TRUE(GoalReadable(type, value)) << id << " " << value;
        EXPECT_TRUE(words.contains(word)) << word;
        EXPECT_TRUE(ClaimRewardCommand::IsSupported(reward)) << id;
    };
    for (const auto& q : chain->rawChainQuests)
        check(q.Id, q.QuestType, q.Value, q.DesLocalizeKey, q.RewardType);
    for (const auto& q : daily->rawDailyQuests) {
        check(q.Id, q.QuestType, q.Value, q.DesLocalizeKey, q.RewardType);
        EXPECT_NE(q.QuestType, QuestType::ClearStage) << q.Id;
        // A claimed mark is shared by ids equal modulo 32, so an id outside 0 to 31 could share
        // its mark with another row.
        EXPECT_TRUE(q.Id >= 0 && q.Id < 32) << q.Id;
    }

    const auto config = GameConfig::LoadAuthored(CONTENT + "/config/game_config.json");
    const int wrap = config->chainQuestWrapAroundAtQuestIndex;
    // The loop below starts at this row, so a wrap at or past the end would leave nothing to look
    // at.
    ASSERT_LT(wrap, static_cast<int>(chain->rawChainQuests.size()));
    bool openEverywhere = false;
    for (size_t i = static_cast<size_t>(wrap); i < chain->rawChainQuests.size(); ++i) {
        const QuestType t = chain->rawChainQuests[i].QuestType;
        // One row of these four types is enough. If the whole wrapped part were closed at the
        // player's stage, a claim would have no open quest to move on to.
        openEverywhere = openEverywhere || t == QuestType::KillZombies || t == QuestType::ClearLevelQuantity ||
                         t == QuestType::ClearStage || t == QuestType::BuyWagon;
    }
    EXPECT_TRUE(openEverywhere);
}

}  // namespace
}  // namespace rh
