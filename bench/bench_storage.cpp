// The cost of a save: about as many changed keys as the profiles write on an auto-save, across both stores,
// flushed in one transaction to a file in the temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

class TempFile {
public:
    TempFile() {
        std::string pattern = (fs::temp_directory_path() / "ravelhorn-bench-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        folder_ = made ? fs::path(made) : fs::temp_directory_path();
    }
    ~TempFile() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path File() const { return folder_ / "game.db"; }

private:
    fs::path folder_;
};

void BM_SaveChangedKeys(benchmark::State& state) {
    const int keysPerStore = static_cast<int>(state.range(0)) / 2;
    TempFile temp;
    rh::KeyValueDatabase db(temp.File());
    rh::KeyValueStore& settings = db.Store("settings");
    rh::KeyValueStore& progress = db.Store("progress");

    std::vector<std::string> keys;
    for (int i = 0; i < keysPerStore; ++i)
        keys.push_back("profile_key_" + std::to_string(i));

    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        // Every value differs from the saved one, so every key is written.
        for (int i = 0; i < keysPerStore; ++i) {
            settings.SetInt(keys[i], round * 1000 + i);
            if (i % 2 == 0) {
                progress.SetString(keys[i], std::to_string(round) + "123456789012345678901234567890");
            } else {
                progress.SetFloat(keys[i], static_cast<double>(round) + 0.25);
            }
        }
        bool saved = db.SaveAll();
        benchmark::DoNotOptimize(saved);
        if (!saved) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * keysPerStore * 2);
}
BENCHMARK(BM_SaveChangedKeys)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
