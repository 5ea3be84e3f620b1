#pragma once
// A set of object instance ids (which are positive) in one open-addressed table: membership, insertion and
// removal touch a slot or two and allocate nothing once the table has grown to the set's size. For the pools,
// whose copies come and go all the time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rh {

class InstanceIdSet {
public:
    bool Contains(int id) const;
    // Ids that are not positive are not kept (no object has one).
    void Insert(int id);
    void Erase(int id);
    void Clear();
    size_t Size() const { return count_; }

private:
    static constexpr int EMPTY = 0;
    size_t Home(int id) const { return (static_cast<uint32_t>(id) * 0x9E3779B1u) & mask_; }
    void Grow();

    std::vector<int> slots_;
    size_t count_ = 0;
    size_t mask_ = 0;
};

}  // namespace rh
