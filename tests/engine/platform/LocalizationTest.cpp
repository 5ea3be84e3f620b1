/*
 * Checks how a word is looked up by language, with the default language and then the identifier
 * itself as fallbacks, on static tables that the fixture clears before and after a test.
 */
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
    // Without a language argument the word goes to the current language, here French. The English
    // entry stays as it was, as the last check shows.
    Localization::SetWord("Text_Gold", "L'or");
    EXPECT_EQ(Localization::Get("Text_Gold"), "L'or");
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Get("Text_Gold"), "Gold");
}

TEST_F(LocalizationTest, AWordMissingInTheLanguageComesInTheDefaultOneAndAnUnknownOneShowsItsIdentifier) {
    Localization::SetWord("English", "Text_Gold", "Gold");
    Localization::SetWord("German", "Text_Level", "Stufe");
    Localization::SetLanguage("German");
    LogCapture log;
    EXPECT_EQ(Localization::Get("Text_Level"), "Stufe");
    EXPECT_EQ(Localization::Get("Text_Gold"), "Gold");
    // Finding Text_Gold in English is a normal fallback and must not warn. The warning is for a
    // word that both German and English lack, and Has does not count the returned identifier as a
    // word.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Missing word"));
    EXPECT_EQ(Localization::Get("Text_Silver"), "Text_Silver");
    EXPECT_FALSE(Localization::Has("Text_Silver"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing word 'Text_Silver' in language 'German'"));
}

}  // namespace
}  // namespace rh
