#pragma once
// Reads tracked events the way the tests compare them: a scripted backend's event parameter as text, and the
// events the local backend wrote to its file.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/platform/AnalyticsBackend.h"
#include "support/PlatformFixture.h"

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

// The events named `name` in the local backend's file in `dataDir`, in order (what is buffered is written first).
inline std::vector<nlohmann::json> AnalyticsEvents(const std::filesystem::path& dataDir, const std::string& name) {
    AnalyticsBackend::Service().Flush();
    std::vector<nlohmann::json> out;
    for (const std::string& line : ReadLines(dataDir / LocalAnalyticsBackend::FILE_NAME)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == name) out.push_back(j);
    }
    return out;
}

}  // namespace rh::test
