// The user guide is one Markdown file with its images beside it. The program shows it in a
// help window and jumps to a heading from a dialog's F1, and a test walks every link and image
// of it; both need the same reading of the file: its headings with the anchors that links name
// them by, and every link and image with its target.
//
// The reading covers the Markdown the guide is written in: ATX headings ("## 报告"), inline
// links and images ("[text](target)", "![alt](target)"), fenced code blocks and code indented
// by four spaces, in which nothing is a heading or a link, and code spans in a line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace crackdepth::help {

struct ManualHeading {
    int level = 1;      // the number of '#'
    std::string text;   // as written, without the marks
    std::string anchor; // what "#anchor" links name it by
    int line = 0;       // 1-based
};

struct ManualReference {
    bool image = false;
    std::string target; // as written between the parentheses, without a title
    int line = 0;
};

struct ManualOutline {
    std::vector<ManualHeading> headings;
    std::vector<ManualReference> references;
};

ManualOutline outlineManual(std::string_view markdown);

// The anchor of a heading as the common Markdown hosts make it, so that the guide's own
// contents links work there too: letters and digits kept (ASCII ones in lower case), spaces
// turned into '-', '-' and '_' kept, and punctuation dropped, Chinese punctuation ("、",
// "（", "：") included. A repeated heading gets "-1", "-2", … in order (outlineManual does it).
std::string headingAnchor(std::string_view heading);

// The heading that `anchor` names, or null.
const ManualHeading* findHeading(const ManualOutline& outline, std::string_view anchor);

// The references that would not work in the help window, each with why: a "#anchor" that
// names no heading, a file (the part before any '#') that `fileExists` does not find relative
// to the guide's folder, and an address outside it (the guide must read without a network).
struct BrokenReference {
    ManualReference reference;
    std::string reason;
};
std::vector<BrokenReference>
brokenReferences(const ManualOutline& outline,
                 const std::function<bool(const std::string& relativePath)>& fileExists);

} // namespace crackdepth::help
