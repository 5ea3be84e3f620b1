#pragma once
// The font of each language the game offers: the text font and its materials (plain first, then outlines
// and shadows). The font switchers of the texts ask for it whenever a text is shown.
#include <map>
#include <string>
#include <vector>

#include "shell/GameData.h"

namespace rh {

struct FontData {
    std::string fontAsset;
    std::vector<std::string> material;
};

class LocalizationSettingsData : public GameData {
public:
    std::map<std::string, FontData> fontData;  // by language name, as the localisation service names it

    // The language's fonts. A language without an entry gets the default language's, with an error; null
    // when that is missing too.
    const FontData* GetFontData(const std::string& language) const;
};

}  // namespace rh
