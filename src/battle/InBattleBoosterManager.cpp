/*
 * Drives each offer round a cycle: CheckActivate starts a cooldown, the end of the countdown marks
 * the offer Ready, CheckBoosterOffer queues it and hands it to the bot, and FinishOffer makes it
 * InActive and checks it again. One offer is shown at a time: currentBooster is set when the bot
 * takes an offer and blocks the next one until the bot reports back. Offers reach profiles, tables
 * and managers only through the functions of InBattleBoosterWorld, to which they hold a pointer.
 * Two events cut into the cycle: a new level checks every offer again, and the attack booster's
 * start or end stops or restarts its own offer.
 */
#include "battle/InBattleBoosterManager.h"

#include <algorithm>

#include "battle/BoosterManager.h"
#include "battle/GameController.h"
#include "battle/InBattleBoosterOfferBot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Localization.h"
#include "framework/process/ProcessManager.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/ShopProfile.h"
#include "progression/BonusStatCalculator.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/TrainHeadManager.h"
#include "shell/EnemyData.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/StageDatabase.h"
#include "shell/TrainHeadData.h"

namespace rh {

namespace {

// The largest gold sum written in full: 9999 stays "9999", and 10000 takes the short form.
constexpr int PLAIN_GOLD_LIMIT = 9999;

ServiceManager* Services() {
    return ServiceManager::ExistingInstance();
}

TrainHeadManager* Heads() {
    ServiceManager* s = Services();
    return s ? s->TrainHeadManager.get() : nullptr;
}

BoosterManager* Boosters() {
    ServiceManager* s = Services();
    return s ? s->BoosterManager.get() : nullptr;
}

// The gold of one kill of the level's first enemy, before the bonus stats.
BigInteger BaseLevelGold() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    StageDatabase* stages = GameManager::Data<StageDatabase>();
    const EnemyData* enemies = GameManager::Data<EnemyData>();
    if (!player || !stages || !enemies) return BigInteger(0);
    const LevelData* level = stages->GetLevelData(player->currentGameStage, player->currentGameLevel);
    if (!level || level->enemySpawnRate.empty()) {
        Log::Errorf("In-battle offer: level {}-{} has no enemies; the gold offer gives nothing",
                    player->currentGameStage, player->currentGameLevel);
        return BigInteger(0);
    }
    const RawEnemy* enemy = enemies->GetEnemyData(level->enemySpawnRate.front().enemy);
    if (!enemy) return BigInteger(0);
    // The multiplier is a percentage: a base gold of 40 with a multiplier of 150 gives 40 * 150 /
    // 100 = 60. The division comes last, so a fraction is lost once at most.
    return BigInteger(enemy->BaseGold) * level->goldBonusMultiplier.Value / 100;
}

}  // namespace

InBattleBoosterWorld InBattleBoosterWorld::FromGame() {
    // Each function looks up its profile, table or manager when it is called, not here, so the
    // answers follow the running game. Where one is missing, the function gives a fallback answer
    // or skips the action.
    InBattleBoosterWorld w;
    w.currentStage = [] {
        const PlayerProfile* p = GameManager::Profile<PlayerProfile>();
        return p ? p->currentGameStage : 1;
    };
    w.currentLevel = [] {
        const PlayerProfile* p = GameManager::Profile<PlayerProfile>();
        return p ? p->currentGameLevel : 1;
    };
    w.isTrainHeadUnlocked = [](int id) {
        const TrainHeadManager* heads = Heads();
        return heads && heads->IsTrainHeadUnlocked(id);
    };
    w.isAlreadyOfferedFreeTrainHead = [](int id) {
        const TrainHeadManager* heads = Heads();
        // Without a head manager the answer is yes. The lambda above says "not unlocked" in that
        // case, so this one is what keeps CheckActivate from starting an offer for a head that
        // nobody could hand out.
        return !heads || heads->IsAlreadyOfferedFreeIngameTrainHead(id);
    };
    w.setAlreadyOfferedFreeTrainHead = [](int id) {
        if (TrainHeadManager* heads = Heads()) heads->SetAlreadyOfferedFreeIngameTrainHead(id);
    };
    w.isAttackBoosterRunning = [] {
        const BoosterManager* boosters = Boosters();
        return boosters && boosters->IsBoosterRunning(BoosterType::BonusAttack);
    };
    w.attackBoosterValue = [] {
        const BoosterManager* boosters = Boosters();
        return boosters ? boosters->ShowItemBoosterInfos(BoosterType::BonusAttack).value : 0;
    };
    w.goldReward = [] {
        ServiceManager* s = Services();
        const BigInteger base = BaseLevelGold();
        return s && s->BonusStatCalculator ? s->BonusStatCalculator->CalculateGold(base) : base;
    };
    w.offerInBattleBooster = [] {
        const GameConfig* config = GameManager::Data<GameConfig>();
        return config && config->offerInBattleBooster;
    };
    w.isNoAds = [] {
        const ShopProfile* shop = GameManager::Profile<ShopProfile>();
        return shop && shop->isNoAds;
    };
    w.addGold = [](const BigInteger& gold) {
        if (PlayerProfile* p = GameManager::Profile<PlayerProfile>()) p->AddGold(gold);
    };
    w.activateAttackBooster = [] {
        if (BoosterManager* boosters = Boosters()) boosters->ActivateBooster(BoosterType::BonusAttack);
    };
    w.giveTrainHead = [](int id) {
        if (TrainHeadManager* heads = Heads()) {
            heads->UnlockTrainHead(id);
            heads->CheckUseTrainHead(id);
        }
        EquipmentScreenHooks::ShowNewTrainUnlock(id, false);
    };
    w.trainHeadName = [](int id) -> std::string {
        const TrainHeadData* table = GameManager::Data<TrainHeadData>();
        const TrainHeadSingleData* head = table ? table->GetTrainHeadById(id) : nullptr;
        return head ? Localization::Get(head->Name) : std::string();
    };
    return w;
}

