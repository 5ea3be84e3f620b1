#pragma once
// The columns of one row type: their names, in sheet order, and the typed reader that fills each field.
// Asset columns (pictures, templates, materials, sound clips) hold the asset's name; the engine layer
// resolves it, and the schema remembers which columns they are so that content checks can find them.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/sheets/SheetCells.h"

namespace rh {

enum class AssetKind { Picture, Template, Material, SoundClip };

constexpr std::string_view AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "picture";
        case AssetKind::Template:
            return "template";
        case AssetKind::Material:
            return "material";
        case AssetKind::SoundClip:
            return "sound clip";
    }
    return "asset";
}

template <class Row>
class SheetSchema {
public:
    struct Column {
        std::string name;
        std::function<bool(Row&, std::string_view, std::string&)> read;
        bool isAsset = false;
        AssetKind assetKind = AssetKind::Template;
        std::string Row::*assetField = nullptr;
    };

    // A column whose reader follows the field's type (int, float, bool, text, list of text, enumeration).
    template <class T>
    SheetSchema& Add(std::string name, T Row::*field) {
        Column c;
        c.name = std::move(name);
        c.read = [field](Row& row, std::string_view cell, std::string& error) {
            return ParseCell(cell, row.*field, error);
        };
        columns_.push_back(std::move(c));
        return *this;
    }

    // An asset column: the asset's name, as written.
    SheetSchema& Asset(std::string name, std::string Row::*field, AssetKind kind) {
        Column c;
        c.name = std::move(name);
        c.read = [field](Row& row, std::string_view cell, std::string&) {
            row.*field = std::string(cell);
            return true;
        };
        c.isAsset = true;
        c.assetKind = kind;
        c.assetField = field;
        columns_.push_back(std::move(c));
        return *this;
    }

    const std::vector<Column>& Columns() const { return columns_; }

    std::vector<std::string> ColumnNames() const {
        std::vector<std::string> names;
        names.reserve(columns_.size());
        for (const auto& c : columns_)
            names.push_back(c.name);
        return names;
    }

    // Calls f(kind, columnName, assetName) for every asset column of the row.
    template <class F>
    void ForEachAsset(const Row& row, F&& f) const {
        for (const auto& c : columns_) {
            if (c.isAsset) f(c.assetKind, std::string_view(c.name), row.*(c.assetField));
        }
    }

private:
    std::vector<Column> columns_;
};

}  // namespace rh
