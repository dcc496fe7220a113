// Command-line parsing against one table of modes and the options each takes: every flag and
// value checked, nothing repeated, nothing outside its mode; an error names the argument.
#include "app/options.h"

#include "app/games_service_url.h"
#include "app/scripted_player.h"
#include "engine/core/float_text.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <type_traits>

namespace app {

namespace {

using ModeMask = unsigned;
// Turns a mode into its own bit, so one integer can hold the set of modes an option applies to.
// The enum's value is the shift count and must stay below the number of bits in unsigned.
constexpr ModeMask Bit(Mode m) {
    return 1u << unsigned(m);
}
// Tables, Help and Version have no constant because no option lists them: any option given with
// one of them is refused, and the usage text shows "none".
constexpr ModeMask kPlay = Bit(Mode::Play);
constexpr ModeMask kSimulate = Bit(Mode::Simulate);
constexpr ModeMask kScreenshot = Bit(Mode::Screenshot);
constexpr ModeMask kExport = Bit(Mode::ExportSave);
constexpr ModeMask kImport = Bit(Mode::ImportSave);
constexpr ModeMask kLink = Bit(Mode::Link);
constexpr ModeMask kLinkCode = Bit(Mode::LinkCode);

// Reads the whole text as one number within min and max, both included. `out` is written only on
// success, so a refused value leaves the option's default in place.
template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
    T v{};
    const char* b = text.data();
    const char* e = b + text.size();
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<T>)
        r = engine::FloatFromGeneral(b, e, v);  // the page's C++ library reads no floats
    else
        r = std::from_chars(b, e, v);
    const auto [p, ec] = r;
    // p != e refuses trailing characters, such as the "x2" in "720x2", and ec reports a number too
    // large for T. The range is tested last, on a value that was really read.
    if (ec != std::errc() || p != e || text.empty() || v < min || v > max) return false;
    out = v;
    return true;
}

// A mode flag; FILE-taking modes keep their value in Options::file.
struct ModeSpec {
    std::string_view flag;  // empty: play, the mode without a flag
    Mode mode;
    // Empty when the flag stands alone. Otherwise it is the placeholder shown in the usage text,
    // and it also tells ParseOptions to take the next argument.
    std::string_view value;
    std::string_view help;
};

// The usage text lists the modes in this order. Play stays first because SpecOf falls back to the
// first entry.
const ModeSpec kModes[] = {
    {"", Mode::Play, "", "play in a window"},
    {"--simulate", Mode::Simulate, "",
     "headless: a scripted player plays missions, prints a recap"},
    {"--screenshot", Mode::Screenshot, "FILE", "render a scene offscreen to a PNG"},
    {"--tables", Mode::Tables, "", "print the level, price and wave tables as CSV"},
    {"--export-save", Mode::ExportSave, "FILE",
     "write the stored local save to FILE (- for standard output)"},
    {"--import-save", Mode::ImportSave, "FILE", "check FILE and make it the stored local save"},
    {"--link-code", Mode::LinkCode, "", "print a code that links another machine to this player"},
    {"--link", Mode::Link, "CODE", "make this data folder's player the code's player"},
    {"--help", Mode::Help, "", "show this help"},
    {"--version", Mode::Version, "", "print the version"},
};

// Sets the option from its value (empty for a switch); false with what is expected in `want`.
using Apply = bool (*)(Options& o, const std::string& value, std::string& want);

// One row drives both the parser and the usage text. `apply` is a plain function pointer, so the
// lambdas in the table cannot capture anything; they work only on the Options passed in.
struct OptionSpec {
    std::string_view flag;
    std::string_view value;  // empty: a switch without a value
    ModeMask modes;          // the modes that take it
    std::string_view help;
    Apply apply;
};

