#pragma once
// A text that must never be shown: account keys and application tokens of the platform services. It is handed
// to the service that needs it (Reveal) and is otherwise only ever printed as a placeholder, also through the
// log's formatting ("{}").
#include <fmt/format.h>

#include <string>
#include <utility>

namespace rh {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}

    bool Empty() const { return value_.empty(); }
    // For the platform service that needs the value; never for logs, files or the screen.
    const std::string& Reveal() const { return value_; }
    // What logs and screens show instead of the value.
    std::string Redacted() const { return value_.empty() ? "(not set)" : "(set)"; }

    friend bool operator==(const Secret&, const Secret&) = default;

private:
    std::string value_;
};

}  // namespace rh

template <>
struct fmt::formatter<rh::Secret> : fmt::formatter<std::string> {
    template <class Context>
    auto format(const rh::Secret& secret, Context& ctx) const {
        return fmt::formatter<std::string>::format(secret.Redacted(), ctx);
    }
};
