// The manual page documents exactly the flags that --help lists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/app/run_shell.h"

namespace {

namespace fs = std::filesystem;

// Collects the long flags from two texts, the output of --help and the manual's source, and
// compares them as sets in both directions. The manual is first turned into plain text, because
// roff writes its dashes escaped and the flag pattern would miss them. A second test looks for
// fixed headings and paths in that same plain text.
std::set<std::string> LongFlags(const std::string& text) {
    // Each further dash needs a letter or digit after it, so "--data-dir," yields "--data-dir" and
    // a bare "--" yields nothing.
    static const std::regex flag(R"(--[a-z][a-z0-9]*(-[a-z0-9]+)*)");
    std::set<std::string> flags;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), flag);
         it != std::sregex_iterator(); ++it)
        flags.insert(it->str());
    return flags;
}

// The roff source with its escapes undone: "\-\-data\-dir" reads "--data-dir"; comments go.
std::string ManualText() {
    const std::string source =
        testing_app::ReadWhole(fs::path(FD_SOURCE_DIR) / "packaging/firewall-defence.6");
    std::string text;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        // A last line without a newline still counts.
        if (end == std::string::npos) end = source.size();
        const std::string line = source.substr(start, end - start);
        if (line.rfind(".\\\"", 0) != 0)
            text += std::regex_replace(line, std::regex(R"(\\-)"), "-") + "\n";
        start = end + 1;
    }
    return text;
}

TEST(ManualPageTest, ListsTheSameFlagsAsHelp) {
    const fs::path scratch = fs::temp_directory_path() / ("fd-man-" + std::to_string(getpid()));
    const auto help = testing_app::RunBinary("--help", scratch);
    // Removed before the first assertion, so a failure leaves no folder behind.
    fs::remove_all(scratch);
    ASSERT_TRUE(help.Exited(0)) << help.err;

    const std::set<std::string> helpFlags = LongFlags(help.out);
    const std::set<std::string> manFlags = LongFlags(ManualText());
    // Two empty sets would agree with each other, so a minimum size guards the comparison.
    ASSERT_GT(helpFlags.size(), 10u) << help.out;  // the parse found the real list
    for (const auto& f : helpFlags) EXPECT_TRUE(manFlags.count(f)) << f << " is not in the manual";
    for (const auto& f : manFlags) EXPECT_TRUE(helpFlags.count(f)) << f << " is not in --help";
}

TEST(ManualPageTest, HasTheSectionsAPlayerLooksFor) {
    const std::string text = ManualText();
    EXPECT_NE(text.find(".TH FIREWALL-DEFENCE 6 "), std::string::npos);
    // The newline after the name makes the whole heading match, not just its start.
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "EXIT STATUS",
                                "EXAMPLES", "COMMAND-LINE ERRORS"})
        EXPECT_NE(text.find(std::string(".SH ") + section + "\n"), std::string::npos) << section;
    EXPECT_NE(text.find("settings.ini"), std::string::npos);
    EXPECT_NE(text.find("$XDG_DATA_HOME/firewall-defence/"), std::string::npos);
}

}  // namespace
