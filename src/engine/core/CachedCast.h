#pragma once
// dynamic_cast<T*>(p) with what each dynamic class answered remembered. Whether a class is a T never changes,
// and neither does where the T part of an object of that class lies from its From part (the game's classes
// use no virtual bases), so a remembered answer needs no cast at all. For the casts made over and over: a
// pooled object's parts looked up each time it comes and goes, the engine object behind an interface.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace rh {

template <class T, class From>
T* CachedCast(From* p) {
    if (p == nullptr) return nullptr;
    struct Slot {
        const std::type_info* type = nullptr;
        bool is = false;
        std::ptrdiff_t offset = 0;
    };
    // Two places for each class, picked by a hash of its type object's address: a few classes that happen to
    // share a place still keep theirs.
    static Slot slots[64][2];
    const std::type_info* type = &typeid(*p);
    const uint64_t hash = (reinterpret_cast<uintptr_t>(type) >> 3) * 0x9e3779b97f4a7c15ULL;
    Slot* set = slots[hash >> 58];
    for (int way = 0; way < 2; ++way) {
        if (set[way].type == type) {
            return set[way].is ? reinterpret_cast<T*>(reinterpret_cast<char*>(p) + set[way].offset) : nullptr;
        }
    }
    T* t = dynamic_cast<T*>(p);
    set[1] = set[0];
    set[0] = {type, t != nullptr,
              t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p) : std::ptrdiff_t{0}};
    return t;
}

}  // namespace rh
