// The window's memory: what a stored size and mode read as, the window the next run opens
// (fitted to the display, the command line's mode first), and the round trip through the
// data folder's preference store.
#include "app/window_memory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "tests/game/services/temp_folder.h"

namespace app {
namespace {

using engine::StoreRead;
using engine::StoreStatus;

// Checks the window's memory in three stages. Pairs of store reads are parsed into a remembered
// size and mode, that memory is combined with the command line's mode and the display to choose a
// placement, and a placement is written to a real store in a temporary folder and read back. The
// parsing tests judge rejection by the log as well as by the result. The log is shared by the
// whole process, so they clear its recent lines first and switch quiet off again at the end.
StoreRead Ok(std::string value) {
    return {StoreStatus::Ok, std::move(value), ""};
}
// Absent is not the same as an empty value: this pair parses without a log line, while Ok("") as a
// mode is reported.
const StoreRead kAbsent{StoreStatus::Absent, "", ""};

TEST(WindowMemory, StoredValuesThatMakeNoSenseAreIgnored) {
    struct Case {
        StoreRead size, mode;
        std::optional<WindowSize> wantSize;
        std::optional<bool> wantFullscreen;
        bool logged;
    };
    // A bad size is dropped whole: "1600x" doesn't keep its width. 99999999999 doesn't fit in 32
    // bits, while 20000 does and so has to fail on range. A failed read gives the same empty
    // result as an absent one, but is logged.
    const Case cases[] = {
        {kAbsent, kAbsent, {}, {}, false},  // a first run
        {Ok("1600x900"), Ok("fullscreen"), WindowSize{1600, 900}, true, false},
        {Ok("800x600"), Ok("windowed"), WindowSize{800, 600}, false, false},
        {Ok("1600x"), kAbsent, {}, {}, true},
        {Ok("0x600"), kAbsent, {}, {}, true},
        {Ok("-800x600"), kAbsent, {}, {}, true},
        {Ok("800X600"), kAbsent, {}, {}, true},
        {Ok("800x600x2"), kAbsent, {}, {}, true},
        {Ok("99999999999x600"), kAbsent, {}, {}, true},
        {Ok("20000x600"), kAbsent, {}, {}, true},  // beyond any display
        {kAbsent, Ok("maximised"), {}, {}, true},
        {kAbsent, Ok(""), {}, {}, true},
        {{StoreStatus::Failed, "", "no permission"}, kAbsent, {}, {}, true},
    };
    engine::Log::SetQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.size.value + "' '" + c.mode.value + "'");
        // Without this, a row that should log but doesn't would still pass on a line left by an
        // earlier row.
        engine::Log::ClearRecent();
        const RememberedWindow r = ParseRememberedWindow(c.size, c.mode);
        EXPECT_EQ(r.size, c.wantSize);
        EXPECT_EQ(r.fullscreen, c.wantFullscreen);
        EXPECT_EQ(engine::Log::Contains("window: the stored"), c.logged);
    }
    engine::Log::SetQuiet(false);
}

// The store is outside input: what it holds reaches the log escaped, one line, no escapes.
TEST(WindowMemory, AStoredValueIsLoggedEscaped) {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    ParseRememberedWindow(Ok("800x600\n[warn] forged"), Ok("full\x1b[2Jscreen"));
    // The doubled backslash makes this look for the four characters \x0a in the log, not for a
    // newline.
    EXPECT_TRUE(engine::Log::Contains("'800x600\\x0a[warn] forged' makes no sense"));
    EXPECT_TRUE(engine::Log::Contains("'full\\x1b[2Jscreen' makes no sense"));
    for (const std::string& line : engine::Log::Recent())
        EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
    engine::Log::SetQuiet(false);
}

TEST(WindowMemory, TheRememberedWindowFitsTheDisplayAndTheCommandLineModeWins) {
    // Larger than the 1280 x 720 default both ways, so the first-run row gets the default uncut.
    const WindowSize laptop{1366, 740};
    struct Case {
        const char* what;
        RememberedWindow remembered;
        std::optional<bool> commandLine;
        std::optional<WindowSize> display;
        WindowPlacement want;
    };
    // Width and height are held between 320 x 180 and the display: 2560 x 1440 becomes 1366 x 740,
    // and 100 x 50 becomes 320 x 180. With no display known, the large size stays. An empty
    // command-line mode means none was given, which differs from false, a request for a window.
    const Case cases[] = {
        {"first run", {}, {}, laptop, {{1280, 720}, false}},
        {"first run, small display", {}, {}, WindowSize{1024, 600}, {{1024, 600}, false}},
        {"remembered", {WindowSize{1000, 700}, true}, {}, laptop, {{1000, 700}, true}},
        {"larger than the display",
         {WindowSize{2560, 1440}, false},
         {},
         laptop,
         {{1366, 740}, false}},
        {"display unknown", {WindowSize{2560, 1440}, false}, {}, {}, {{2560, 1440}, false}},
        {"below the minimum", {WindowSize{100, 50}, {}}, {}, laptop, {{320, 180}, false}},
        {"--windowed over fullscreen",
         {WindowSize{1000, 700}, true},
         false,
         laptop,
         {{1000, 700}, false}},
        {"--fullscreen over windowed",
         {WindowSize{1000, 700}, false},
         true,
         laptop,
         {{1000, 700}, true}},
        {"--fullscreen, nothing remembered", {}, true, laptop, {{1280, 720}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseWindow(c.remembered, c.commandLine, c.display), c.want);
    }
}

TEST(WindowMemory, APlacementRoundTripsThroughTheDataFolder) {
    TempFolder folder;
    EXPECT_FALSE(ReadRememberedWindow(folder.Path()).size);  // no store yet: a first run
    {
        // The block closes this store before the read below, so what comes back was kept in the
        // folder and not just in this object.
        auto prefs = engine::PreferenceStore::Open(folder.Path("preferences.db"));
        ASSERT_NE(prefs, nullptr);
        ASSERT_TRUE(prefs->SetString("SaveString", "kept"));
        RememberWindow(*prefs, {{1440, 810}, true});
    }
    const RememberedWindow r = ReadRememberedWindow(folder.Path());
    EXPECT_EQ(r.size, (WindowSize{1440, 810}));
    EXPECT_EQ(r.fullscreen, true);
    auto prefs = engine::PreferenceStore::Open(folder.Path("preferences.db"));
    EXPECT_EQ(prefs->GetString("SaveString"), "kept");  // the save is no part of it
    RememberWindow(*prefs, {{800, 600}, false});
    // Read while prefs is still open: the new mode must already be visible to a second reader, and
    // must have replaced the true stored before.
    EXPECT_EQ(ReadRememberedWindow(folder.Path()).fullscreen, false);
}

}  // namespace
}  // namespace app