// The one table of options: a new flag is one line here.
const OptionSpec kOptions[] = {
    {"--data-dir", "DIR", kPlay | kSimulate | kScreenshot | kExport | kImport | kLink | kLinkCode,
     "where saves, preferences and the log live (default $XDG_DATA_HOME/firewall-defence)",
     [](Options& o, const std::string& v, std::string&) {
         o.dataDir = v;
         return true;
     }},
    {"--offline", "", kPlay | kSimulate | kScreenshot,
     "the games and advert services are unreachable",
     [](Options& o, const std::string&, std::string&) { return o.offline = true; }},
    {"--games-service", "URL", kPlay | kSimulate | kScreenshot | kLink | kLinkCode,
     "use the games server at URL (https://, or http:// on this machine) instead of the local "
     "games service",
     [](Options& o, const std::string& v, std::string& want) {
         // The parser writes its own reason into `want`, so the user reads what is wrong with the
         // address. The text is stored as typed, and whoever uses it parses it again.
         if (!ParseGamesServiceUrl(v, &want)) return false;
         o.gamesServiceUrl = v;
         return true;
     }},
    {"--seed", "N", kPlay | kSimulate | kScreenshot, "seed of the random generator (default 1)",
     [](Options& o, const std::string& v, std::string& want) {
         want = "a whole number from 0";
         // The flag records that a seed was given at all, since the stored number alone cannot
         // tell a typed 1 from the default 1.
         return o.seedGiven =
                    ParseNumber<uint64_t>(v, o.seed, 0, std::numeric_limits<uint64_t>::max());
     }},
    {"--fullscreen", "", kPlay, "start in fullscreen",
     [](Options& o, const std::string&, std::string& want) {
         want = "not both --fullscreen and --windowed";
         // `fullscreen` has three states: unset, true and false. A value already there can only
         // come from the opposite switch, because ParseOptions refuses a repeated flag before
         // anything is applied.
         if (o.fullscreen.has_value()) return false;
         o.fullscreen = true;
         return true;
     }},
    {"--windowed", "", kPlay, "start in a window",
     [](Options& o, const std::string&, std::string& want) {
         want = "not both --fullscreen and --windowed";
         if (o.fullscreen.has_value()) return false;
         o.fullscreen = false;
         return true;
     }},
    {"--cheats", "", kPlay, "enable the developer cheat key in the hub",
     [](Options& o, const std::string&, std::string&) { return o.cheats = true; }},
    {"--hints", "", kPlay | kSimulate | kScreenshot,
     "show a new player's one-time hints in --simulate, --screenshot and --replay runs too",
     [](Options& o, const std::string&, std::string&) { return o.hints = true; }},
    {"--missions", "N", kSimulate, "missions to play (default 1)",
     [](Options& o, const std::string& v, std::string& want) {
         want = "1 to 100000";
         return ParseNumber<int>(v, o.missions, 1, 100000);
     }},
    {"--difficulty", "D", kSimulate, "Easy, Medium, Hard or Insane (default Easy)",
     [](Options& o, const std::string& v, std::string& want) {
         want = "Easy, Medium, Hard or Insane";
         if (v != "Easy" && v != "Medium" && v != "Hard" && v != "Insane") return false;
         o.difficulty = v;
         return true;
     }},
    {"--start-wave", "W", kSimulate | kScreenshot, "start the first mission at wave W",
     [](Options& o, const std::string& v, std::string& want) {
         want = "0 to 100000";
         return ParseNumber<int>(v, o.startWave, 0, 100000);
     }},
    {"--strategy", "S", kSimulate,
     "none, greedy, full, noads, noboost, combat4 or cheapest (default none)",
     [](Options& o, const std::string& v, std::string& want) {
         // The expected names come from the player list itself, so the error message follows that
         // list; the help text above is written by hand and must be kept in step.
         want = app::PlayerNames();
         if (!app::FindPlayer(v)) return false;
         o.strategy = v;
         return true;
     }},
    {"--max-steps", "N", kSimulate, "stop after N steps",
     [](Options& o, const std::string& v, std::string& want) {
         want = "a whole number from 1";
         return ParseNumber<int64_t>(v, o.maxSteps, 1, std::numeric_limits<int64_t>::max());
     }},
    {"--size", "WxH", kScreenshot, "picture size in pixels (default 1280x720)",
     [](Options& o, const std::string& v, std::string& want) {
         want = "WIDTHxHEIGHT, each 16 to 8192";
         const size_t x = v.find('x');
         // "1280x720" splits at index 4 into "1280" and "720". Without an x the first test fails
         // before substr is reached, and a second x fails as a leftover character in the height.
         return x != std::string::npos && ParseNumber<int>(v.substr(0, x), o.shotWidth, 16, 8192) &&
                ParseNumber<int>(v.substr(x + 1), o.shotHeight, 16, 8192);
     }},
    {"--scale", "S", kScreenshot,
     "device scale: --size in logical pixels, drawn S times as large (a phone's 3; default 1)",
     [](Options& o, const std::string& v, std::string& want) {
         want = "a number from 1 to 4";
         return ParseNumber<float>(v, o.shotScale, 1.0f, 4.0f);
     }},
    {"--quality", "Q", kScreenshot,
     "Fastest, Fast, Simple, Good, Beautiful or Fantastic (default Good)",
     [](Options& o, const std::string& v, std::string& want) {
         want = "Fastest, Fast, Simple, Good, Beautiful or Fantastic";
         // The position in this array is what gets stored, so "Good" becomes 3. Reordering the
         // names would change the meaning of shotQuality.
         constexpr const char* kNames[] = {"Fastest", "Fast",      "Simple",
                                           "Good",    "Beautiful", "Fantastic"};
         // The bound must match the number of names above.
         for (int i = 0; i < 6; ++i)
             if (v == kNames[i]) {
                 o.shotQuality = i;
                 return true;
             }
         return false;
     }},
    {"--steps", "N", kScreenshot, "steps to play before the picture (default 120)",
     [](Options& o, const std::string& v, std::string& want) {
         want = "0 to 1000000";
         return ParseNumber<int>(v, o.shotSteps, 0, 1000000);
     }},
    {"--seeds", "A-B", kSimulate, "play the same plan for each seed, each in its own data folder",
     [](Options& o, const std::string& v, std::string& want) {
         want = "A-B with A <= B, at most 10000 seeds";
         const size_t dash = v.find('-');
         constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
         // The order of the tests matters: seedFirst is read first and is then the minimum for
         // seedLast, so the subtraction cannot wrap below zero. "3-7" gives 7 - 3 = 4 and passes;
         // "0-9999" is the largest span from 0, a difference of 9999 for 10000 seeds.
         return o.seedsGiven =
                    dash != std::string::npos &&
                    ParseNumber<uint64_t>(v.substr(0, dash), o.seedFirst, 0, kMax) &&
                    ParseNumber<uint64_t>(v.substr(dash + 1), o.seedLast, o.seedFirst, kMax) &&
                    o.seedLast - o.seedFirst < 10000;
     }},
    {"--jobs", "N", kSimulate, "seeds played at once (default: the cores)",
     [](Options& o, const std::string& v, std::string& want) {
         want = "1 to 1024";
         return ParseNumber<int>(v, o.jobs, 1, 1024);
     }},
    {"--replay", "FILE", kPlay | kSimulate,
     "play a recorded mission in a window (with --simulate: headless, printing its mission "
     "line)",
     [](Options& o, const std::string& v, std::string&) {
         o.replayFile = v;
         return true;
     }},
    {"--scene", "NAME", kScreenshot, "the scene to render: Menu, Hub or Game (default Game)",
     [](Options& o, const std::string& v, std::string& want) {
         want = "Menu, Hub or Game";
         if (v != "Menu" && v != "Hub" && v != "Game") return false;
         o.scene = v;
         return true;
     }},
};

