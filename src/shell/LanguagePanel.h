#pragma once
// The language chooser: one button per language the game offers. Choosing one switches the localisation's
// current language, keeps the choice in the settings store ("language") and tells every listening screen to
// refresh its texts through LanguageChangeEvent.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/BaseUI.h"
#include "framework/utils/EnumNames.h"

namespace rh {

class Button;
class Text;

enum class SupportedLanguages {
    English = 10,
    French = 14,
    German = 15,
    Japanese = 22,
    Korean = 23,
    Portuguese = 28,
    Russian = 30,
    Spanish = 34,
};

template <>
struct EnumNames<SupportedLanguages> {
    static constexpr std::string_view typeName = "SupportedLanguages";
    static constexpr EnumEntry<SupportedLanguages> entries[] = {
        {"English", SupportedLanguages::English}, {"French", SupportedLanguages::French},
        {"German", SupportedLanguages::German},   {"Japanese", SupportedLanguages::Japanese},
        {"Korean", SupportedLanguages::Korean},   {"Portuguese", SupportedLanguages::Portuguese},
        {"Russian", SupportedLanguages::Russian}, {"Spanish", SupportedLanguages::Spanish},
    };
};

class LanguageChangeEvent : public GameEvent {
public:
    SupportedLanguages currentLanguage = SupportedLanguages::English;
};

struct LanguageText {
    SupportedLanguages languageId = SupportedLanguages::English;
    std::string text;  // the language's own name
};

class LanguagePanel : public BaseUI {
public:
    static constexpr const char* LANGUAGE_KEY = "language";
    static const Color SELECTED_COLOR;

    std::vector<Ref<Button>> buttonLanguages;
    std::vector<LanguageText> languageTexts;
    std::vector<SupportedLanguages> languages;
    LanguageChangeEvent languageChangeEvent;

    void OnButtonLanguage_Clicked(SupportedLanguages languageId, int buttonIndex);
    // Every language the game offers, in ascending order.
    static std::vector<SupportedLanguages> AllLanguages();
    // The localisation's current language; English for one the game does not offer.
    static SupportedLanguages CurrentLanguage();
    // Sets the localisation to the language saved in the settings store, when it is one the game offers.
    static void ApplySavedLanguage();
    const std::string& LanguageName(SupportedLanguages languageId) const;

protected:
    void Start() override;

private:
    Text* LabelOf(int buttonIndex) const;
    void ColourLabels(int selectedIndex);
};

}  // namespace rh
