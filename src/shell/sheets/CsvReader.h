#pragma once
// The text format of the data sheets: comma-separated values with a header row.
//
// - One record per line; LF and CRLF line ends; a UTF-8 byte-order mark at the start is ignored.
// - Blank lines are skipped.
// - A field that starts with a double quote is quoted: it runs to the closing quote and may hold commas,
//   line breaks and doubled quotes ("" stands for one "). Only a comma or the end of the record may follow
//   the closing quote.
// - Unquoted fields are taken exactly as written (no trimming); a quote inside them is an ordinary character.
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct CsvRecord {
    int line = 0;  // line of the file where the record starts, from 1
    std::vector<std::string> cells;
    // A malformed record (bad quoting): the index of the offending cell and what is wrong; -1 when sound.
    int badCell = -1;
    std::string error;
};

std::vector<CsvRecord> ParseCsv(std::string_view text);

}  // namespace rh
