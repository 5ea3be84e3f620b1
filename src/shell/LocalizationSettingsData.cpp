/*
 * Looks up a language's fonts in a map and falls back to the default language's entry, logging an
 * error; the returned pointer refers to the map's own entry.
 */
#include "shell/LocalizationSettingsData.h"

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"

namespace rh {

const FontData* LocalizationSettingsData::GetFontData(const std::string& language) const {
    auto it = fontData.find(language);
    if (it != fontData.end()) return &it->second;
    it = fontData.find(Localization::DEFAULT_LANGUAGE);
    Log::Errorf("No font data for language {}; {}", language,
                it != fontData.end() ? std::string("the default language's fonts are used") : "no font is set");
    return it != fontData.end() ? &it->second : nullptr;
}

}  // namespace rh
