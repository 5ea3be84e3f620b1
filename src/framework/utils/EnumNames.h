#pragma once
// Names of enumeration values, for data sheets, logs and saved keys. An enumeration takes part by
// specialising EnumNames next to its declaration:
//
//   template <>
//   struct EnumNames<ItemTier> {
//       static constexpr std::string_view typeName = "ItemTier";
//       static constexpr EnumEntry<ItemTier> entries[] = {{"Common", ItemTier::Common}, ...};
//       // optional: static constexpr bool isFlags = true;  (values combine as bits)
//   };
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rh {

template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::typeName;
    EnumNames<E>::entries;
};

template <NamedEnum E>
constexpr bool IsFlagEnum() {
    if constexpr (requires { EnumNames<E>::isFlags; }) {
        return EnumNames<E>::isFlags;
    } else {
        return false;
    }
}

template <NamedEnum E>
constexpr auto EnumNumber(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

// The value's name, or "" when the value has none.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& e : EnumNames<E>::entries) {
        if (e.value == value) return e.name;
    }
    return {};
}

// The value's name, or its number when it has no name (for logs).
template <NamedEnum E>
std::string EnumToString(E value) {
    std::string_view name = EnumName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<long long>(EnumNumber(value)));
}

// The value of that exact name.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& e : EnumNames<E>::entries) {
        if (e.name == name) return e.value;
    }
    return std::nullopt;
}

// True when the value is one of the named values (for flag enumerations: a combination of named bits).
template <NamedEnum E>
constexpr bool IsDefinedEnumValue(E value) {
    if constexpr (IsFlagEnum<E>()) {
        auto rest = static_cast<unsigned long long>(EnumNumber(value));
        for (const auto& e : EnumNames<E>::entries)
            rest &= ~static_cast<unsigned long long>(EnumNumber(e.value));
        return rest == 0;
    } else {
        return !EnumName(value).empty();
    }
}

// "A, B, C": every name, for messages.
template <NamedEnum E>
std::string EnumNameList() {
    std::string out;
    for (const auto& e : EnumNames<E>::entries) {
        if (!out.empty()) out += ", ";
        out += e.name;
    }
    return out;
}

}  // namespace rh
