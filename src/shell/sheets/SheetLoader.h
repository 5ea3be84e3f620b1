#pragma once
// Reads data sheets: one CSV file per sheet, named after the sheet type ("RawWagonData.csv"), whose first
// row names the columns of the row type in order (format in CsvReader.h, cell types in SheetCells.h).
//
// Every problem is logged as an error and recorded in the optional report:
// - a missing or unreadable file, or a header that is not exactly the schema's column names in order:
//   "<file>: ..." or "<file>:<line>:<column>: ..."; the sheet then has no rows and its table falls back;
// - a bad cell: "<file>:<line>:<column>: <what>"; its row is skipped and the other rows still load.
// Lines are counted from 1, the header being line 1. Nothing here throws.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "shell/sheets/CsvReader.h"
#include "shell/sheets/SheetSchema.h"

namespace rh {

struct SheetReport {
    std::string file;
    bool fileFound = false;
    bool headerOk = false;
    int rowsLoaded = 0;
    int rowsSkipped = 0;
    std::vector<std::string> errors;  // every error logged for this sheet, in order
};

constexpr std::string_view SHEET_FILE_EXTENSION = ".csv";

namespace sheet_detail {
void ReportError(SheetReport& report, std::string message);
void ReportSkipped(SheetReport& report);
bool ReadFileText(const std::string& file, std::string& text, SheetReport& report);
// Checks the first record against the column names; false (with errors reported) when it differs.
bool CheckHeader(const std::vector<CsvRecord>& records, const std::vector<std::string>& columns, SheetReport& report);
std::string CellPlace(const SheetReport& report, int line, std::string_view column);
}  // namespace sheet_detail

// Rows from sheet text; `file` names the sheet in messages.
template <class Row>
std::vector<Row> ReadSheetRowsFromText(std::string_view text, const std::string& file, const SheetSchema<Row>& schema,
                                       SheetReport* reportOut = nullptr) {
    SheetReport local;
    SheetReport& report = reportOut ? *reportOut : local;
    report = SheetReport{};
    report.file = file;
    report.fileFound = true;
    std::vector<Row> rows;
    try {
        std::vector<CsvRecord> records = ParseCsv(text);
        const auto& columns = schema.Columns();
        if (!sheet_detail::CheckHeader(records, schema.ColumnNames(), report)) return {};
        report.headerOk = true;
        rows.reserve(records.size() - 1);
        for (size_t r = 1; r < records.size(); ++r) {
            const CsvRecord& rec = records[r];
            bool ok = true;
            auto fail = [&](std::string_view column, const std::string& what) {
                sheet_detail::ReportError(report, sheet_detail::CellPlace(report, rec.line, column) + ": " + what);
                ok = false;
            };
            if (rec.badCell >= 0) {
                std::string column = rec.badCell < static_cast<int>(columns.size())
                                         ? columns[static_cast<size_t>(rec.badCell)].name
                                         : "column " + std::to_string(rec.badCell + 1);
                fail(column, rec.error);
            } else if (rec.cells.size() < columns.size()) {
                fail(columns[rec.cells.size()].name, "missing cell (the row has " + std::to_string(rec.cells.size()) +
                                                         " of " + std::to_string(columns.size()) + " cells)");
            } else if (rec.cells.size() > columns.size()) {
                fail("column " + std::to_string(columns.size() + 1),
                     "extra cell (the row has " + std::to_string(rec.cells.size()) + " cells, the sheet " +
                         std::to_string(columns.size()) + " columns)");
            }
            if (!ok) {
                sheet_detail::ReportSkipped(report);
                continue;
            }
            Row row{};
            for (size_t c = 0; c < columns.size(); ++c) {
                std::string error;
                if (!columns[c].read(row, rec.cells[c], error)) fail(columns[c].name, error);
            }
            if (!ok) {
                sheet_detail::ReportSkipped(report);
                continue;
            }
            rows.push_back(std::move(row));
            ++report.rowsLoaded;
        }
    } catch (const std::exception& e) {
        sheet_detail::ReportError(report, report.file + ": could not be read: " + e.what());
        report.rowsLoaded = 0;
        return {};
    }
    return rows;
}

// Rows of the sheet file at `file`.
template <class Row>
std::vector<Row> ReadSheetRows(const std::string& file, const SheetSchema<Row>& schema,
                               SheetReport* reportOut = nullptr) {
    std::string text;
    SheetReport local;
    SheetReport& report = reportOut ? *reportOut : local;
    report = SheetReport{};
    report.file = file;
    if (!sheet_detail::ReadFileText(file, text, report)) return {};
    return ReadSheetRowsFromText(text, file, schema, &report);
}

// "<folder>/<SheetType>.csv".
template <class Sheet>
std::string SheetPath(const std::string& sheetsFolder) {
    std::string path = sheetsFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += Sheet::SHEET_NAME;
    path += SHEET_FILE_EXTENSION;
    return path;
}

// The sheet of that type from its file in `sheetsFolder`; a sheet with no rows when the file is missing or
// its header is wrong.
template <class Sheet>
Sheet LoadSheet(const std::string& sheetsFolder, SheetReport* report = nullptr) {
    Sheet sheet;
    sheet.Rows() = ReadSheetRows(SheetPath<Sheet>(sheetsFolder), Sheet::Schema(), report);
    return sheet;
}

}  // namespace rh