// ---- one offer ----

InGameBoosterOfferInfo::InGameBoosterOfferInfo(InGameBoosterType type, const InGameBoosterData& data,
                                               const InBattleBoosterWorld* world, ProcessManager* processManager)
    : data(data), boosterType(type), world_(world), processManager_(processManager) {
    // The callback captures this object, which is why the class cannot be copied and the
    // destructor removes the callback.
    cooldown_.TerminateCallback.Add(this, [this] { OnCooldownFinished(); });
}

InGameBoosterOfferInfo::~InGameBoosterOfferInfo() {
    cooldown_.TerminateCallback.RemoveAll(this);
}

int InGameBoosterOfferInfo::DrawCooldownSeconds(const InGameBoosterData::Range& range) {
    // A range of 30 to 60 draws 30 to 59.
    return Random::Range(range.x, range.y);
}

// May be called at any point of the cycle. When the checks pass, only an InActive offer starts a
// cooldown; one that is counting, ready or on show keeps its state.
void InGameBoosterOfferInfo::CheckActivate() {
    const int stage = world_->currentStage();
    const int level = world_->currentLevel();
    // Stage and level are compared as a pair: with a start of 2-3, level 2-2 fails while 2-3 and
    // 3-1 pass.
    if (stage < data.startStage || (stage == data.startStage && level < data.startLevel)) {
        Deactivate();
        return;
    }
    switch (boosterType) {
        case InGameBoosterType::FreeTrainHead:
            // A failed condition of the type returns without touching the status, unlike the stage
            // check above: an InActive offer just stays InActive.
            if (world_->isTrainHeadUnlocked(data.reward) || world_->isAlreadyOfferedFreeTrainHead(data.reward)) return;
            break;
        case InGameBoosterType::Attack:
            if (world_->isAttackBoosterRunning()) return;
            break;
        default:
            break;
    }
    if (status == InGameBoosterStatus::InActive) StartCoolDown();
}

void InGameBoosterOfferInfo::StartCoolDown() {
    status = InGameBoosterStatus::Cooldown;
    // A countdown that is still running is stopped before it gets new seconds and is launched
    // again.
    cooldown_.Cancel();
    cooldown_.SetInfo(DrawCooldownSeconds(data.cooldownTimeRangeInSec), 0);
    if (processManager_) {
        processManager_->LaunchProcess(&cooldown_);
    } else {
        Log::Error("In-battle offer: no process manager to count the cooldown on");
    }
}

void InGameBoosterOfferInfo::OnCooldownFinished() {
    status = InGameBoosterStatus::Ready;
}

void InGameBoosterOfferInfo::Deactivate() {
    // Without the cancel, the old countdown would later mark the offer Ready. The type may still
    // stand in the manager's queue; CheckBoosterOffer drops it there because the status is no
    // longer Ready.
    cooldown_.Cancel();
    status = InGameBoosterStatus::InActive;
}

void InGameBoosterOfferInfo::Activate() {
    if (status == InGameBoosterStatus::InActive) StartCoolDown();
}

void InGameBoosterOfferInfo::Show() {
    status = InGameBoosterStatus::Showing;
}

