/*
 * Loads the slot conditions from a JSON list and answers how many slots a player has open. The
 * loader admits only rows whose ids continue the sequence from 1, so a row's id is its position
 * plus one. Lookups return a row in every case, which lets CountUnlockedSlots test each slot
 * without a null check.
 */
#include "modes/expedition/E_StageUnlockSlotSelectedTrain.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "shell/ContentJson.h"

namespace rh {

std::string E_StageUnlockSlotSelectedTrain::AuthoredPath() {
    return (std::filesystem::path(Application::contentPath()) / "tables" / "E_StageUnlockSlotSelectedTrain.json")
        .string();
}

std::shared_ptr<E_StageUnlockSlotSelectedTrain> E_StageUnlockSlotSelectedTrain::LoadAuthored(const std::string& file) {
    auto table = std::make_shared<E_StageUnlockSlotSelectedTrain>();
    try {
        JsonFile json(file);
        if (!json.Load()) return table;
        const JsonFile::Json& root = json.root();
        const JsonFile::Json* rows = root.is_object() ? json.Member(root, "", "listE_StageUnlock") : nullptr;
        if (!rows || !rows->is_array()) {
            json.Error("listE_StageUnlock", "expected a list of slot rows");
            return table;
        }
        for (size_t i = 0; i < rows->size(); ++i) {
            const std::string place = JsonFile::Place("listE_StageUnlock", i);
            const JsonFile::Json& row = (*rows)[i];
            E_StageUnlockSlotSelectedTrainData data;
            // Each look-up runs only if the one before it succeeded, so a non-null stage means id
            // and level are present too.
            const JsonFile::Json* id = row.is_object() ? json.Member(row, place, "id") : nullptr;
            const JsonFile::Json* level = id ? json.Member(row, place, "level") : nullptr;
            const JsonFile::Json* stage = level ? json.Member(row, place, "stage") : nullptr;
            if (!stage || !json.Integer(*id, place + ".id", data.id) ||
                !json.Integer(*level, place + ".level", data.level) ||
                !json.Integer(*stage, place + ".stage", data.stage)) {
                continue;
            }
            // The expected id counts the rows kept so far, not the position in the file. If row 2
            // is malformed, id 2 is still expected when row 3 arrives, so row 3 and those after it
            // are refused as well.
            if (data.id != static_cast<int>(table->listE_StageUnlock.size()) + 1) {
                json.Error(place, "slot ids run 1, 2, 3 ... in order; the row is left out");
                continue;
            }
            table->listE_StageUnlock.push_back(data);
        }
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
    }
    return table;
}

const E_StageUnlockSlotSelectedTrainData& E_StageUnlockSlotSelectedTrain::GetDataById(int id) const {
    // Static because a reference to it is returned. With stage 0 and level 0 it is open for any
    // player at stage 1 or later.
    static const E_StageUnlockSlotSelectedTrainData OPEN{0, 0, 0};
    if (listE_StageUnlock.empty()) {
        Log::Errorf("E_StageUnlockSlotSelectedTrain: no slot rows; slot {} is open", id);
        return OPEN;
    }
    // The returned reference points into the vector, so it holds only while the list is left
    // unchanged.
    if (id <= 0 || id > static_cast<int>(listE_StageUnlock.size())) return listE_StageUnlock.front();
    for (const E_StageUnlockSlotSelectedTrainData& row : listE_StageUnlock) {
        if (row.id == id) return row;
    }
    return listE_StageUnlock.front();
}

int E_StageUnlockSlotSelectedTrain::CountUnlockedSlots(int slotCount, int playerStage, int playerLevel) const {
    int open = 0;
    // Slots beyond the table are judged by the first row: with 3 rows and 5 slots, slots 4 and 5
    // open together with slot 1. The loop does not stop at a closed slot, so a later slot with an
    // easier condition still counts.
    for (int id = 1; id <= slotCount; ++id) {
        if (GetDataById(id).IsUnlockedAt(playerStage, playerLevel)) ++open;
    }
    return open;
}

}  // namespace rh
