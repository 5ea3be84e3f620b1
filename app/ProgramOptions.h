#pragma once
// Command-line options of the ravelhorn program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rh {

struct ProgramOptions {
    bool help = false;
    bool headless = false;
    bool autoplay = false;              // a scripted player presses what a person would
    std::optional<long> frames;         // stop after this many frames
    std::optional<double> gameSeconds;  // stop after this many seconds of simulated time (x60 frames)
    std::string screenshot;             // PNG written after the last frame
    std::string dataDir;                // the save folder; empty = the platform's user data folder
    std::string contentDir;             // authored data; empty = the built-in default
    std::optional<uint64_t> seed;

    // Frames to run, or none for "until the window closes".
    std::optional<long> FrameLimit() const;
};

// Parses argv. On a bad argument returns none and sets `error`.
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args, std::string& error);
std::string ProgramUsage();
// $XDG_DATA_HOME/ravelhorn, or ~/.local/share/ravelhorn, or ./ravelhorn-data when neither is known.
std::string DefaultDataDir();

}  // namespace rh
