#pragma once
// Group keys for the tick manager: one stable int per class, handed out on first use. A class picks its
// group by returning the key of a class from GetId(); subclasses inherit their base's choice:
//
//   int GetId() const override { return TickGroupKey<Gun>(); }   // in Gun, and in Robot to tick with guns
//
// The numbers themselves mean nothing (they depend on which class asked first); groups run in the order in
// which they first registered a member.
namespace rh {

namespace tick_detail {
int NextTickGroupKey();
}  // namespace tick_detail

template <class T>
int TickGroupKey() {
    static const int key = tick_detail::NextTickGroupKey();
    return key;
}

}  // namespace rh
