/*
 * Parses the arguments, answers bad ones and --help before any part of the game is built, and
 * otherwise lets GameProgram::Run decide the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "ProgramOptions.h"

int main(int argc, char** argv) {
    // Skips argv[0], the program's own name.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = rh::ParseProgramOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "ravelhorn: %s\n\n%s", error.c_str(), rh::ProgramUsage().c_str());
        return 64;
    }
    if (options->help) {
        std::fputs(rh::ProgramUsage().c_str(), stdout);
        return 0;
    }
    rh::GameProgram program({*options, nullptr, false});
    return program.Run();
}
