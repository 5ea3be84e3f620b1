#pragma once
// Helpers on lists.
#include <type_traits>

namespace rh {

class IListExtensions {
public:
    // True when the list is absent or holds nothing.
    template <class List>
    static bool IsNullOrEmpty(const List* list) {
        return list == nullptr || list->empty();
    }
    template <class List>
        requires(!std::is_pointer_v<List>)
    static bool IsNullOrEmpty(const List& list) {
        return list.empty();
    }
};

}  // namespace rh
