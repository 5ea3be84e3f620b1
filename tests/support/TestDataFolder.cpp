// Every test program starts with the persistent data folder in a temporary folder of its own, so that a test
// whose code saves something without setting a folder first (a local service writing its file) leaves nothing
// in the folder the tests were started from. Tests that need their own folder still set and restore it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Application.h"

namespace rh {
namespace {

class TestDataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("ravelhorn-tests-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::create_directories(folder_, ignored);
        Application::SetPersistentDataPath(folder_.string());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new TestDataFolder);

}  // namespace
}  // namespace rh
