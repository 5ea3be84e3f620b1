/*
 * Fills the language buttons, and on a click switches the localisation, stores the choice and
 * announces it. A button is tied to a language by position: the i-th button gets the i-th entry of
 * the sorted list. Languages are exchanged with the localisation and the settings store as enum
 * names, so the EnumNames table decides what counts as offered. ApplySavedLanguage is static and
 * reads back what a click stored, without needing a panel.
 */
#include "shell/LanguagePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerStores.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace rh {

const Color LanguagePanel::SELECTED_COLOR{1, 0.7882353f, 0.14117648f, 1};

// Sorting by enum number makes the button order independent of the order of the name table:
// English (10) comes first, French (14) second, Spanish (34) last.
std::vector<SupportedLanguages> LanguagePanel::AllLanguages() {
    std::vector<SupportedLanguages> all;
    for (const auto& e : EnumNames<SupportedLanguages>::entries)
        all.push_back(e.value);
    std::sort(all.begin(), all.end(),
              [](SupportedLanguages a, SupportedLanguages b) { return EnumNumber(a) < EnumNumber(b); });
    return all;
}

SupportedLanguages LanguagePanel::CurrentLanguage() {
    return EnumFromName<SupportedLanguages>(Localization::CurrentLanguage()).value_or(SupportedLanguages::English);
}

void LanguagePanel::ApplySavedLanguage() {
    const std::string saved = PlayerStores::Settings().GetString(LANGUAGE_KEY, "");
    // An empty string means nothing was saved, so the localisation keeps the language it already
    // has.
    if (saved.empty()) return;
    if (!EnumFromName<SupportedLanguages>(saved)) {
        Log::Warningf("Saved language '{}' is not offered; the language stays {}", saved,
                      Localization::CurrentLanguage());
        return;
    }
    if (saved != Localization::CurrentLanguage()) Localization::SetLanguage(saved);
}

// The first entry with a matching id wins. The fallback is static because the function returns a
// reference, which has to outlive the call; a language without an entry gets a blank label.
const std::string& LanguagePanel::LanguageName(SupportedLanguages languageId) const {
    for (const LanguageText& t : languageTexts) {
        if (t.languageId == languageId) return t.text;
    }
    static const std::string none;
    return none;
}

Text* LanguagePanel::LabelOf(int buttonIndex) const {
    if (buttonIndex < 0 || buttonIndex >= static_cast<int>(buttonLanguages.size())) return nullptr;
    Button* button = buttonLanguages[static_cast<size_t>(buttonIndex)].Get();
    return button ? button->gameObject()->GetComponentInChildren<Text>(true) : nullptr;
}

// Repaints all labels, so the previously selected one turns white without having to be remembered.
void LanguagePanel::ColourLabels(int selectedIndex) {
    for (int i = 0; i < static_cast<int>(buttonLanguages.size()); ++i) {
        if (Text* label = LabelOf(i)) label->color = i == selectedIndex ? SELECTED_COLOR : Color::white();
    }
}

void LanguagePanel::Start() {
    BaseUI::Start();
    languages = AllLanguages();
    const SupportedLanguages current = CurrentLanguage();
    Ref<LanguagePanel> self(this);
    for (int i = 0; i < static_cast<int>(buttonLanguages.size()); ++i) {
        // Buttons beyond the end of the list fall back to English; with 8 languages that starts at
        // index 8.
        const SupportedLanguages id =
            i < static_cast<int>(languages.size()) ? languages[static_cast<size_t>(i)] : SupportedLanguages::English;
        if (Text* label = LabelOf(i)) {
            label->SetText(LanguageName(id));
            label->color = id == current ? SELECTED_COLOR : Color::white();
        }
        if (Button* button = buttonLanguages[static_cast<size_t>(i)].Get()) {
            button->onClick.AddListener([self, id, i] {
                if (self) self->OnButtonLanguage_Clicked(id, i);
            });
        }
    }
    // Triggered once at start too, so listeners learn the current language before any click.
    languageChangeEvent.currentLanguage = current;
    languageChangeEvent.Trigger();
}

void LanguagePanel::OnButtonLanguage_Clicked(SupportedLanguages languageId, int buttonIndex) {
    const std::string name = EnumToString(languageId);
    Log::Info("Switching language to " + name);
    Localization::SetLanguage(name);
    PlayerStores::Settings().SetString(LANGUAGE_KEY, name);
    ColourLabels(buttonIndex);
    // Read back from the localisation instead of copied from languageId, so the event reports the
    // language in force. The switch has to come before the trigger, or listeners would refresh
    // their texts in the old language.
    languageChangeEvent.currentLanguage = CurrentLanguage();
    languageChangeEvent.Trigger();
}

}  // namespace rh
