#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"

namespace rh {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::Clear(); }
    void TearDown() override { Localization::Clear(); }
};

TEST_F(LocalizationTest, WordsFollowTheCurrentLanguage) {
    Localization::SetWord("English", "Text_Gold", "Gold");
    Localization::SetWord("French", "Text_Gold", "Or");
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Get("Text_Gold"), "Gold");
    Localization::SetLanguage("French");
    EXPECT_EQ(Localization::Get("Text_Gold"), "Or");
    Localization::SetWord("Text_Gold", "L'or");
    EXPECT_EQ(Localization::Get("Text_Gold"), "L'or");
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Get("Text_Gold"), "Gold");
}

TEST_F(LocalizationTest, AMissingWordShowsItsIdentifierAndIsLogged) {
    Localization::SetWord("English", "Text_Gold", "Gold");
    Localization::SetLanguage("German");
    LogCapture log;
    EXPECT_EQ(Localization::Get("Text_Gold"), "Text_Gold");
    EXPECT_FALSE(Localization::Has("Text_Gold"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing word 'Text_Gold' in language 'German'"));
}

}  // namespace
}  // namespace rh
