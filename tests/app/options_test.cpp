// The command line: each mode takes only its own options, values are never flags, nothing is
// given twice, and every refusal names the argument.
#include "app/options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Feeds whole command lines, cut at blanks, to app::ParseOptions and judges the ParseResult: an
// accepted line by its empty error and its mode, a refused one by a piece of the error text. Two
// tables of cases drive those checks, and a third holds rows that app::UsageText must contain. The
// tests share no state, so a new case is just another row. Splitting knows no quoting: an argument
// that is empty or holds a blank has to be passed as a vector instead.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    return args;
}

TEST(Options, EachModeTakesItsOwnOptions) {
    // The place of the mode flag must not matter: --simulate ends its row and --import-save
    // follows --data-dir, so options can only be judged against the mode once the whole line is
    // known. The empty line splits into no arguments at all and means play.
    struct Case {
        const char* line;
        app::Mode mode;
    } cases[] = {
        {"", app::Mode::Play},
        {"--data-dir D --offline --seed 4 --fullscreen --cheats", app::Mode::Play},
        {"--missions 3 --difficulty Hard --start-wave 7 --strategy greedy --max-steps 9 "
         "--data-dir D --offline --seed 2 --simulate",
         app::Mode::Simulate},
        {"--screenshot f.png --scene Hub --data-dir D --offline --seed 3", app::Mode::Screenshot},
        {"--tables", app::Mode::Tables},
        {"--export-save f --data-dir D", app::Mode::ExportSave},
        {"--data-dir D --import-save f", app::Mode::ImportSave},
        {"--help", app::Mode::Help},
        {"--version", app::Mode::Version},
    };
    for (const Case& c : cases) {
        const app::ParseResult r = app::ParseOptions(Split(c.line));
        EXPECT_EQ(r.error, "") << c.line;
        EXPECT_EQ(r.options.mode, c.mode) << c.line;
    }
    // The table above compares only modes, so the values themselves are read back here.
    const app::Options sim =
        app::ParseOptions(Split("--simulate --missions 3 --data-dir D --seed 2")).options;
    EXPECT_EQ(sim.missions, 3);
    EXPECT_EQ(sim.dataDir, "D");
    EXPECT_EQ(sim.seed, 2u);
    // The number alone could not tell a seed typed on the line from one that was filled in.
    EXPECT_TRUE(sim.seedGiven);
    EXPECT_EQ(app::ParseOptions(Split("--screenshot a.png")).options.file, "a.png");
    // Without --quality the level is 3, while Fastest is 0, so a level left at zero would not pass
    // for the default.
    EXPECT_EQ(app::ParseOptions(Split("--screenshot a.png")).options.shotQuality, 3);
    EXPECT_EQ(app::ParseOptions(Split("--screenshot a.png --quality Fastest")).options.shotQuality,
              0);
}

TEST(Options, RefusalsNameTheArgument) {
    // A lone leading dash does not make a flag: '-1' after --seed is refused as a bad value,
    // whereas '--offline' after --data-dir counts as a missing one. With two modes on a line, the
    // message names the second as the one that cannot be combined.
    struct Case {
        const char* line;
        const char* error;  // a part of the message
    } cases[] = {
        // a flag is never taken as a value
        {"--simulate --data-dir --offline", "--data-dir needs a value, not '--offline'"},
        {"--screenshot --scene Hub", "--screenshot needs a value, not '--scene'"},
        {"--seed", "--seed needs a value"},
        // options outside their mode
        {"--missions 3", "--missions does not apply to play mode"},
        {"--tables --missions 3", "--missions does not apply to --tables"},
        {"--tables --data-dir D", "--data-dir does not apply to --tables"},
        {"--export-save f --offline", "--offline does not apply to --export-save"},
        {"--import-save f --seed 1", "--seed does not apply to --import-save"},
        {"--simulate --cheats", "--cheats does not apply to --simulate"},
        {"--scene Hub", "--scene does not apply to play mode"},
        // repeated flags
        {"--seed 1 --seed 2", "--seed is given twice"},
        {"--simulate --simulate", "--simulate is given twice"},
        {"--offline --offline", "--offline is given twice"},
        {"--fullscreen --windowed", "not both --fullscreen and --windowed"},
        // two modes, bad values, unknown flags
        {"--simulate --tables", "--tables cannot be combined with --simulate"},
        {"--screenshot f --scene Bogus", "bad value 'Bogus' for --scene"},
        {"--screenshot f --quality Ultra", "bad value 'Ultra' for --quality"},
        {"--simulate --quality Good", "--quality does not apply to --simulate"},
        {"--simulate --missions 0", "bad value '0' for --missions"},
        {"--seed -1", "bad value '-1' for --seed"},
        {"--simulate --strategy clever", "bad value 'clever' for --strategy"},
        {"--bogus", "unknown argument '--bogus'"},
    };
    for (const Case& c : cases) {
        const app::ParseResult r = app::ParseOptions(Split(c.line));
        // An accepted line fails here too, since no fragment can be found in an empty error.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.line << " -> " << r.error;
    }
    // An empty value is no value.
    EXPECT_NE(app::ParseOptions({"--data-dir", ""}).error.find("--data-dir needs a value"),
              std::string::npos);
}

TEST(Options, HelpShowsEachModeWithItsOptions) {
    std::string help;  // runs of blanks as one, so the test does not pin the column widths
    // A blank is dropped only when the text so far already ends in one; the empty() test keeps
    // back() off an empty string. Line breaks are kept, so each row below must stand on a single
    // line of the help.
    for (char c : app::UsageText())
        if (c != ' ' || help.empty() || help.back() != ' ') help += c;
    // Neighbouring literals join into one row, hence the blank before a closing quote. Options
    // must appear in exactly this order, because the row is searched as one piece.
    for (const char* row : {
             "(no mode flag) --data-dir --offline --games-service --seed --fullscreen --windowed "
             "--cheats --hints --replay",
             "--simulate --data-dir --offline --games-service --seed --hints --missions "
             "--difficulty --start-wave --strategy --max-steps --seeds --jobs --replay",
             "--screenshot FILE --data-dir --offline --games-service --seed --hints --start-wave "
             "--size --scale --quality --steps --scene",
             "--tables none",
             "--export-save FILE --data-dir",
             "--import-save FILE --data-dir",
             "--link-code --data-dir --games-service",
             "--link CODE --data-dir --games-service",
         }) {
        EXPECT_NE(help.find(row), std::string::npos) << row << "\n" << help;
    }
}

}  // namespace
