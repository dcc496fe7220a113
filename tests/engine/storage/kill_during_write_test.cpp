// A writer killed at a random moment leaves every value whole: old or new, never torn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/random.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/save_file.h"
#include "tests/engine/storage/temp_dir.h"

namespace {

constexpr int kRounds = 15;
constexpr int kKeys = 4;

std::string Key(int k) {
    return "slot" + std::to_string(k);
}

// "N:<i>:" repeated to at least 4 KB: any cut or mix of two writes is visible.
std::string Encode(int i) {
    const std::string unit = "N:" + std::to_string(i) + ":";
    std::string value;
    while (value.size() < 4096) value += unit;
    return value;
}

// The iteration a value encodes, or -1 if it is not exactly Encode(i) for some i.
int Decode(const std::string& value) {
    if (value.size() < 3 || value.compare(0, 2, "N:") != 0) return -1;
    const std::size_t colon = value.find(':', 2);
    if (colon == std::string::npos) return -1;
    int i = -1;
    try {
        i = std::stoi(value.substr(2, colon - 2));
    } catch (...) {
        return -1;
    }
    return i >= 0 && value == Encode(i) ? i : -1;
}

// Kills the child on every way out of a round, so no writer outlives its test.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Forks a child that runs `write(i)` for i = 0, 1, ... and signals after the first round; the
// parent waits for that signal, sleeps a few seeded-random ms, SIGKILLs the child and runs
// `check()`, kRounds times over.
void KillWhileWriting(const std::function<void(int)>& write, const std::function<void()>& check,
                      uint64_t seed) {
    engine::Random random(seed);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        Child child;
        child.pid = ::fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            ::close(ready[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test run
            for (int i = 0; i < 1000000; ++i) {
                write(i);
                if (i == 0) {
                    const char byte = 1;
                    if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ASSERT_TRUE(started) << "the writer died before its first round";
        std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 6000)));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        child.pid = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own, status " << status;
        check();
    }
}

// Keys are written in order each iteration, so they hold i+1 for a prefix and i for the rest.
void ExpectOneIterationInOrder(const int (&seen)[kKeys]) {
    for (int k = 0; k < kKeys; ++k) ASSERT_GE(seen[k], 0) << Key(k) << " is torn or missing";
    for (int k = 1; k < kKeys; ++k) {
        EXPECT_TRUE(seen[k] == seen[0] || seen[k] == seen[0] - 1)
            << Key(k) << "=" << seen[k] << " after " << Key(0) << "=" << seen[0];
        EXPECT_LE(seen[k], seen[k - 1]);
    }
}

}  // namespace

TEST(PreferenceStore, KillDuringWritesNeverLeavesATornValue) {
    enginetest::TempDir dir;
    const std::string path = dir.File("prefs.db");
    KillWhileWriting(
        [&](int i) {
            // Set in the child only: each round's child starts from the parent's null.
            static std::unique_ptr<engine::PreferenceStore> store;
            static int base = 0;
            if (i == 0) {
                store = engine::PreferenceStore::Open(path);
                if (!store) ::_exit(4);
                // Continue from where the last writer was killed, so the order check holds.
                base = std::max(Decode(store->GetString(Key(0))), -1) + 1;
            }
            const std::string value = Encode(base + i);
            for (int k = 0; k < kKeys; ++k)
                if (!store->SetString(Key(k), value)) ::_exit(5);
        },
        [&] {
            std::string error;
            auto store = engine::PreferenceStore::Open(path, &error);
            ASSERT_NE(store, nullptr) << error;
            int seen[kKeys];
            for (int k = 0; k < kKeys; ++k) seen[k] = Decode(store->GetString(Key(k)));
            ExpectOneIterationInOrder(seen);
            // The killed writer's lock is gone: this copy can write at once.
            EXPECT_TRUE(store->SetString("after", "x"));
        },
        20240601);
}

TEST(SaveFile, KillDuringSavesNeverLeavesATornFile) {
    enginetest::TempDir dir;
    const std::string path = dir.File("save.txt");
    constexpr int kFillers = 60;  // enough lines to make the file a few KB
    auto filler = [](int f) { return "filler_key_with_a_long_name_" + std::to_string(f); };
    KillWhileWriting(
        [&](int i) {
            static engine::SaveFile save(path);
            static int base = 0;
            if (i == 0) {
                if (!save.KeyExists(filler(kFillers - 1))) {
                    for (int f = 0; f < kFillers; ++f)
                        if (!save.Save(filler(f), 1000000 + f)) ::_exit(4);
                }
                base = save.Load(Key(0), -1) + 1;
            }
            for (int k = 0; k < kKeys; ++k)
                if (!save.Save(Key(k), base + i)) ::_exit(5);
        },
        [&] {
            engine::SaveFile save(path);
            for (int f = 0; f < kFillers; ++f)
                ASSERT_EQ(save.Load(filler(f), -1), 1000000 + f) << filler(f);
            int seen[kKeys];
            for (int k = 0; k < kKeys; ++k) seen[k] = save.Load(Key(k), -1);
            ExpectOneIterationInOrder(seen);
        },
        20240602);
}
