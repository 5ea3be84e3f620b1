#include "liveops/QuestManager.h"

#include <optional>

#include "engine/core/BigInteger.h"
#include "engine/core/Log.h"
#include "framework/events/EventManager.h"

namespace rh {

namespace {

bool IsSetType(QuestType type) {
    return type == QuestType::ClearStage || type == QuestType::ClearBossHunt || type == QuestType::ClearRescue ||
           type == QuestType::ClearZombieCapture;
}

std::string AddWhole(const std::string& current, const BigInteger& amount) {
    const std::optional<BigInteger> value = BigInteger::TryParse(current);
    return ((value ? *value : BigInteger(0)) + amount).ToString();
}

}  // namespace

void QuestManager::AddOrSetQuestProgress(QuestType questType, const std::string& value) {
    Progress& p = progress[questType];
    if (IsSetType(questType)) {
        p.accumulated = p.resettable = p.daily = value;
    } else {
        const std::optional<BigInteger> amount = BigInteger::TryParse(value);
        if (!amount) {
            Log::Errorf("QuestManager: quest progress \"{}\" is not a whole number", value);
            return;
        }
        p.accumulated = AddWhole(p.accumulated, *amount);
        p.resettable = AddWhole(p.resettable, *amount);
        p.daily = AddWhole(p.daily, *amount);
    }
    progressEvent.questType = questType;
    progressEvent.accumulated = p.accumulated;
    progressEvent.resettable = p.resettable;
    progressEvent.daily = p.daily;
    EventManager::Instance().Raise(progressEvent);
}

const QuestManager::Progress* QuestManager::GetProgress(QuestType questType) const {
    auto it = progress.find(questType);
    return it == progress.end() ? nullptr : &it->second;
}

}  // namespace rh
