/*
 * Buffers JSON entries as text and appends a whole batch to a file in the data folder. The first
 * waiting line starts a delayed flush; a full buffer, the timer, the destructor and a direct call
 * all end in Flush. The target folder is fixed per batch, and failing_ keeps a run of failed
 * writes down to one logged error.
 */
#include "engine/platform/JsonLinesFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

namespace rh {

JsonLinesFile::JsonLinesFile(std::string fileName, std::string what)
    : fileName_(std::move(fileName)), what_(std::move(what)) {}

JsonLinesFile::~JsonLinesFile() {
    MainThreadDispatcher::Cancel(flushPost_);
    Flush();
}

double JsonLinesFile::GameClockSeconds() {
    const IDeviceClock& clock = Clock::Device();
    return static_cast<double>(clock.LocalNow().AddSeconds(clock.CorrectionSeconds()).Milliseconds()) / 1000.0;
}

void JsonLinesFile::Append(const nlohmann::ordered_json& line) {
    const std::string& folder = Application::persistentDataPath();
    // Lines already waiting belong to the old folder, so they go out before folder_ changes.
    if (!lines_.empty() && folder != folder_) Flush();
    if (lines_.empty()) folder_ = folder;
    // Texts from outside may hold broken UTF-8; the writer replaces it rather than throwing.
    lines_.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    if (lines_.size() >= MAX_BUFFERED_LINES) {
        Flush();
    } else if (!MainThreadDispatcher::IsPending(flushPost_)) {
        // The weak pointer expires with the object, so a late callback does not touch a dead
        // `this`.
        flushPost_ = MainThreadDispatcher::PostAfter(FLUSH_SECONDS, [this, life = std::weak_ptr<bool>(alive_)] {
            if (!life.expired()) Flush();
        });
    }
}

bool JsonLinesFile::Flush() {
    if (lines_.empty()) return true;
    MainThreadDispatcher::Cancel(flushPost_);
    flushPost_ = 0;
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += '\n';
    }
    const auto dropped = lines_.size();
    // Cleared before the write, so a failed batch is not tried again.
    lines_.clear();

    const std::filesystem::path path = std::filesystem::path(folder_) / fileName_;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    bool ok = file != nullptr;
    std::string reason = ok ? std::string() : std::strerror(errno);
    if (ok && std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        ok = false;
        reason = std::strerror(errno);
    }
    // Buffered data may leave the process only on closing, so fclose can be the call that fails.
    if (file && std::fclose(file) != 0 && ok) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (ok) {
        failing_ = false;
        return true;
    }
    if (!failing_) {
        Log::Errorf("Cannot write the {} log {}: {}; {} entries dropped", what_, fileName_, reason, dropped);
        failing_ = true;
    }
    return false;
}

}  // namespace rh
