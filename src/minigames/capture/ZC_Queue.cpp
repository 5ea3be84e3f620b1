/*
 * Keeps zombies in a ring of slots between two movable ends and hands them out by colour. The slot
 * mask sets the ends, and one pointer, shared by filling and emptying, decides where the next
 * zombie goes. The item count is kept beside the slots, so the two have to change together.
 */
#include "minigames/capture/ZC_Queue.h"

#include <algorithm>

namespace rh {

ZC_Queue::ZC_Queue(int maxSlotCount, int trainCapacity_, uint8_t unlocked)
    : slotCount(std::clamp(maxSlotCount, 3, 8)), trainCapacity(std::max(trainCapacity_, 1)), unlockedSlots(unlocked) {
    cacheDequeuedZombies.reserve(static_cast<size_t>(trainCapacity));
    ApplyBits();
    queuePointer = queueStartPosition;
}

void ZC_Queue::ApplyBits() {
    const int last = slotCount - 1;
    // With 7 slots, mask 62 (binary 0111110) gives slots 1 to 5; setting bit 6 makes it 126 and
    // moves the end to 6.
    queueStartPosition = (unlockedSlots & 1u) ? 0 : 1;
    queueEndPosition = ((unlockedSlots >> last) & 1u) ? last : last - 1;
}

int ZC_Queue::ZombieInSlot(int slot) const {
    return slot < 0 || slot >= slotCount ? NO_ZOMBIE : slots[static_cast<size_t>(slot)].zombie;
}

int ZC_Queue::EnqueueZombie(int zombieId, int colorId) {
    if (itemCount >= MaxItemCount()) return NO_SLOT;
    if (queuePointer < queueStartPosition || queuePointer > queueEndPosition) queuePointer = queueStartPosition;
    // The pointer stays on the slot just filled, so the next search steps past it. After a dequeue
    // it rests on the lowest emptied slot, which is free and is taken first.
    for (int looked = 0; looked < MaxItemCount(); ++looked) {
        if (slots[static_cast<size_t>(queuePointer)].zombie == NO_ZOMBIE) {
            slots[static_cast<size_t>(queuePointer)] = {zombieId, colorId};
            ++itemCount;
            return queuePointer;
        }
        queuePointer = queuePointer == queueEndPosition ? queueStartPosition : queuePointer + 1;
    }
    return NO_SLOT;
}

// The result refers to one reused list that the next call clears, so copy what must outlast it.
const std::vector<int>& ZC_Queue::DequeueZombieWithColorID(int colorId) {
    cacheDequeuedZombies.clear();
    if (itemCount == 0) return cacheDequeuedZombies;
    int lowest = -1;
    for (int slot = queueEndPosition; slot >= queueStartPosition; --slot) {
        Slot& s = slots[static_cast<size_t>(slot)];
        if (s.zombie == NO_ZOMBIE || s.color != colorId) continue;
        cacheDequeuedZombies.push_back(s.zombie);
        s.zombie = NO_ZOMBIE;
        lowest = slot;
        if (static_cast<int>(cacheDequeuedZombies.size()) >= trainCapacity) break;
    }
    itemCount -= static_cast<int>(cacheDequeuedZombies.size());
    if (lowest >= 0) queuePointer = lowest;
    return cacheDequeuedZombies;
}

void ZC_Queue::ClearQueue() {
    for (Slot& s : slots)
        s = Slot{};
    queuePointer = queueStartPosition;
    itemCount = 0;
}

void ZC_Queue::UnlockQueueSlot(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= slotCount) return;
    unlockedSlots = static_cast<uint8_t>(unlockedSlots | (1u << slotIndex));
    ApplyBits();
    queuePointer = queueStartPosition;
}

}  // namespace rh
