#pragma once
// The rules of one Zombie Capture level, apart from how they look: the board, the waiting line, the prison
// trains of three seats that arrive one at a time in the colour order of the board's triples, and when the
// level is won or lost. The controller shows the walks and the train moves and reports back when each ends.
//
// A tapped zombie with a free path to the front row walks to the waiting train when it has arrived, has a free
// seat and its colour (the line must not be full), else to a free line slot; with the line full the tap is
// refused. A train's arrival, and every zombie reaching the line, pull up to three zombies of the train's
// colour from the line. A train leaves with three on board and the next is sent. The level is won when the
// last train has left with the last zombie (no other train still leaving); it is lost when a zombie reaches the full
// line, pulls nothing and the waiting train has a free seat. A train that arrives at a full line holding none of its
// colour, with no zombie still on its way to the line, is lost at once too: every tap would be refused from then on.
#include <deque>
#include <functional>
#include <vector>

#include "minigames/capture/ZC_Queue.h"
#include "minigames/capture/ZombieCaptureBoard.h"

namespace rh {

struct ZC_TrainModel {
    static constexpr int MAX_WAGON = 3;
    int serial = 0;
    int colorId = 0;
    bool hasReachedDestination = false;
    bool hasRegisteredEnoughZombie = false;
    int registeredZombieCount = 0;  // seats promised
    int zombieOnTrainCount = 0;
    bool CanCaptureZombie() const { return hasReachedDestination && !hasRegisteredEnoughZombie; }
    bool HaveAllZombiesOnTrain() const { return zombieOnTrainCount == MAX_WAGON; }
    // Promises the next seat; returns its index (or -1 when all are promised).
    int RegisterZombieToCapture();
};

class ZombieCaptureGame {
public:
    enum class ZombieState { OnBoard, ToLine, InLine, ToSeat, OnTrain };
    enum class TapResult { NoZombie, NoPath, Refused, ToLine, ToTrain };

    struct Tap {
        TapResult result = TapResult::NoZombie;
        int zombie = -1;
        int slot = ZC_Queue::NO_SLOT;  // ToLine: the line slot
        int train = -1;                // ToTrain: the train's serial
        int seat = -1;                 // ToTrain: the seat index
    };

    // What the view shows; each may be empty.
    std::function<void(int zombie, int trainSerial, int seat)> onSeatWalk;  // from the line to a seat
    std::function<void(int trainSerial, int colorId)> onTrainSent;          // arriving from the left
    std::function<void(int trainSerial)> onTrainLeaving;                    // three on board, leaving
    std::function<void()> onWin;
    std::function<void()> onLose;

    static constexpr int MAX_QUEUE_TILE_COUNT = 7;
    static constexpr int TRAIN_CAPACITY = 3;

    explicit ZombieCaptureGame(uint8_t unlockedSlots = 62)
        : queue_(MAX_QUEUE_TILE_COUNT, TRAIN_CAPACITY, unlockedSlots) {}

    // A new level: clears the line and the waiting trains, generates the board, fixes the colour order and sends
    // the first train.
    void StartLevel(const RawZombieCapture& level);
    // As StartLevel on a board made by the caller (zombies already placed, in spawn order).
    void StartOnBoard(const ZombieCaptureBoard& board, int offsetSpawn);
    // Empties the line and forgets the waiting trains (a train already leaving still reports its departure).
    void CleanUp();

    // A tap on the zombie standing at (row, col); `path` gets its walk on the board (start to front row).
    Tap TryMovingZombieFromTile(int row, int col, std::vector<GridPos>& path);
    // The view's reports.
    void OnZombieReachedLine(int zombie);
    void OnZombieMovedToTrain(int zombie);
    void OnTrainArrived(int trainSerial);
    void OnTrainDeparted(int trainSerial);

    void UnlockQueueSlot(int slot) { queue_.UnlockQueueSlot(slot); }

    ZombieCaptureBoard& Board() { return board_; }
    const ZombieCaptureBoard& Board() const { return board_; }
    const ZC_Queue& Queue() const { return queue_; }
    const ZC_TrainModel* FrontTrain() const { return trainQueue_.empty() ? nullptr : &trainQueue_.front(); }
    const ZC_TrainModel* FindTrain(int serial) const;
    ZombieState StateOf(int zombie) const;
    int ZombieColor(int zombie) const;
    int ZombieCountLeft() const { return zombieCountLeft_; }
    int TotalZombieCount() const { return totalZombieCount_; }
    int TrainCountToGenerateLeft() const { return trainCountToGenerateLeft_; }
    int ZombiesWalkingToLine() const;

private:
    struct ZombieInfo {
        int colorId = 0;
        ZombieState state = ZombieState::OnBoard;
        int train = -1;
    };
    int MoveZombieToTrain(ZC_TrainModel& train);
    void GenerateTrain();
    ZC_TrainModel* Train(int serial);
    void Begin(int offsetSpawn);
    void Lose();

    ZombieCaptureBoard board_;
    ZC_Queue queue_;
    std::deque<ZC_TrainModel> trainQueue_;
    std::deque<ZC_TrainModel> leavingTrains_;
    std::vector<ZombieInfo> zombies_;
    int currentMaterialId_ = 0;
    int zombieCountLeft_ = 0;
    int totalZombieCount_ = 0;
    int trainCountToGenerateLeft_ = 0;
    int nextTrainSerial_ = 1;
    bool finished_ = false;  // the level has been won or lost
    std::vector<int> pulled_;
};

}  // namespace rh
