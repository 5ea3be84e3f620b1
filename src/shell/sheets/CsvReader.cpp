/*
 * Splits sheet text into records in one forward pass, with the position i and the line count
 * shared by all steps. A record grows cell by cell until a cell is not followed by a comma. Bad
 * quoting does not stop the parse: the record is kept and marked through badCell and error.
 */
#include "shell/sheets/CsvReader.h"

namespace rh {

std::vector<CsvRecord> ParseCsv(std::string_view text) {
    std::vector<CsvRecord> records;
    size_t i = 0;
    const size_t n = text.size();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    int line = 1;

    // The end of the text counts as a line end, and testing it first keeps text[p] in range.
    auto atLineEnd = [&](size_t p) { return p >= n || text[p] == '\n' || text[p] == '\r'; };
    auto skipLineEnd = [&]() {
        // Taking both characters here makes CRLF count as one line.
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
        ++line;
    };

    while (i < n) {
        if (atLineEnd(i)) {  // blank line
            skipLineEnd();
            continue;
        }
        CsvRecord record;
        record.line = line;
        bool endOfRecord = false;
        while (!endOfRecord) {
            std::string cell;
            if (i < n && text[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    char c = text[i];
                    if (c == '"') {
                        // A doubled quote is tested before the closing one, so "a""b" reads as
                        // a"b.
                        if (i + 1 < n && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    // Breaks inside quotes are counted too, so that later records report their
                    // true starting line.
                    if (c == '\n') ++line;
                    cell += c;
                    ++i;
                }
                if (!closed) {
                    if (record.badCell < 0) {
                        record.badCell = static_cast<int>(record.cells.size());
                        record.error = "quoted cell is not closed before the end of the file";
                    }
                } else if (!atLineEnd(i) && text[i] != ',') {
                    // Only the first fault of a record is kept; the stray text is skipped so that
                    // the next cell starts at its comma.
                    if (record.badCell < 0) {
                        record.badCell = static_cast<int>(record.cells.size());
                        record.error = "text after the closing quote";
                    }
                    while (!atLineEnd(i) && text[i] != ',')
                        ++i;
                }
            } else {
                while (!atLineEnd(i) && text[i] != ',')
                    cell += text[i++];
            }
            // Empty cells are kept: "a," gives two, as the comma starts another round that reads
            // nothing.
            record.cells.push_back(std::move(cell));
            if (i < n && text[i] == ',') {
                ++i;
            } else {
                endOfRecord = true;
            }
        }
        records.push_back(std::move(record));
        if (i < n) skipLineEnd();
    }
    return records;
}

}  // namespace rh
