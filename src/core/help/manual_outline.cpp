#include "core/help/manual_outline.h"

#include <cstdint>
#include <map>

namespace crackdepth::help {
namespace {

// One code point of valid UTF-8 at `at`, advancing it; an invalid byte stands for itself.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80          ? 1
                               : (lead >> 5) == 0x6 ? 2
                               : (lead >> 4) == 0xE ? 3
                                                    : 4;
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4 || at + length > text.size())) {
        ++at;
        return lead;
    }
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return code;
}

// Punctuation and symbols outside ASCII that anchors drop: general punctuation, CJK
// symbols and punctuation, and the full-width forms of ASCII punctuation.
bool isWidePunctuation(char32_t c) {
    return (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
           (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) || c == 0xB7 || c == 0xD7;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::size_t indentOf(std::string_view line) {
    std::size_t width = 0;
    for (const char c : line) {
        if (c == ' ') {
            ++width;
        } else if (c == '\t') {
            width += 4 - width % 4;
        } else {
            break;
        }
    }
    return width;
}

// "## text ##" → level and text; level 0 when the line is no heading.
std::pair<int, std::string_view> atxHeading(std::string_view line) {
    if (indentOf(line) >= 4) {
        return {0, {}};
    }
    line = trimmed(line);
    std::size_t level = 0;
    while (level < line.size() && line[level] == '#') {
        ++level;
    }
    if (level == 0 || level > 6 ||
        (level < line.size() && line[level] != ' ' && line[level] != '\t')) {
        return {0, {}};
    }
    std::string_view text = trimmed(line.substr(level));
    // A closing run of '#' after a space is no part of the text.
    const auto closing = text.find_last_not_of('#');
    if (closing == std::string_view::npos) {
        text = {};
    } else if (closing + 1 < text.size() && (text[closing] == ' ' || text[closing] == '\t')) {
        text = trimmed(text.substr(0, closing));
    }
    return {static_cast<int>(level), text};
}

// The links and images of one line outside its code spans.
void collectReferences(std::string_view line, int lineNumber, std::vector<ManualReference>& into) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == '`') {
            std::size_t run = 0;
            while (at + run < line.size() && line[at + run] == '`') {
                ++run;
            }
            const auto close = line.find(std::string(run, '`'), at + run);
            at = close == std::string_view::npos ? at + run : close + run;
            continue;
        }
        if (line[at] != '[') {
            ++at;
            continue;
        }
        const bool image = at > 0 && line[at - 1] == '!';
        // The text may hold brackets of its own, as long as they pair.
        int depth = 0;
        std::size_t close = at;
        for (; close < line.size(); ++close) {
            if (line[close] == '[') {
                ++depth;
            } else if (line[close] == ']' && --depth == 0) {
                break;
            }
        }
        if (close + 1 >= line.size() || line[close + 1] != '(') {
            ++at;
            continue;
        }
        const auto end = line.find(')', close + 2);
        if (end == std::string_view::npos) {
            ++at;
            continue;
        }
        std::string_view target = trimmed(line.substr(close + 2, end - close - 2));
        if (!target.empty() && target.front() == '<' && target.find('>') != std::string::npos) {
            target = target.substr(1, target.find('>') - 1);
        } else if (const auto space = target.find_first_of(" \t");
                   space != std::string_view::npos) {
            target = target.substr(0, space); // a title follows
        }
        into.push_back({image, std::string(target), lineNumber});
        at = end + 1;
    }
}

bool isExternal(std::string_view target) {
    const auto colon = target.find(':');
    const auto slash = target.find('/');
    return colon != std::string_view::npos && colon > 1 &&
           (slash == std::string_view::npos || colon < slash);
}

} // namespace

std::string headingAnchor(std::string_view heading) {
    std::string anchor;
    std::size_t at = 0;
    while (at < heading.size()) {
        const std::size_t start = at;
        const char32_t c = nextCodePoint(heading, at);
        if (c < 0x80) {
            const char ascii = static_cast<char>(c);
            if ((ascii >= 'a' && ascii <= 'z') || (ascii >= '0' && ascii <= '9') || ascii == '-' ||
                ascii == '_') {
                anchor += ascii;
            } else if (ascii >= 'A' && ascii <= 'Z') {
                anchor += static_cast<char>(ascii - 'A' + 'a');
            } else if (ascii == ' ') {
                anchor += '-';
            }
        } else if (!isWidePunctuation(c)) {
            anchor.append(heading.substr(start, at - start));
        }
    }
    return anchor;
}

ManualOutline outlineManual(std::string_view markdown) {
    ManualOutline outline;
    std::map<std::string, int> anchorsSeen;
    std::string_view fence; // the opening fence while inside a fenced code block
    bool previousBlank = true;
    bool inIndentedCode = false;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= markdown.size()) {
        auto end = markdown.find('\n', at);
        if (end == std::string_view::npos) {
            end = markdown.size();
        }
        std::string_view line = markdown.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        at = end + 1;
        ++lineNumber;

        const std::string_view content = trimmed(line);
        const bool blank = content.empty();
        if (!fence.empty()) {
            if (content.substr(0, fence.size()) == fence &&
                trimmed(content.substr(fence.size())).empty()) {
                fence = {};
            }
            continue;
        }
        if (indentOf(line) < 4 && (content.rfind("```", 0) == 0 || content.rfind("~~~", 0) == 0)) {
            const auto run = content.find_first_not_of(content.front());
            fence = content.substr(0, run == std::string_view::npos ? content.size() : run);
            continue;
        }
        // Indented code starts after a blank line (a deeper line after text continues a list
        // item or a paragraph) and goes on over blank lines while lines stay indented.
        if (indentOf(line) >= 4 && (previousBlank || inIndentedCode) && !blank) {
            inIndentedCode = true;
            previousBlank = false;
            continue;
        }
        if (!blank) {
            inIndentedCode = false;
        }
        previousBlank = blank;

        if (const auto [level, text] = atxHeading(line); level > 0) {
            std::string anchor = headingAnchor(text);
            const int seen = anchorsSeen[anchor]++;
            if (seen > 0) {
                anchor += '-' + std::to_string(seen);
            }
            outline.headings.push_back({level, std::string(text), std::move(anchor), lineNumber});
        }
        collectReferences(line, lineNumber, outline.references);
    }
    return outline;
}

const ManualHeading* findHeading(const ManualOutline& outline, std::string_view anchor) {
    for (const ManualHeading& heading : outline.headings) {
        if (heading.anchor == anchor) {
            return &heading;
        }
    }
    return nullptr;
}

std::vector<BrokenReference>
brokenReferences(const ManualOutline& outline,
                 const std::function<bool(const std::string& relativePath)>& fileExists) {
    std::vector<BrokenReference> broken;
    for (const ManualReference& reference : outline.references) {
        const std::string& target = reference.target;
        const auto hash = target.find('#');
        const std::string file = target.substr(0, hash);
        if (target.empty()) {
            broken.push_back({reference, "empty target"});
        } else if (isExternal(target)) {
            broken.push_back({reference, "an address outside the guide"});
        } else if (file.empty()) {
            if (findHeading(outline, target.substr(hash + 1)) == nullptr) {
                broken.push_back({reference, "no heading has this anchor"});
            }
        } else if (file.front() == '/' || file.rfind("..", 0) == 0) {
            broken.push_back({reference, "a file outside the guide's folder"});
        } else if (!fileExists(file)) {
            broken.push_back({reference, "no such file"});
        }
    }
    return broken;
}

} // namespace crackdepth::help
