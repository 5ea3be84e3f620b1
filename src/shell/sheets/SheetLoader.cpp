/*
 * Reads sheet files and checks their headers for the loader templates, which do the row work.
 * Failures go through ReportError, so the log and the report carry the same messages. ReadFileText
 * runs first, and CheckHeader must pass before rows are read, because cells are matched to columns
 * by position.
 */
#include "shell/sheets/SheetLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace rh::sheet_detail {

void ReportError(SheetReport& report, std::string message) {
    // Logging comes first because the next line moves the message away.
    Log::Error(message);
    report.errors.push_back(std::move(message));
}

void ReportSkipped(SheetReport& report) {
    ++report.rowsSkipped;
}

bool ReadFileText(const std::string& file, std::string& text, SheetReport& report) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ReportError(report, file + ": sheet file not found");
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file is not a read error: it sets a fail flag on buffer, not on the input stream,
    // so the text is simply empty.
    if (in.bad()) {
        ReportError(report, file + ": sheet file could not be read");
        return false;
    }
    report.fileFound = true;
    text = buffer.str();
    return true;
}

std::string CellPlace(const SheetReport& report, int line, std::string_view column) {
    return report.file + ":" + std::to_string(line) + ":" + std::string(column);
}

bool CheckHeader(const std::vector<CsvRecord>& records, const std::vector<std::string>& columns, SheetReport& report) {
    if (records.empty()) {
        ReportError(report, report.file + ": the sheet is empty; its first line must name the columns");
        return false;
    }
    const CsvRecord& header = records.front();
    bool ok = true;
    if (header.badCell >= 0) {
        ReportError(report, CellPlace(report, header.line, "header") + ": " + header.error);
        return false;
    }
    size_t shared = std::min(header.cells.size(), columns.size());
    for (size_t c = 0; c < shared; ++c) {
        // Spaces around a name are ignored, but letter case counts. Each mismatch is reported, so
        // one run shows them all.
        std::string_view found = TrimCell(header.cells[c]);
        if (found != columns[c]) {
            ReportError(report, CellPlace(report, header.line, columns[c]) + ": header names " + QuoteCell(found) +
                                    " where column " + std::to_string(c + 1) + " '" + columns[c] + "' was expected");
            ok = false;
        }
    }
    if (header.cells.size() < columns.size()) {
        // Names only the first absent column: with 3 cells for 5 columns it is columns[3], the
        // fourth.
        ReportError(report, CellPlace(report, header.line, columns[header.cells.size()]) +
                                ": header is missing this column (it has " + std::to_string(header.cells.size()) +
                                " of " + std::to_string(columns.size()) + ")");
        ok = false;
    } else if (header.cells.size() > columns.size()) {
        ReportError(report, CellPlace(report, header.line, "column " + std::to_string(columns.size() + 1)) +
                                ": header has an extra column " + QuoteCell(header.cells[columns.size()]));
        ok = false;
    }
    return ok;
}

}  // namespace rh::sheet_detail
