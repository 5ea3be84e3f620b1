#pragma once
// The Zombie Capture waiting line: seven slots, of which the first and the last are locked until unlocked
// for an advertisement (bit i of the saved slot mask opens slot i; slots 1 to 5 are always usable). A zombie
// counts in the line from the moment it is sent there.
#include <array>
#include <cstdint>
#include <vector>

namespace rh {

class ZC_Queue {
public:
    static constexpr int NO_SLOT = -1;
    static constexpr int NO_ZOMBIE = -1;

    ZC_Queue(int maxSlotCount, int trainCapacity, uint8_t unlockedSlots);

    // The slot the zombie is sent to, or NO_SLOT when the line is full. The search starts at the slot after
    // the last one filled or emptied and wraps.
    int EnqueueZombie(int zombieId, int colorId);
    bool IsQueueFull() const { return itemCount >= MaxItemCount(); }
    // Up to trainCapacity zombies of that colour, taken from the highest slots down; their slots empty.
    const std::vector<int>& DequeueZombieWithColorID(int colorId);
    void ClearQueue();
    // Opens a locked end slot (the caller saves the bit); zombies in the line stay.
    void UnlockQueueSlot(int slotIndex);

    int MaxItemCount() const { return queueEndPosition - queueStartPosition + 1; }
    int ItemCount() const { return itemCount; }
    int StartPosition() const { return queueStartPosition; }
    int EndPosition() const { return queueEndPosition; }
    int ZombieInSlot(int slot) const;
    uint8_t UnlockedSlots() const { return unlockedSlots; }
    int SlotCount() const { return slotCount; }

private:
    void ApplyBits();

    struct Slot {
        int zombie = NO_ZOMBIE;
        int color = 0;
    };
    std::array<Slot, 8> slots{};
    int slotCount = 7;
    int queueStartPosition = 1;
    int queueEndPosition = 5;
    int queuePointer = 1;
    int itemCount = 0;
    int trainCapacity = 3;
    uint8_t unlockedSlots = 62;
    std::vector<int> cacheDequeuedZombies;
};

}  // namespace rh
