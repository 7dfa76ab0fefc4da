// The manual page of crackdepth-cli is written by hand: it must name every command and every
// option the tool's own usage texts name, so that an option added to the tool cannot be
// missing from the page the package installs.
#include "cli_test_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace crackdepth {
namespace {

// The page's text as a reader sees it: roff's escaped hyphens as hyphens.
std::string manPageText() {
    std::ifstream in(CRACKDEPTH_MAN_PAGE);
    std::stringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) {
        page.replace(at, 2, "-");
    }
    return page;
}

std::set<std::string> optionsIn(const std::string& usage) {
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z0-9-]*");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

TEST(ManPage, NamesEveryCommandAndOptionOfTheUsage) {
    const std::string page = manPageText();
    ASSERT_FALSE(page.empty()) << CRACKDEPTH_MAN_PAGE;
    const auto usage = testing::runCli({"--help"});
    ASSERT_EQ(usage.exitCode, 0);
    // The commands are the first words of the usage's command lines.
    std::set<std::string> commands;
    const std::regex commandLine("^  ([a-z]+) ");
    std::istringstream lines(usage.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, commandLine) && line.find("--") != 2) {
            commands.insert(match[1]);
        }
    }
    ASSERT_GE(commands.size(), 8u) << usage.out;
    std::set<std::string> options = optionsIn(usage.out);
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(std::regex_search(page, std::regex("\\n\\.BR? " + command + "[ \\n]")))
            << "no entry for the command";
        const auto help = testing::runCli({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        const auto own = optionsIn(help.out);
        EXPECT_FALSE(own.empty());
        options.insert(own.begin(), own.end());
    }
    for (const std::string& option : options) {
        EXPECT_NE(page.find(option), std::string::npos) << option << " is not on the page";
    }
}

} // namespace
} // namespace crackdepth