// Fixes the reward when the offer is shown, so the gold promised on the sign is the gold paid,
// even if the level changes before the claim. Must run before GetRewardTxt, which reads
// rewardValue for gold and attack.
void InGameBoosterOfferInfo::UpdateReward() {
    switch (boosterType) {
        case InGameBoosterType::FreeTrainHead:
            rewardValue = BigInteger(data.reward);
            break;
        case InGameBoosterType::Attack:
            rewardValue = BigInteger(world_->attackBoosterValue());
            break;
        case InGameBoosterType::Gold:
            rewardValue = CalculateGoldReward();
            break;
        default:
            break;
    }
}

BigInteger InGameBoosterOfferInfo::CalculateGoldReward() const {
    // Here data.reward is a factor: 120 gold with a reward of 10 gives 1200.
    return world_->goldReward() * data.reward;
}

std::string InGameBoosterOfferInfo::GetRewardTxt() const {
    switch (boosterType) {
        case InGameBoosterType::FreeTrainHead:
            return world_->trainHeadName(data.reward);
        case InGameBoosterType::Attack:
            return "+" + rewardValue.ToString() + "%";
        case InGameBoosterType::Gold:
            return rewardValue > PLAIN_GOLD_LIMIT ? NumberConverter::ToStringN0(rewardValue, NumberLengthType::Short)
                                                  : rewardValue.ToString();
        default:
            return {};
    }
}

// Only gold pays out rewardValue. The attack booster is simply switched on, and the head is found
// by data.reward, its id.
void InGameBoosterOfferInfo::ClaimReward() {
    switch (boosterType) {
        case InGameBoosterType::Gold:
            world_->addGold(rewardValue);
            break;
        case InGameBoosterType::Attack:
            world_->activateAttackBooster();
            break;
        case InGameBoosterType::FreeTrainHead:
            world_->giveTrainHead(data.reward);
            break;
        default:
            break;
    }
}

void InGameBoosterOfferInfo::UpdateStateAfterOfferEnd() {
    // Marked whether the head was claimed or not, so a free head is offered once.
    if (boosterType == InGameBoosterType::FreeTrainHead) world_->setAlreadyOfferedFreeTrainHead(data.reward);
}

// ---- the manager ----

void InBattleBoosterManager::Init() {
    GameManager* gm = GameManager::Instance();
    if (!gm) Log::Error("InBattleBoosterManager: no GameManager to count the offers' cooldowns on");
    Init(InBattleBoosterWorld::FromGame(), GameManager::Data<BoostersBaseData>(), gm ? &gm->processManager : nullptr,
         [] {
             // Looked up on each use instead of being stored, because the bot enters itself in the
             // battle controller when it is built and takes itself out when it is destroyed.
             GameController* battle = GameController::ExistingInstance();
             return battle ? battle->inBattleBoosterOfferBot : nullptr;
         });
}

void InBattleBoosterManager::Init(InBattleBoosterWorld world, const BoostersBaseData* table,
                                  ProcessManager* processManager, std::function<InBattleBoosterOfferBot*()> findBot) {
    // Filled before the offers are built: each keeps a pointer to world_, and CheckActivate asks
    // it questions straight away.
    world_ = std::move(world);
    findBot_ = std::move(findBot);
    boosterOfferInfos.clear();
    boosterQueue.clear();
    currentBooster = InGameBoosterType::None;
    if (!table) Log::Error("InBattleBoosterManager: no booster table; no offers are made");
    for (InGameBoosterType type : allBoosterTypes) {
        if (type == InGameBoosterType::None || !table) continue;
        const InGameBoosterData* data = table->GetInGameBoosterData(type);
        // A type without a row in the table gets no offer, and Offer returns null for it from then
        // on.
        if (!data) continue;
        auto offer = std::make_unique<InGameBoosterOfferInfo>(type, *data, &world_, processManager);
        offer->CheckActivate();
        boosterOfferInfos[type] = std::move(offer);
    }
    // Init may run again with other answers; the flag keeps the listeners registered once.
    if (!listening_) {
        EventManager::Instance().AddListener(this, &InBattleBoosterManager::OnBoosterStatusChange);
        EventManager::Instance().AddListener(this, &InBattleBoosterManager::OnNextLevel);
        listening_ = true;
    }
}

InBattleBoosterManager::~InBattleBoosterManager() {
    EventManager::Instance().RemoveListener(this, &InBattleBoosterManager::OnBoosterStatusChange);
    EventManager::Instance().RemoveListener(this, &InBattleBoosterManager::OnNextLevel);
}

