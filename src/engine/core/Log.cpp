/*
 * Routes each message through one shared state: to the console if its level passes, then into the
 * entries of the registered captures, then to the listeners. Captures register by address while
 * they live, and listeners are held under ids. Nothing here takes a lock, so calls from several
 * threads need ordering from outside.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace rh {
namespace {

struct LogState {
    LogLevel consoleLevel = LogLevel::Info;
    std::shared_ptr<spdlog::logger> console;
    std::vector<std::pair<int, std::function<void(const LogEntry&)>>> listeners;
    std::vector<LogCapture*> captures;
    int nextId = 1;

    LogState() {
        console = spdlog::stderr_color_st("ravelhorn");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // The logger lets everything through so that consoleLevel is the only filter; at spdlog's
        // default of info, Debug messages would be lost even with consoleLevel at Debug.
        console->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    // Built on first use, so the named logger is registered just once.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        default: return spdlog::level::off;
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level >= s.consoleLevel && level != LogLevel::Off) {
        // The text goes in as an argument, so braces in it are printed and not read as format
        // fields.
        s.console->log(ToSpd(level), "{}", message);
    }
    if (s.captures.empty() && s.listeners.empty()) return;
    LogEntry entry{level, std::string(message)};
    for (LogCapture* c : s.captures) c->entries_.push_back(entry);
    // Copy so that a listener may remove itself while being called.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) fn(entry);
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
LogLevel Log::ConsoleLevel() { return State().consoleLevel; }

bool Log::Enabled(LogLevel level) {
    const LogState& s = State();
    // A capture or listener makes this true at any level, so Debugf still formats its text when
    // the console hides Debug.
    return level >= s.consoleLevel || !s.captures.empty() || !s.listeners.empty();
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& l = State().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

// The list holds a bare pointer, which stays valid because a capture cannot be copied and its
// destructor removes it.
LogCapture::LogCapture() : id_(0) { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    }));
}

int LogCapture::CountAtLeast(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level >= level; }));
}

}  // namespace rh
