// A game killed at random moments while it saves: the stored "SaveString" is always a whole
// valid save that the game loads, never behind the last save that completed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/random.h"
#include "engine/storage/preference_store.h"
#include "game/progress/save_string.h"
#include "tests/game/game_fixture.h"
#include "tests/game/services/temp_folder.h"

namespace {

// Enough rounds that kills land all over the write path, yet quick: a few seconds in all.
constexpr int kRounds = 200;

// The child: boots, loads the stored save, then raises every counter by one and saves, over
// and over, until it is killed, reporting each save that completed. Every counter of one
// save holds the same number, so a save made of two writes would show.
[[noreturn]] void SaveForever(engine::World& world, TheTower& tower, const std::string& path,
                              int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);                // never outlive a crashed test run
    auto store = engine::PreferenceStore::Open(path);  // a connection of its own
    if (!store) ::_exit(3);
    world.SetService<engine::PreferenceStore>(store.get());
    tower.LoadLocal();
    for (int i = 0; i < 1000000; ++i) {
        const int32_t n = tower.Currencies[0] + 1;
        tower.Currencies[0] = tower.Currencies[1] = n;
        for (int32_t& loot : tower.Loots) loot = n;
        tower.SaveLocal();
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(4);
    }
    ::_exit(0);
}

using SaveCrash = gametest::GameFixture;

}  // namespace

TEST_F(SaveCrash, KilledWhileSavingNeverLosesACompletedSave) {
    Boot();
    TempFolder folder;
    const std::string path = folder.Path("preferences.db");
    engine::Random random(29);
    int32_t stored = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(report[0]);
            SaveForever(world(), tower(), path, report[1]);
        }
        ::close(report[1]);
        int32_t completed = 0;
        const bool started = ::read(report[0], &completed, sizeof completed) == sizeof completed;
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 8000)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Every save the child reported as done before it died.
        for (int32_t n = 0; ::read(report[0], &n, sizeof n) == sizeof n;) completed = n;
        ::close(report[0]);
        ASSERT_TRUE(started) << "the child did not save";
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto store = engine::PreferenceStore::Open(path);
        ASSERT_NE(store, nullptr);
        const std::string text = store->GetString("SaveString");
        SaveRecord r;
        std::string why;
        ASSERT_TRUE(ParseSaveString(text, r, &why)) << why << ": " << text;
        const int32_t n = r.currencies[0];
        EXPECT_GE(n, completed) << "a completed save was lost";
        EXPECT_LE(n, completed + 1) << "only the save being written may be newer";
        EXPECT_GT(n, stored) << "the run went back behind an earlier round";
        EXPECT_EQ(r.currencies[1], n);
        for (int32_t loot : r.loots) EXPECT_EQ(loot, n);
        // The game itself loads what was stored.
        ASSERT_TRUE(tower().LoadFromString(text));
        EXPECT_EQ(tower().Currencies[0], n);
        stored = n;
    }
}
