#pragma once
// A log of JSON lines in the data folder, written in batches: lines wait in memory and are appended together
// when enough have gathered, a few seconds after the first of them, or on Flush (the game flushes when it goes
// to the background and when it quits). A batch goes to the data folder that was current when its first line
// came. A failed write drops the batch and logs one error; the next failure after a good write logs again.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace rh {

class JsonLinesFile {
public:
    static constexpr size_t MAX_BUFFERED_LINES = 64;
    static constexpr double FLUSH_SECONDS = 5.0;

    // `fileName` in the data folder; `what` names the log in messages ("analytics").
    JsonLinesFile(std::string fileName, std::string what);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    void Append(const nlohmann::ordered_json& line);
    // Writes what is waiting. False when the write failed (the lines are dropped).
    bool Flush();
    size_t BufferedLines() const { return lines_.size(); }
    const std::string& fileName() const { return fileName_; }

    // Seconds on the game clock (the device clock with its correction), the "t" of every line.
    static double GameClockSeconds();

private:
    std::string fileName_;
    std::string what_;
    std::string folder_;  // of the waiting batch
    std::vector<std::string> lines_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int flushPost_ = 0;
    bool failing_ = false;
};

}  // namespace rh
