/*
 * Keeps the rules and state of a running level, while a view plays the walks and reports back when
 * they end. A tap sends a zombie to the front train or into the line, and an arriving train pulls
 * its colour out of the line. Seats and slots are taken when a walk begins, and the arrival
 * reports then advance the counts, send the next train and decide the result. Trains are named by
 * serial in these reports, since a callback may change the train lists before the caller
 * continues.
 */
#include "minigames/capture/ZombieCaptureGame.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rh {

int ZC_TrainModel::RegisterZombieToCapture() {
    // Seats are handed out from 0 upwards and never given back here; a full train answers -1.
    if (registeredZombieCount >= MAX_WAGON) return -1;
    const int seat = registeredZombieCount++;
    if (registeredZombieCount == MAX_WAGON) hasRegisteredEnoughZombie = true;
    return seat;
}

void ZombieCaptureGame::StartLevel(const RawZombieCapture& level) {
    CleanUp();
    board_.GenerateTiles(level);
    board_.GenerateZombies(level);
    Begin(level.OffsetSpawn);
}

void ZombieCaptureGame::StartOnBoard(const ZombieCaptureBoard& board, int offsetSpawn) {
    CleanUp();
    board_ = board;
    Begin(offsetSpawn);
}

// Counts, flags and the colour index must be set before GenerateTrain, which may call out to the
// view at once. Nine zombies give three trains.
void ZombieCaptureGame::Begin(int offsetSpawn) {
    // A train of the previous level still leaving only reports its departure; it takes no part in this one.
    leavingTrains_.clear();
    zombies_.clear();
    for (const ZC_ZombieModel& z : board_.Zombies())
        zombies_.push_back({z.colorId, ZombieState::OnBoard, -1});
    totalZombieCount_ = zombieCountLeft_ = static_cast<int>(zombies_.size());
    finished_ = false;
    trainCountToGenerateLeft_ = totalZombieCount_ / 3;
    currentMaterialId_ = board_.ColourOffset(offsetSpawn);
    GenerateTrain();
}

void ZombieCaptureGame::CleanUp() {
    queue_.ClearQueue();
    trainQueue_.clear();
}

ZC_TrainModel* ZombieCaptureGame::Train(int serial) {
    // Searches waiting and leaving trains alike. The pointer leads into one of these lists, so
    // look the serial up again after anything that may add or remove a train.
    for (auto* list : {&trainQueue_, &leavingTrains_})
        for (ZC_TrainModel& t : *list)
            if (t.serial == serial) return &t;
    return nullptr;
}

const ZC_TrainModel* ZombieCaptureGame::FindTrain(int serial) const {
    return const_cast<ZombieCaptureGame*>(this)->Train(serial);
}

ZombieCaptureGame::ZombieState ZombieCaptureGame::StateOf(int zombie) const {
    if (zombie < 0 || zombie >= static_cast<int>(zombies_.size())) return ZombieState::OnBoard;
    return zombies_[static_cast<size_t>(zombie)].state;
}

int ZombieCaptureGame::ZombieColor(int zombie) const {
    if (zombie < 0 || zombie >= static_cast<int>(zombies_.size())) return -1;
    return zombies_[static_cast<size_t>(zombie)].colorId;
}

int ZombieCaptureGame::ZombiesWalkingToLine() const {
    return static_cast<int>(std::count_if(zombies_.begin(), zombies_.end(),
                                          [](const ZombieInfo& z) { return z.state == ZombieState::ToLine; }));
}

ZombieCaptureGame::Tap ZombieCaptureGame::TryMovingZombieFromTile(int row, int col, std::vector<GridPos>& path) {
    Tap tap;
    tap.zombie = board_.ZombieAt(row, col);
    path.clear();
    if (tap.zombie == ZombieCaptureBoard::NO_ZOMBIE || tap.zombie >= static_cast<int>(zombies_.size())) {
        tap.result = TapResult::NoZombie;
        return tap;
    }
    // The path is checked before any state changes, so a blocked or refused tap leaves the zombie
    // on its tile and can be repeated.
    if (!board_.TryFindingPath(row, col, path) || path.empty()) {
        tap.result = TapResult::NoPath;
        return tap;
    }
    ZombieInfo& zombie = zombies_[static_cast<size_t>(tap.zombie)];
    ZC_TrainModel* train = trainQueue_.empty() ? nullptr : &trainQueue_.front();
    if (train && train->CanCaptureZombie() && train->colorId == zombie.colorId) {
        // A full line refuses the tap even when the zombie's colour matches the train.
        if (queue_.IsQueueFull()) {
            tap.result = TapResult::Refused;
            return tap;
        }
        // The seat is taken at the tap, not on arrival, so later taps cannot claim it while this
        // zombie is still walking.
        tap.seat = train->RegisterZombieToCapture();
        tap.train = train->serial;
        zombie.state = ZombieState::ToSeat;
        zombie.train = train->serial;
        tap.result = TapResult::ToTrain;
    } else {
        tap.slot = queue_.EnqueueZombie(tap.zombie, zombie.colorId);
        if (tap.slot == ZC_Queue::NO_SLOT) {
            tap.result = TapResult::Refused;
            return tap;
        }
        zombie.state = ZombieState::ToLine;
        tap.result = TapResult::ToLine;
    }
    // Reached only when a seat or slot was found; the cell then stops holding the zombie while the
    // walk is still under way.
    board_.ClearZombie(row, col);
    return tap;
}

