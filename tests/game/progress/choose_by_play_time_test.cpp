// Which copy loads when copies come from different machines: the longer played time, then
// the newer stamp; invalid copies never count.
#include <gtest/gtest.h>

#include "game/progress/save_string.h"

namespace {

std::string Copy(uint64_t stamp, float played) {
    SaveRecord r;
    r.stamp = stamp;
    r.totalPlaytime = played;
    return FormatSaveString(r);
}

TEST(ChooseSaveByPlayTime, LongerPlayWinsWhateverTheClocksSay) {
    struct Case {
        const char* what;
        std::string local, cloud;
        SaveChoice expected;
    };
    const Case cases[] = {
        // An older stamp (a machine in another time zone) played longer still wins.
        {"local played longer, older stamp", Copy(100, 900), Copy(200, 800), SaveChoice::Local},
        {"cloud played longer, older stamp", Copy(200, 800), Copy(100, 900), SaveChoice::Cloud},
        {"equal play, newer local", Copy(300, 500), Copy(200, 500), SaveChoice::Local},
        {"equal play, equal stamps", Copy(300, 500), Copy(300, 500), SaveChoice::Cloud},
        {"no local copy", "", Copy(1, 1), SaveChoice::Cloud},
        {"an invalid cloud copy", Copy(1, 1), "1%2", SaveChoice::Local},
        {"neither", "", "garbage", SaveChoice::NewGame},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSaveByPlayTime(c.local, c.cloud), c.expected) << c.what;
}

// One machine's copies compare by stamp, unless the clock or the time zone stepped back: a
// newer stamp on a copy played for less time is not the later copy.
TEST(ChooseSave, TheNewerStampWinsUnlessItWasPlayedLess) {
    struct Case {
        const char* what;
        std::string local, cloud;
        SaveChoice expected;
    };
    const Case cases[] = {
        {"newer and longer local", Copy(200, 900), Copy(100, 800), SaveChoice::Local},
        {"newer and longer cloud", Copy(100, 800), Copy(200, 900), SaveChoice::Cloud},
        {"newer local played less (clock set back)", Copy(200, 800), Copy(100, 900),
         SaveChoice::Cloud},
        {"newer cloud played less (time zone moved west)", Copy(100, 900), Copy(200, 800),
         SaveChoice::Local},
        {"equal play, newer local", Copy(200, 500), Copy(100, 500), SaveChoice::Local},
        {"local stamp 0: the stamp rule", Copy(0, 900), Copy(100, 800), SaveChoice::Cloud},
        {"both stamps 0: the cloud", Copy(0, 900), Copy(0, 800), SaveChoice::Cloud},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseSave(c.local, c.cloud), c.expected) << c.what;
}

}  // namespace
