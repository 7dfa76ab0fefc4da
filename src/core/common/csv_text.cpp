#include "core/common/csv_text.h"

#include "core/common/numbers.h"

#include <cmath>

namespace crackdepth {

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string csvNumber(std::optional<float> value) {
    std::string text;
    if (value && std::isfinite(*value)) {
        appendShortestFloat(text, *value);
    }
    return text;
}

} // namespace crackdepth