const ModeSpec* FindMode(std::string_view flag) {
    // The short form is rewritten before the search, so "-h --help" finds the same entry twice and
    // is reported as a repeat.
    if (flag == "-h") flag = "--help";
    // Play's empty flag is skipped; otherwise an empty argument would select play mode instead of
    // being reported as unknown.
    for (const ModeSpec& m : kModes)
        if (!m.flag.empty() && m.flag == flag) return &m;
    return nullptr;
}

const OptionSpec* FindOption(std::string_view flag) {
    // Only the exact flag matches: "--seed" is not taken for "--seeds", and "--seed=5" is unknown
    // because a value is a separate argument.
    for (const OptionSpec& o : kOptions)
        if (o.flag == flag) return &o;
    return nullptr;
}

const ModeSpec& SpecOf(Mode mode) {
    for (const ModeSpec& m : kModes)
        if (m.mode == mode) return m;
    return kModes[0];
}

std::string ModeName(Mode mode) {
    const ModeSpec& m = SpecOf(mode);
    return m.flag.empty() ? "play mode" : std::string(m.flag);
}

std::string Error(const std::string& text) {
    return "firewall-defence: " + text;
}

}  // namespace

// Builds the three lists from kModes and kOptions, so a new row in either table appears here
// without further work.
std::string UsageText() {
    std::string out =
        "usage: firewall-defence [MODE] [OPTIONS]\n"
        "\n"
        "Each mode takes only the options listed with it.\n"
        "\n";
    // Fills a cell to the column's width. Text that already reaches the width gets one space
    // instead, so it never runs into the next column: "  --help" has 8 characters and gets 16
    // spaces.
    auto pad = [](std::string s, size_t width) {
        if (s.size() < width)
            s.resize(width, ' ');
        else
            s += ' ';
        return s;
    };
    out += pad("  mode", 24) + "its options\n";
    for (const ModeSpec& m : kModes) {
        std::string name = m.flag.empty() ? "(no mode flag)" : std::string(m.flag);
        if (!m.value.empty()) name += " " + std::string(m.value);
        // Collects the flags of the options whose mask holds this mode's bit, the same test that
        // ParseOptions applies.
        std::string options;
        for (const OptionSpec& o : kOptions)
            if (o.modes & Bit(m.mode))
                options += (options.empty() ? "" : " ") + std::string(o.flag);
        out += pad("  " + name, 24) + (options.empty() ? "none" : options) + "\n";
    }
    out += "\nmodes:\n";
    for (const ModeSpec& m : kModes) {
        std::string name = m.flag.empty() ? "(no mode flag)" : std::string(m.flag);
        if (!m.value.empty()) name += " " + std::string(m.value);
        out += pad("  " + name, 24) + std::string(m.help) + "\n";
    }
    out += "\noptions:\n";
    for (const OptionSpec& o : kOptions) {
        std::string name(o.flag);
        if (!o.value.empty()) name += " " + std::string(o.value);
        out += pad("  " + name, 24) + std::string(o.help) + "\n";
    }
    return out;
}

