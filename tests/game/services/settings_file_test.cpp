// The settings file is outside input: only a regular file of a sane size is read, and a value
// with control bytes or of more than 1 KiB is refused and never logged raw.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "game/services/settings.h"
#include "tests/game/services/temp_folder.h"

namespace {

// Loads settings.ini from a temporary folder and compares the result with a default-made Settings.
// A file that is refused leaves the defaults in place, while a bad value costs just its own
// setting. The log is silenced and cleared before each test, so the messages found belong to that
// load.
class SettingsFile : public ::testing::Test {
  protected:
    TempFolder folder;
    const Settings defaults;
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearRecent();
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
};

TEST_F(SettingsFile, OnlyARegularFileOfASaneSizeIsRead) {
    const std::string ini = folder.Path("settings.ini");
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. They return
        // void, which ASSERT_EQ needs.
        void (*make)(const std::string& path);
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"larger than 64 KiB",
         [](const std::string& p) {
             // A valid setting comes first, so reading even the start of the file would show as
             // "big". The 70000 characters take it past 65536 bytes.
             std::ofstream(p) << "adGameId = big\n" << std::string(70000, '#') << "\n";
         }},
    };
    for (const Case& c : cases) {
        // The cases share one path. For the link this removes the link itself, not its target.
        std::filesystem::remove(ini);
        c.make(ini);
        const Settings s = Settings::Load(folder.Path());  // returns: a FIFO would block here
        EXPECT_EQ(s.adGameId, defaults.adGameId) << c.name;
        EXPECT_TRUE(engine::Log::Contains("using the default settings")) << c.name;
    }
}

TEST_F(SettingsFile, ControlBytesAndLongValuesAreRefusedAndNeverLoggedRaw) {
    // One character over the limit; the achievement value below has exactly 1024 and must load,
    // although two refused lines come before it.
    const std::string longValue(1025, 'a');
    folder.Write("settings.ini",
                 "adGameId = game\x1b[2Jid\n"
                 "leaderboardHighestWave = " +
                     longValue +
                     "\n"
                     "achievementLoot100 = " +
                     std::string(1024, 'b') + "\n");
    const Settings s = Settings::Load(folder.Path());
    EXPECT_EQ(s.adGameId, defaults.adGameId);
    EXPECT_EQ(s.leaderboardHighestWave, defaults.leaderboardHighestWave);
    EXPECT_EQ(s.achievementLoot100, std::string(1024, 'b')) << "1 KiB is still fine";
    EXPECT_TRUE(engine::Log::Contains("game\\x1b[2Jid"));
    EXPECT_TRUE(engine::Log::Contains("longer than 1024"));
    for (const std::string& line : engine::Log::Recent()) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find(longValue), std::string::npos);
    }
}

}  // namespace
