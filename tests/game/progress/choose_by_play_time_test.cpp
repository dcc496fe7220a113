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
    // The single-machine rule stays by stamp.
    EXPECT_EQ(ChooseSave(Copy(100, 900), Copy(200, 800)), SaveChoice::Cloud);
}

}  // namespace