// Null for None and for a type without an offer, so callers test the result.
InGameBoosterOfferInfo* InBattleBoosterManager::Offer(InGameBoosterType type) const {
    auto it = boosterOfferInfos.find(type);
    return it == boosterOfferInfos.end() ? nullptr : it->second.get();
}

InBattleBoosterOfferBot* InBattleBoosterManager::Bot() const {
    return findBot_ ? findBot_() : nullptr;
}

void InBattleBoosterManager::OnUpdate(float dt) {
    timer += dt;
    if (timer > updateInterval) {
        // The overshoot is dropped, so a long frame brings one check, not several. With an
        // interval of 2 and frames of 0.3 seconds the check comes on the seventh frame, at 2.1.
        timer = 0.0f;
        CheckBoosterOffer();
    }
}

bool InBattleBoosterManager::ShouldEnqueueBoosterBasedOnConfig(InGameBoosterType type,
                                                               const InGameBoosterOfferInfo&) const {
    // The free head passes without the two switches because the bot gives it without a video. The
    // other offers need the configuration's switch on and isNoAds off.
    if (type == InGameBoosterType::FreeTrainHead) return true;
    return world_.offerInBattleBooster() && !world_.isNoAds();
}

// Works in two steps: every ready offer joins the queue, even while another is on show, then at
// most one is taken from the front. Offers that become ready between the same two checks join in
// the order of their enum values, the order of the map.
void InBattleBoosterManager::CheckBoosterOffer() {
    for (const auto& [type, offer] : boosterOfferInfos) {
        const bool queued = std::find(boosterQueue.begin(), boosterQueue.end(), type) != boosterQueue.end();
        if (!queued && offer->status == InGameBoosterStatus::Ready && ShouldEnqueueBoosterBasedOnConfig(type, *offer))
            boosterQueue.push_back(type);
    }
    if (currentBooster != InGameBoosterType::None || boosterQueue.empty()) return;
    const InGameBoosterType type = boosterQueue.front();
    boosterQueue.pop_front();
    InGameBoosterOfferInfo* offer = Offer(type);
    // An offer can stop being Ready while it waits, for instance when the attack booster starts.
    // Its entry is dropped, and the next in line waits for the next check.
    if (!offer || offer->status != InGameBoosterStatus::Ready) return;
    InBattleBoosterOfferBot* bot = Bot();
    if (!bot) {
        // Nothing can carry it (a mode without the bot): it waits, ready, for the next check.
        boosterQueue.push_front(type);
        return;
    }
    // The order matters: UpdateReward comes before ShowOffer, where the bot reads the reward text,
    // and Show takes the offer out of Ready so the next check does not queue it again.
    currentBooster = type;
    offer->UpdateReward();
    offer->Show();
    bot->ShowOffer(*offer);
}

bool InBattleBoosterManager::ClaimBooster(InGameBoosterType type) {
    InGameBoosterOfferInfo* offer = Offer(type);
    if (!offer) {
        Log::Errorf("InBattleBoosterManager: no {} offer to claim", EnumToString(type));
        return false;
    }
    // Pays out and nothing more; the status and currentBooster change in FinishOffer, once the bot
    // has flown off.
    offer->ClaimReward();
    return true;
}

void InBattleBoosterManager::FinishOffer() {
    InGameBoosterOfferInfo* offer = Offer(currentBooster);
    currentBooster = InGameBoosterType::None;
    if (!offer) return;
    // Both this status and the "already offered" mark must be set before CheckActivate: it starts
    // a cooldown from InActive only, and without the mark a free head would go round again.
    offer->status = InGameBoosterStatus::InActive;
    offer->UpdateStateAfterOfferEnd();
    offer->CheckActivate();
}

void InBattleBoosterManager::OnNextLevel(NextLevelEvent&) {
    // A new level may be the one at which an offer starts.
    for (const auto& [type, offer] : boosterOfferInfos)
        offer->CheckActivate();
}

void InBattleBoosterManager::OnBoosterStatusChange(BoosterStatusChange& e) {
    if (e.BoosterType != BoosterType::BonusAttack) return;
    InGameBoosterOfferInfo* attack = Offer(InGameBoosterType::Attack);
    if (!attack) return;
    // While the attack booster runs its offer has no use, so a bot carrying it is sent away and
    // the offer stays InActive. When the booster ends, a new cooldown begins.
    if (e.enableStatus) {
        if (currentBooster == InGameBoosterType::Attack) {
            if (InBattleBoosterOfferBot* bot = Bot()) bot->ForceMoveOut();
        }
        attack->Deactivate();
    } else if (attack->status == InGameBoosterStatus::InActive) {
        attack->StartCoolDown();
    }
}

}  // namespace rh
