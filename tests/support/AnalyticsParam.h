#pragma once
// Reads a tracked event's parameter as text, the way the tests compare them.
#include <string>
#include <type_traits>
#include <variant>

#include "engine/platform/AnalyticsBackend.h"

namespace rh::test {

// The parameter `name` of `e` as text (numbers in decimal); empty when the event has no such parameter.
inline std::string Param(const ScriptedAnalyticsBackend::Event& e, const std::string& name) {
    for (const AnalyticsParam& p : e.params) {
        if (p.name != name) continue;
        return std::visit(
            [](const auto& v) -> std::string {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    return v;
                else
                    return std::to_string(v);
            },
            p.value);
    }
    return {};
}

}  // namespace rh::test
