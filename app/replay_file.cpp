// The replay file: a short header of "key value" lines, then one line per input event.
#include "app/replay_file.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/storage/file_io.h"

namespace app {

namespace {
// FormatReplay writes this as the whole first line and ParseReplay compares that line exactly, so
// changing it makes existing files unreadable.
constexpr const char* kMagic = "firewall-defence replay";
constexpr int kHeaderLines = 15;  // the events' lines follow

std::string Float(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));  // round-trips every float
    return buf;
}
// Seventeen significant digits bring a double back exactly, where the nine used for floats would
// lose bits.
std::string Double(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
}  // namespace

// The order of the lines is part of the format, because ParseReplay reads the keys in this same
// sequence. Each text value must stay on one line: a newline inside the record would be taken for
// the next field.
std::string FormatReplay(const Replay& r) {
    std::ostringstream o;
    o << kMagic << '\n'
      << "version " << r.version << '\n'
      << "mission " << r.mission << '\n'
      << "difficulty " << r.difficulty << '\n'
      << "offline " << r.offline << '\n'
      << "advert_ready_in " << Double(r.advertReadyIn) << '\n'
      << "random " << r.random[0] << ' ' << r.random[1] << ' ' << r.random[2] << ' ' << r.random[3]
      << '\n'
      << "record " << r.record << '\n'
      << "mine_unlocked " << r.mineUnlocked << '\n'
      << "time_scale " << Float(r.gameTimeScale) << ' ' << Float(r.engineTimeScale) << '\n'
      << "combat_timers " << Double(r.sinceAttack) << ' ' << Double(r.sinceRegen) << '\n'
      << "end_step " << r.endStep << '\n'
      << "died_at_wave " << r.diedAtWave << '\n'
      << "line " << r.line << '\n'
      << "events " << r.events.size() << '\n';
    // Kind and key are stored as their enum numbers, so reordering either enum changes what saved
    // files mean.
    for (const ReplayEvent& e : r.events)
        o << e.step << ' ' << int(e.event.kind) << ' ' << Float(e.event.position.x) << ' '
          << Float(e.event.position.y) << ' ' << int(e.event.key) << '\n';
    return o.str();
}

// Fills a local Replay and hands it over only at the end, so on failure `out` keeps what it held.
// `error` may be null.
bool ParseReplay(const std::string& text, Replay& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return fail("not a replay file");
    Replay r;
    // Takes the next line and requires it to begin with the key and one space; the rest, which may
    // be empty, is the value. A missing or misplaced key fails without searching further.
    auto field = [&](const char* key, std::string& rest) {
        if (!std::getline(in, line)) return false;
        const std::string k = std::string(key) + ' ';
        if (line.rfind(k, 0) != 0) return false;
        rest = line.substr(k.size());
        return true;
    };
    std::string v;
    if (!field("version", v) || v.empty()) return fail("no version");
    r.version = v;
    // The number must fill the whole value, apart from trailing white space: "12 " passes, "12x"
    // fails.
    auto number = [&](const char* key, auto& target) {
        if (!field(key, v)) return false;
        std::istringstream s(v);
        return bool(s >> target) && (s >> std::ws).eof();
    };
    int offline = 0, mine = 0;
    size_t events = 0;
    if (!number("mission", r.mission) || !field("difficulty", r.difficulty) ||
        !number("offline", offline) || !number("advert_ready_in", r.advertReadyIn))
        return fail("a damaged header");
    if (!field("random", v)) return fail("no random state");
    {
        std::istringstream s(v);
        for (uint32_t& w : r.random)
            if (!(s >> w)) return fail("a damaged random state");
    }
    if (!field("record", r.record) || !number("mine_unlocked", mine)) return fail("no record");
    if (!field("time_scale", v)) return fail("no time scale");
    {
        std::istringstream s(v);
        if (!(s >> r.gameTimeScale >> r.engineTimeScale)) return fail("a damaged time scale");
    }
    if (!field("combat_timers", v)) return fail("no combat timers");
    {
        std::istringstream s(v);
        if (!(s >> r.sinceAttack >> r.sinceRegen)) return fail("damaged combat timers");
    }
    if (!number("end_step", r.endStep) || !number("died_at_wave", r.diedAtWave) ||
        !field("line", r.line) || !number("events", events))
        return fail("a damaged header");
    // Checked before the loop, so a huge announced count is refused without reading an event.
    if (events > kMaxReplayEvents)
        return fail(std::to_string(events) + " events, more than the " +
                    std::to_string(kMaxReplayEvents) + " a mission can record");
    r.offline = offline != 0;
    r.mineUnlocked = mine != 0;
    // Room for what the rest of the text can hold (an event line is ten bytes or more), not
    // for what the header claims: a short file must not ask for hundreds of megabytes.
    const std::streamoff at = in.tellg();
    // tellg gives -1 when the "events" line ended the text without a newline; nothing is left
    // then.
    const size_t left = at < 0 ? 0 : text.size() - size_t(at);
    // With 50 bytes left and a million events announced, this reserves 6 places. The extra one
    // covers a last line without its newline.
    r.events.reserve(std::min(events, left / 10 + 1));
    for (size_t i = 0; i < events; ++i) {
        if (!std::getline(in, line)) return fail("fewer events than announced");
        std::istringstream s(line);
        ReplayEvent e;
        int kind = 0, key = 0;
        // Steps may repeat, as one step can hold several events, but never go back: ReplayPlayer
        // feeds an event only when its step equals the current one, so a late one would block all
        // after it. The ranges are checked before the casts to the enums below.
        if (!(s >> e.step >> kind >> e.event.position.x >> e.event.position.y >> key) ||
            kind < int(engine::InputEvent::Kind::PointerDown) ||
            kind > int(engine::InputEvent::Kind::KeyUp) || key < 0 ||
            key >= int(engine::Key::Count) || e.step < 1 ||
            (!r.events.empty() && e.step < r.events.back().step))
            return fail("a damaged event on line " + std::to_string(i + kHeaderLines + 1));
        e.event.kind = engine::InputEvent::Kind(kind);
        e.event.key = engine::Key(key);
        r.events.push_back(e);
    }
    out = std::move(r);
    return true;
}

bool ReadReplayFile(const std::string& path, Replay& out, std::string* error) {
    // A regular file only, opened without blocking (a FIFO never hangs the game), and no
    // larger than a mission can make.
    std::string why;
    const auto text = engine::ReadFile(path, &why, kMaxReplayBytes);
    if (!text) {
        if (error) *error = why;
        return false;
    }
    if (ParseReplay(*text, out, error)) return true;
    // ParseReplay has already set the reason on each of its failures, so this only puts the path
    // in front.
    if (error) *error = path + ": " + *error;
    return false;
}

}  // namespace app
