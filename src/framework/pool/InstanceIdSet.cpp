#include "framework/pool/InstanceIdSet.h"

namespace rh {

bool InstanceIdSet::Contains(int id) const {
    if (id <= 0 || slots_.empty()) return false;
    for (size_t i = Home(id);; i = (i + 1) & mask_) {
        if (slots_[i] == id) return true;
        if (slots_[i] == EMPTY) return false;
    }
}

void InstanceIdSet::Insert(int id) {
    if (id <= 0) return;
    // At most half full, so that a search ends soon at an empty slot.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(id);
    while (slots_[i] != EMPTY) {
        if (slots_[i] == id) return;
        i = (i + 1) & mask_;
    }
    slots_[i] = id;
    ++count_;
}

void InstanceIdSet::Erase(int id) {
    if (id <= 0 || slots_.empty()) return;
    size_t hole = Home(id);
    while (slots_[hole] != id) {
        if (slots_[hole] == EMPTY) return;
        hole = (hole + 1) & mask_;
    }
    slots_[hole] = EMPTY;
    --count_;
    // Moves back the ids after the hole that would no longer be found past it (no markers left behind).
    for (size_t next = (hole + 1) & mask_; slots_[next] != EMPTY; next = (next + 1) & mask_) {
        const size_t home = Home(slots_[next]);
        // `next` may stay where it is when its home lies cyclically in (hole, next].
        const bool stays = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (stays) continue;
        slots_[hole] = slots_[next];
        slots_[next] = EMPTY;
        hole = next;
    }
}

void InstanceIdSet::Clear() {
    slots_.assign(slots_.size(), EMPTY);
    count_ = 0;
}

void InstanceIdSet::Grow() {
    std::vector<int> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, EMPTY);
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (int id : old) {
        if (id != EMPTY) Insert(id);
    }
}

}  // namespace rh
