// Command-line parsing: every flag and value checked; an error names the argument.
#include "app/options.h"

#include "app/games_service_url.h"

#include <charconv>
#include <limits>

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
    T v{};
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || text.empty() || v < min || v > max) return false;
    out = v;
    return true;
}
}  // namespace

std::string UsageText() {
    return "usage: firewall-defence [options]\n"
           "\n"
           "  (no mode)            play in a window\n"
           "  --simulate           headless: a scripted player plays missions, prints a recap\n"
           "      --missions N     missions to play (default 1)\n"
           "      --difficulty D   Easy, Medium, Hard or Insane (default Easy)\n"
           "      --start-wave W   start the first mission at wave W\n"
           "      --strategy S     none or greedy (default none)\n"
           "      --max-steps N    stop after N steps\n"
           "  --screenshot FILE    render a scene offscreen to a PNG (--scene NAME)\n"
           "  --tables             print the level, price and wave tables as CSV\n"
           "  --export-save FILE   write the stored local save to FILE\n"
           "  --import-save FILE   check FILE and make it the stored local save\n"
           "\n"
           "  --data-dir DIR       where saves, preferences and the log live\n"
           "                       (default $XDG_DATA_HOME/firewall-defence)\n"
           "  --offline            the games and advert services are unreachable\n"
           "  --games-service URL  use the games server at URL (https://, or http:// on\n"
           "                       this machine) instead of the local games service\n"
           "  --link-code          print a code that links another machine to this player\n"
           "  --link CODE          make this data folder's player the code's player\n"
           "  --seed N             seed of the random generator (default 1)\n"
           "  --fullscreen, --windowed\n"
           "  --cheats             enable the developer cheat key in the hub\n"
           "  --help, --version\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    bool modeSet = false;
    auto setMode = [&](Mode m, const std::string& flag) {
        if (modeSet && o.mode != m) {
            r.error = "firewall-defence: " + flag + " cannot be combined with another mode";
            return false;
        }
        modeSet = true;
        o.mode = m;
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = "firewall-defence: " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto bad = [&](const std::string& v, const std::string& what) {
            r.error = "firewall-defence: bad value '" + v + "' for " + a + " (" + what + ")";
            return r;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            if (!setMode(Mode::Help, a)) return r;
        } else if (a == "--version") {
            if (!setMode(Mode::Version, a)) return r;
        } else if (a == "--tables") {
            if (!setMode(Mode::Tables, a)) return r;
        } else if (a == "--simulate") {
            if (!setMode(Mode::Simulate, a)) return r;
        } else if (a == "--screenshot" || a == "--export-save" || a == "--import-save") {
            const Mode m = a == "--screenshot"    ? Mode::Screenshot
                           : a == "--export-save" ? Mode::ExportSave
                                                  : Mode::ImportSave;
            if (!setMode(m, a) || !value(o.file)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--games-service") {
            if (!value(v)) return r;
            std::string why;
            if (!ParseGamesServiceUrl(v, &why)) return bad(v, why);
            o.gamesServiceUrl = v;
        } else if (a == "--link") {
            if (!setMode(Mode::Link, a) || !value(o.linkCode)) return r;
        } else if (a == "--link-code") {
            if (!setMode(Mode::LinkCode, a)) return r;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--cheats") {
            o.cheats = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--windowed") {
            o.fullscreen = false;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseNumber<uint64_t>(v, o.seed, 0, std::numeric_limits<uint64_t>::max()))
                return bad(v, "a whole number from 0");
            o.seedGiven = true;
        } else if (a == "--missions") {
            if (!value(v)) return r;
            if (!ParseNumber<int>(v, o.missions, 1, 100000)) return bad(v, "1 to 100000");
        } else if (a == "--difficulty") {
            if (!value(v)) return r;
            if (v != "Easy" && v != "Medium" && v != "Hard" && v != "Insane")
                return bad(v, "Easy, Medium, Hard or Insane");
            o.difficulty = v;
        } else if (a == "--start-wave") {
            if (!value(v)) return r;
            if (!ParseNumber<int>(v, o.startWave, 0, 100000)) return bad(v, "0 to 100000");
        } else if (a == "--strategy") {
            if (!value(v)) return r;
            if (v != "none" && v != "greedy") return bad(v, "none or greedy");
            o.strategy = v;
        } else if (a == "--max-steps") {
            if (!value(v)) return r;
            if (!ParseNumber<int64_t>(v, o.maxSteps, 1, std::numeric_limits<int64_t>::max()))
                return bad(v, "a whole number from 1");
        } else {
            r.error = "firewall-defence: unknown argument '" + a + "' (see --help)";
            return r;
        }
    }
    return r;
}

}  // namespace app
