#pragma once
// A data sheet registered as a table as it stands: its rows, in file order, found with
// GameManager::Data<SheetData<RawXData>>(). For sheets that need no building beyond their rows.
#include <memory>
#include <string>

#include "shell/GameData.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

template <class Sheet>
class SheetData : public GameData {
public:
    Sheet sheet;

    auto& Rows() { return sheet.Rows(); }
    const auto& Rows() const { return sheet.Rows(); }

    // The sheet from its file in `sheetsFolder` (no rows, with the problem logged, when it cannot be read).
    static std::shared_ptr<SheetData> FromSheet(const std::string& sheetsFolder) {
        auto data = std::make_shared<SheetData>();
        data->sheet = LoadSheet<Sheet>(sheetsFolder);
        return data;
    }
};

}  // namespace rh