int ZombieCaptureGame::MoveZombieToTrain(ZC_TrainModel& train) {
    if (!train.CanCaptureZombie()) return 0;
    // A copy: the view's seat walks may report back (and pull again) before this loop ends.
    pulled_ = queue_.DequeueZombieWithColorID(train.colorId);
    const std::vector<int> pulled = pulled_;
    const int serial = train.serial;
    for (int id : pulled) {
        ZC_TrainModel* t = Train(serial);
        const int seat = t ? t->RegisterZombieToCapture() : -1;
        ZombieInfo& zombie = zombies_[static_cast<size_t>(id)];
        // Set before the callback, because OnZombieMovedToTrain ignores a zombie that is not in
        // ToSeat, and the view may report from inside the call.
        zombie.state = ZombieState::ToSeat;
        zombie.train = serial;
        if (onSeatWalk) onSeatWalk(id, serial, seat);
    }
    return static_cast<int>(pulled.size());
}

void ZombieCaptureGame::OnZombieReachedLine(int zombie) {
    // A zombie holds its slot from the tap on, so a train may have pulled it during the walk; its
    // ToSeat state must not be overwritten here.
    if (zombie >= 0 && zombie < static_cast<int>(zombies_.size()) &&
        zombies_[static_cast<size_t>(zombie)].state == ZombieState::ToLine)
        zombies_[static_cast<size_t>(zombie)].state = ZombieState::InLine;
    if (trainQueue_.empty()) return;
    const int serial = trainQueue_.front().serial;
    const int pulled = MoveZombieToTrain(trainQueue_.front());
    const ZC_TrainModel* front = Train(serial);
    // The level is lost only if the line is full, nothing was pulled and the front train could
    // still take zombies. Otherwise a pull or a later train may free slots.
    if (pulled == 0 && queue_.IsQueueFull() && front && front->CanCaptureZombie()) Lose();
}

void ZombieCaptureGame::OnZombieMovedToTrain(int zombie) {
    if (zombie < 0 || zombie >= static_cast<int>(zombies_.size())) return;
    ZombieInfo& info = zombies_[static_cast<size_t>(zombie)];
    // Makes a repeated report harmless: the first one moves the state on, so the zombie is counted
    // once.
    if (info.state != ZombieState::ToSeat) return;
    info.state = ZombieState::OnTrain;
    --zombieCountLeft_;
    // The train this zombie was sent to (the waiting one: a train leaves only with all three seated).
    auto it = std::find_if(trainQueue_.begin(), trainQueue_.end(),
                           [&](const ZC_TrainModel& t) { return t.serial == info.train; });
    if (it == trainQueue_.end()) return;
    ++it->zombieOnTrainCount;
    if (!it->HaveAllZombiesOnTrain()) return;
    const int serial = it->serial;
    // Copied before the erase, which invalidates the iterator. The train is already in the leaving
    // list when the callback runs, so a departure reported from inside it is found.
    leavingTrains_.push_back(*it);
    trainQueue_.erase(it);
    if (onTrainLeaving) onTrainLeaving(serial);
    // With nine zombies, the third one seated leaves six, so another train is sent; after the
    // ninth none follows.
    if (zombieCountLeft_ > 0) GenerateTrain();
}

void ZombieCaptureGame::OnTrainArrived(int trainSerial) {
    ZC_TrainModel* train = Train(trainSerial);
    if (!train || train->hasReachedDestination) return;
    train->hasReachedDestination = true;
    const int pulled = MoveZombieToTrain(*train);
    train = Train(trainSerial);
    // While zombies are still walking to the line the verdict waits, as the last of them repeats
    // the check in OnZombieReachedLine. The train is looked up again because the pull may have
    // sent it off.
    if (pulled == 0 && queue_.IsQueueFull() && ZombiesWalkingToLine() == 0 && train && train->CanCaptureZombie()) {
        Log::Info("Zombie Capture: the train found the full line without its colour; the level is lost");
        Lose();
    }
}

void ZombieCaptureGame::OnTrainDeparted(int trainSerial) {
    auto it = std::find_if(leavingTrains_.begin(), leavingTrains_.end(),
                           [&](const ZC_TrainModel& t) { return t.serial == trainSerial; });
    if (it != leavingTrains_.end()) leavingTrains_.erase(it);
    // The win waits until the last train has driven away, not merely until everyone is seated. A
    // late report from a previous level's train finds no match and stops here while zombies
    // remain.
    if (zombieCountLeft_ > 0 || !leavingTrains_.empty() || !trainQueue_.empty() || finished_) return;
    finished_ = true;
    if (onWin) onWin();
}

void ZombieCaptureGame::Lose() {
    // The first result stands: a level already won or lost cannot be lost again.
    if (finished_) return;
    finished_ = true;
    if (onLose) onLose();
}

void ZombieCaptureGame::GenerateTrain() {
    if (trainCountToGenerateLeft_ <= 0) return;
    const std::vector<int>& colours = board_.SpawnedZombieMaterialId();
    if (colours.empty()) return;
    --trainCountToGenerateLeft_;
    currentMaterialId_ = std::clamp(currentMaterialId_, 0, static_cast<int>(colours.size()) - 1);
    ZC_TrainModel train;
    // Starting a level does not reset the counter, so a late report about an old train cannot
    // match a new one.
    train.serial = nextTrainSerial_++;
    train.colorId = colours[static_cast<size_t>(currentMaterialId_)];
    // Stored before the callback, so a view that reports the arrival immediately finds the train.
    trainQueue_.push_back(train);
    if (onTrainSent) onTrainSent(train.serial, train.colorId);
    // Colours are taken backwards and wrap round: with three entries and a start at index 1, the
    // trains use 1, 0, 2, then 1 again.
    if (--currentMaterialId_ < 0) currentMaterialId_ = static_cast<int>(colours.size()) - 1;
}

}  // namespace rh