// Works in two passes. The first finds the mode and collects the options with their raw values;
// the second checks and applies them. The mode flag may therefore follow its options, as in
// "--seed 5 --simulate". The first error ends the parse, and the options may then be half filled,
// so a caller must look at `error` first.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    const ModeSpec* mode = nullptr;
    struct Given {
        const OptionSpec* spec;
        std::string value;
    };
    std::vector<Given> given;
    // Returns a copy of the result with the error set, so a caller can report and leave in one
    // statement.
    auto fail = [&](const std::string& text) {
        r.error = Error(text);
        return r;
    };
    // A value is the next argument; an empty one or another flag is refused, so a missing
    // value never swallows the next option.
    auto takeValue = [&](size_t& i, std::string& out) {
        if (i + 1 >= args.size()) {
            r.error = Error(args[i] + " needs a value");
            return false;
        }
        const std::string& next = args[i + 1];
        // Only a double dash marks a flag here. A lone "-" must pass, since --export-save uses it
        // for standard output; a value such as "-5" also passes and is left to the option's own
        // check.
        if (next.empty() || next.starts_with("--")) {
            r.error = Error(args[i] + " needs a value, not '" + next + "'");
            return false;
        }
        // `i` is the loop's own index, taken by reference; moving it on keeps the value from being
        // read again as an argument.
        out = args[++i];
        return true;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (const ModeSpec* m = FindMode(a)) {
            // Both pointers lead into kModes, so equal pointers mean the same flag. This test
            // comes first to give a repeat its own message.
            if (mode == m) return fail(a + " is given twice");
            if (mode) return fail(a + " cannot be combined with " + std::string(mode->flag));
            mode = m;
            // takeValue has already set the error when it fails, so the result is returned as it
            // is.
            if (!m->value.empty() && !takeValue(i, o.file)) return r;
            continue;
        }
        const OptionSpec* spec = FindOption(a);
        if (!spec) return fail("unknown argument '" + a + "' (see --help)");
        for (const Given& g : given)
            if (g.spec == spec) return fail(a + " is given twice");
        Given g{spec, {}};
        if (!spec->value.empty() && !takeValue(i, g.value)) return r;
        given.push_back(std::move(g));
    }

    o.mode = mode ? mode->mode : Mode::Play;
    for (const Given& g : given) {
        // This comes before apply, so an option from the wrong mode is named as such even when its
        // value is bad too: "--simulate --size foo" complains that --size does not apply.
        if (!(g.spec->modes & Bit(o.mode)))
            return fail(std::string(g.spec->flag) + " does not apply to " + ModeName(o.mode) +
                        " (see --help)");
        std::string want;
        if (!g.spec->apply(o, g.value, want)) {
            // A switch has no value to quote, so its message is just the flag and the reason, as
            // in "--windowed: not both --fullscreen and --windowed".
            if (g.spec->value.empty()) return fail(std::string(g.spec->flag) + ": " + want);
            return fail("bad value '" + g.value + "' for " + std::string(g.spec->flag) + " (" +
                        want + ")");
        }
    }
    // The table keeps any mode's value in `file`; for --link that value is the code, not a path.
    if (o.mode == Mode::Link) o.linkCode = o.file;
    // This waits until all options are applied, because --seeds may stand before or after
    // --replay. An empty replayFile means the option was not given, since takeValue refuses empty
    // values.
    if (!o.replayFile.empty() &&
        (o.seedsGiven || (o.mode != Mode::Play && o.mode != Mode::Simulate)))
        r.error =
            "firewall-defence: --replay plays in a window or with --simulate, one file at a time";
    return r;
}

}  // namespace app
