// The cells of the CSV files the program writes (UTF-8 with a byte order mark, CR LF line ends),
// so that the command-line tool and the window write the same file of the same rows.
#pragma once

#include <optional>
#include <string>

namespace crackdepth {

// The byte order mark a CSV file starts with: spreadsheets then read it as UTF-8.
inline constexpr const char* kCsvByteOrderMark = "\xEF\xBB\xBF";

// One CSV field: quoted when it holds a comma, a quote or a line break, quotes doubled.
std::string csvField(const std::string& text);

// A number cell: the float's shortest exact decimal, empty when there is none or it is not
// finite.
std::string csvNumber(std::optional<float> value);

} // namespace crackdepth
