// libFuzzer target of the replay file reader. No text may crash it or fill the replay it was
// given unless the text is a whole replay; a replay that reads must write a text that reads
// back to the same replay.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/replay_file.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "replay_fuzz: %s\ntext:\n%s\n", what, text.c_str());
    std::abort();
}

// Compares bits, not values: a NaN equals the same NaN, which == would deny, and -0.0 differs from
// 0.0, which == would miss.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Both checks below rest on this comparison, so a field added to the replay must be added here, or
// its loss in writing goes unnoticed.
bool Same(const app::Replay& a, const app::Replay& b) {
    if (a.version != b.version || a.mission != b.mission || a.difficulty != b.difficulty ||
        a.offline != b.offline || !SameBits(a.advertReadyIn, b.advertReadyIn) ||
        a.random != b.random || a.record != b.record || a.mineUnlocked != b.mineUnlocked ||
        !SameBits(a.gameTimeScale, b.gameTimeScale) ||
        !SameBits(a.engineTimeScale, b.engineTimeScale) ||
        !SameBits(a.sinceAttack, b.sinceAttack) || !SameBits(a.sinceRegen, b.sinceRegen) ||
        a.endStep != b.endStep || a.line != b.line || a.diedAtWave != b.diedAtWave ||
        a.events.size() != b.events.size())
        return false;
    // The sizes were found equal above, so the index is valid in both lists.
    for (size_t i = 0; i < a.events.size(); ++i) {
        const auto &x = a.events[i], &y = b.events[i];
        if (x.step != y.step || x.event.kind != y.event.kind || x.event.key != y.event.key ||
            !SameBits(x.event.position.x, y.event.position.x) ||
            !SameBits(x.event.position.y, y.event.position.y))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::Replay untouched;
    // A mark that differs from a default replay, so a reader that clears its output before
    // refusing the text is caught as well.
    untouched.version = "untouched";
    app::Replay out = untouched;
    std::string error;
    // A refusal must give a reason and leave out exactly as it was; either failing aborts the run.
    if (!app::ParseReplay(text, out, &error)) {
        if (error.empty()) Fail("a refused text gave no reason", text);
        if (!Same(out, untouched)) Fail("a refused text changed the replay", text);
        return 0;
    }
    // The new text need not match the input byte for byte. Only the values are compared, after
    // reading it into a fresh replay, so nothing left in out can hide a lost field.
    const std::string again = app::FormatReplay(out);
    app::Replay back;
    if (!app::ParseReplay(again, back, &error))
        Fail(("a read replay wrote a text that does not "
              "read: " +
              error)
                 .c_str(),
             text);
    if (!Same(out, back)) Fail("a read replay wrote other values", text);
    return 0;
}
