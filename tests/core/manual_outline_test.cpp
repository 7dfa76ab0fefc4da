#include "core/help/help_topics.h"
#include "core/help/manual_outline.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace crackdepth::help {
namespace {

TEST(ManualOutline, AnchorsFollowTheHostsRuleForLatinAndChineseHeadings) {
    const struct {
        const char* heading;
        const char* anchor;
    } cases[] = {
        {"保留、剔除与反相点", "保留剔除与反相点"},
        {"crackdepth 使用说明", "crackdepth-使用说明"},
        {"Hello, World!", "hello-world"},
        {"滤波：高通（kHz）", "滤波高通khz"},
        {"L = A + B·T", "l--a--bt"},
        {"snake_case and-dash 2", "snake_case-and-dash-2"},
        {"“报告”与打印", "报告与打印"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(headingAnchor(c.heading), c.anchor) << c.heading;
    }
}

TEST(ManualOutline, ReadsHeadingsLinksAndImagesButNothingInCode) {
    const ManualOutline outline =
        outlineManual("# Guide\n"
                      "See [报告](#报告) and `[not](a-link.md)`.\n"
                      "\n"
                      "## 报告 ##\n"
                      "- item\n"
                      "  ![shot](images/a.png \"a title\")\n"
                      "\n"
                      "    # not a heading [x](code.md)\n"
                      "\n"
                      "    still code\n"
                      "```\n"
                      "## fenced [y](fenced.md)\n"
                      "```\n"
                      "#NoSpace is text\n"
                      "## 报告\n"
                      "[two](<with space.md>) [[nested] text](b.md#part)\n");
    ASSERT_EQ(outline.headings.size(), 3u);
    EXPECT_EQ(outline.headings[0].text, "Guide");
    EXPECT_EQ(outline.headings[0].level, 1);
    EXPECT_EQ(outline.headings[1].text, "报告");
    EXPECT_EQ(outline.headings[1].anchor, "报告");
    EXPECT_EQ(outline.headings[1].line, 4);
    EXPECT_EQ(outline.headings[2].anchor, "报告-1"); // a repeated heading
    EXPECT_EQ(outline.headings[2].line, 15);

    ASSERT_EQ(outline.references.size(), 4u);
    EXPECT_FALSE(outline.references[0].image);
    EXPECT_EQ(outline.references[0].target, "#报告");
    EXPECT_TRUE(outline.references[1].image);
    EXPECT_EQ(outline.references[1].target, "images/a.png");
    EXPECT_EQ(outline.references[1].line, 6);
    EXPECT_EQ(outline.references[2].target, "with space.md");
    EXPECT_EQ(outline.references[3].target, "b.md#part");
}

TEST(ManualOutline, NamesEveryReferenceThatWouldNotWorkInTheHelpWindow) {
    const ManualOutline outline = outlineManual("## 报告\n"
                                                "[ok](#报告) [bad anchor](#打印)\n"
                                                "![ok](images/a.png) ![missing](images/b.png)\n"
                                                "[up](../README.md) [root](/etc/passwd)\n"
                                                "[web](https://example.org/x) [mail](mailto:a@b)\n"
                                                "[file and part](images/a.png#x) []()\n");
    const auto broken =
        brokenReferences(outline, [](const std::string& path) { return path == "images/a.png"; });
    std::set<std::string> targets;
    for (const BrokenReference& b : broken) {
        targets.insert(b.reference.target);
        EXPECT_FALSE(b.reason.empty());
    }
    EXPECT_EQ(targets,
              (std::set<std::string>{"#打印", "images/b.png", "../README.md", "/etc/passwd",
                                     "https://example.org/x", "mailto:a@b", ""}));
}

// The guide that ships: every link and image resolves in its own folder, and every place F1
// opens is one of its headings.
TEST(ManualOutline, TheUserGuideResolvesEveryLinkImageAndHelpTopic) {
    const std::filesystem::path folder = CRACKDEPTH_MANUAL_DIR;
    std::ifstream file(folder / "index.md", std::ios::binary);
    ASSERT_TRUE(file) << folder;
    std::stringstream text;
    text << file.rdbuf();
    const ManualOutline outline = outlineManual(text.str());
    ASSERT_GE(outline.headings.size(), 10u);

    int images = 0;
    for (const ManualReference& reference : outline.references) {
        images += reference.image ? 1 : 0;
    }
    EXPECT_GE(images, 8);
    for (const BrokenReference& b : brokenReferences(outline, [&](const std::string& path) {
             return std::filesystem::is_regular_file(folder / std::filesystem::u8path(path));
         })) {
        ADD_FAILURE() << "index.md:" << b.reference.line << " " << b.reference.target << ": "
                      << b.reason;
    }
    for (const HelpTopic topic : kHelpTopics) {
        const std::string_view section = manualSection(topic);
        if (section.empty()) {
            continue;
        }
        bool found = false;
        for (const ManualHeading& heading : outline.headings) {
            found = found || heading.text == section;
        }
        EXPECT_TRUE(found) << "no heading \"" << section << "\"";
    }
}

} // namespace
} // namespace crackdepth::help
