// The bash completion offers the game's flags and the values of the flags that take a name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/run_shell.h"

namespace {

namespace fs = std::filesystem;

// Completes the words after the binary (the last one is being typed) and returns the offers.
std::string Complete(const std::string& words) {
    const fs::path dir = fs::temp_directory_path() / ("fd-complete-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "complete.sh";
    // The completion runs in a folder holding one file and one folder, for the flags that
    // take a path.
    fs::create_directories(dir / "here" / "runs");
    std::ofstream(dir / "here" / "save.txt") << "x";
    {
        std::ofstream out(script);
        out << "cd '" << (dir / "here").string() << "'\n"
            << "source '" FD_SOURCE_DIR "/packaging/firewall-defence.bash-completion'\n"
            << "COMP_WORDS=('" FD_BINARY "' " << words << ")\n"
            << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
            << "_firewall_defence\n"
            << "printf '%s\\n' \"${COMPREPLY[*]}\"\n";
    }
    const fs::path result = dir / "result.txt";
    const std::string command = "bash '" + script.string() + "' >'" + result.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string text = testing_app::ReadWhole(result);
    fs::remove_all(dir);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(BashCompletionTest, OffersTheValuesOfEachFlag) {
    struct Case {
        const char* words;
        const char* offers;
    } cases[] = {
        {"--difficulty ''", "Easy Medium Hard Insane"},
        {"--simulate --difficulty H", "Hard"},
        {"--strategy ''", "none greedy full noads noboost combat4 cheapest"},
        {"--screenshot a.png --scene ''", "Menu Hub Game"},
        {"--scene M", "Menu"},
        {"--seed ''", ""},
        {"--sc", "--scale --scene --screenshot"},
        {"--simulate --max", "--max-steps"},
        // Flags that take a file offer the files (and folders, to walk into) here.
        {"--replay s", "save.txt"},
        {"--simulate --replay ''", "runs save.txt"},
        {"--import-save s", "save.txt"},
        {"--export-save ''", "runs save.txt"},
        {"--screenshot s", "save.txt"},
        {"--data-dir ''", "runs"},
        {"--jobs ''", ""},
        {"--games-service ''", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Complete(c.words), c.offers) << c.words;
}

TEST(BashCompletionTest, OffersEveryFlagOfHelp) {
    // Blanks are put around both the list and the flag, so a longer flag that merely contains the
    // name does not count.
    const std::string all = Complete("--");
    for (const char* flag : {"--simulate", "--data-dir", "--offline", "--version", "--import-save"})
        EXPECT_NE((" " + all + " ").find(std::string(" ") + flag + " "), std::string::npos)
            << flag << " missing from: " << all;
}

}  // namespace
