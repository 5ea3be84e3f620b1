/*
 * Turns the command-line words into a ProgramOptions and works out what follows from them, such as
 * the frame limit and the save folder. Words are read from left to right, and the first bad one
 * ends the parse with a message in error. A repeated option keeps its last value.
 */
#include "ProgramOptions.h"

#include <charconv>
#include <cstdlib>

namespace rh {
namespace {

// The whole text must be the number: 12x stops before the end, and empty or overflowing text gives
// an error code. Leading spaces and a plus sign are refused too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [ptr, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && ptr == e;
}

}  // namespace

// The order decides when several options are given: --frames beats --game-seconds, and the
// screenshot's 60 frames apply only without both.
std::optional<long> ProgramOptions::FrameLimit() const {
    if (frames) return frames;
    // Adding 0.5 rounds to the nearest frame: 0.01 s is 0.6 frames, becomes 1.1 and is cut to 1.
    if (gameSeconds) return static_cast<long>(*gameSeconds * 60.0 + 0.5);
    if (!screenshot.empty()) return 60;
    return std::nullopt;
}

std::string ProgramUsage() {
    return "Usage: ravelhorn [options]\n"
           "  --help               show this text\n"
           "  --headless           run without a window (null rendering and audio), 1/60 s a frame, as fast as possible\n"
           "  --autoplay           a scripted player plays: claims results, buys and merges wagons, buys upgrades\n"
           "  --frames N           stop after N frames\n"
           "  --game-seconds S     stop after S seconds of game time (S x 60 frames)\n"
           "  --screenshot FILE    write a PNG of the last frame (after 60 frames unless --frames is given);\n"
           "                       works without a display through SDL's offscreen driver\n"
           "  --data-dir DIR       folder of the saved game (default: $XDG_DATA_HOME/ravelhorn)\n"
           "  --content-dir DIR    folder of the authored data (default: the game's data folder)\n"
           "  --seed N             seed of the random source\n";
}

std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args, std::string& error) {
    ProgramOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves i past it, so the loop does not read it as an option. The
        // word is taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            // The sign needs its own check because a signed number parses with a minus.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of 0 or more, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--game-seconds") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // strtod stops at the first character it cannot use, so 5s leaves end short of the
            // text's end and is refused, while 1e1 passes as 10.
            if (v.empty() || end != v.c_str() + v.size() || s < 0) {
                error = "--game-seconds needs a number of 0 or more, not '" + v + "'";
                return std::nullopt;
            }
            o.gameSeconds = s;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--content-dir") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return std::nullopt;
            // Parsed as unsigned, so a minus sign already fails here.
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

// A variable that is set but empty counts as unset. The last resort is relative to the working
// directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ravelhorn";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ravelhorn";
    return "ravelhorn-data";
}

}  // namespace rh
