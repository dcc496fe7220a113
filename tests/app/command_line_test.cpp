// The real binary from the outside, as a user or a careless script runs it: refusals that
// write nothing, one copy per data folder, a damaged store, signals and odd environments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>

#include <filesystem>
#include <regex>

#include "engine/storage/file_io.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/preference_store.h"
#include "game/progress/save_string.h"
#include "tests/app/run_binary.h"
#include "tests/ci_skip.h"
#include "tests/game/services/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using apptest::BinaryCall;
using apptest::Call;
using apptest::RunBinary;

// Starts the game binary as a separate process and judges it by its exit status, its output and
// the files it leaves in a temporary folder. Two helper classes fork companions: one process that
// keeps a data folder locked, and one X server to open a window on. The signal tests pass a
// callback that polls the store or the log until the game is far enough along, then sends the
// signal. Stores and logs are checked again after the run, when the game has let go of them.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A second process that holds the data folder's lock until it is killed.
class LockHolder {
  public:
    // Forks a child that takes the lock and reports one byte through the pipe. The constructor
    // returns only after that byte, or the end of the pipe, has arrived, so held() is settled as
    // soon as the object exists.
    explicit LockHolder(const std::string& folder) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Lives on the child's stack, which is never unwound: the child either sleeps or
            // leaves by _exit, so the lock lasts as long as the process.
            engine::FolderLock lock;
            const char ok = lock.Acquire(folder, nullptr) ? 1 : 0;
            if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
            // pause returns after a handled signal, hence the loop.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        // The parent has closed its own write end by now, so a child that died early gives end of
        // file here instead of a read that waits forever.
        held_ = ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { Kill(); }
    void Kill() {
        // Makes a second call harmless, as when the destructor follows an explicit Kill. It also
        // covers a failed fork: kill with -1 would signal every process the user may reach.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool held() const { return held_; }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// A save that --import-save accepts, so in the lock test a failed import can be put down to the
// lock and not to the text.
const std::string kSave =
    "638000000000000000%1234.5%40%30|5%4%3%2%1%0%0%0|1500%7|"
    "1%2%3%4%5%6%7%8%9|0%10.25%0%0%0%0%0|0%0%99.5%0%0%0";

// Each row is a command line and the word its message has to contain. All rows share one data
// folder that is never created beforehand, so its mere existence after a run shows that a refused
// command wrote something.
TEST(CommandLine, RefusalsExitTwoBeforeAnythingIsWritten) {
    TempFolder folder;
    const std::string data = folder.Path("data");
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--simulate", "--data-dir", "--offline"}, "'--offline'"},
        {{"--missions", "3", "--data-dir", data}, "--missions"},
        {{"--tables", "--missions", "3"}, "--missions"},
        {{"--screenshot", folder.Path("f.png"), "--scene", "Bogus", "--data-dir", data}, "Bogus"},
        {{"--simulate", "--seed", "1", "--seed", "2", "--data-dir", data}, "--seed"},
        {{"--import-save", folder.Path("f"), "--offline", "--data-dir", data}, "--offline"},
    };
    for (const auto& c : cases) {
        const apptest::BinaryRun run = RunBinary(Call(c.args, {}, folder.Path()));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(data)) << c.named;
        // Would appear if the first row's "--offline" were taken as the name of the data folder.
        EXPECT_FALSE(fs::exists(folder.Path("--offline"))) << c.named;
        EXPECT_FALSE(fs::exists(folder.Path("f.png"))) << c.named;
    }
}

// Import, simulation and play are each tried against the held folder, and each has to name both
// the folder and the holder's process. The same import then succeeds once the holder is dead,
// which shows that the lock alone stood in its way.
TEST(CommandLine, ASecondCopyOnOneDataFolderIsRefusedUntilTheFirstIsGone) {
    TempFolder folder;
    const std::string data = folder.Path("data");
    fs::create_directories(data);
    folder.Write("backup.save", kSave);
    LockHolder holder(data);
    // Without the lock the runs below would go ahead and fail for a misleading reason.
    ASSERT_TRUE(holder.held());
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--import-save", folder.Path("backup.save"), "--data-dir",
                                      data},
             std::vector<std::string>{"--simulate", "--offline", "--data-dir", data},
             std::vector<std::string>{"--offline", "--data-dir", data},
         }) {
        const apptest::BinaryRun run = RunBinary(Call(args, {{"DISPLAY", std::nullopt}}));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("'" + data + "' is in use"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("process " + std::to_string(holder.pid())), std::string::npos)
            << run.err;
    }
    EXPECT_FALSE(fs::exists(data + "/preferences.db")) << "the refused copies wrote nothing";
    // Export reads only, so it needs no lock (and finds no save here).
    EXPECT_EQ(RunBinary(Call({"--export-save", folder.Path("out"), "--data-dir", data})).status, 1);

    holder.Kill();  // the kernel drops a dead holder's lock
    const apptest::BinaryRun run =
        RunBinary(Call({"--import-save", folder.Path("backup.save"), "--data-dir", data}));
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(CommandLine, ADamagedStoreIsMovedAsideAndTheGamePlaysOn) {
    TempFolder folder;
    const std::string data = folder.Path("data");
    fs::create_directories(data);
    // Plain letters, so the file cannot be opened as a database; its content also identifies it
    // after the move.
    const std::string junk(3000, 'j');
    folder.Write("data/preferences.db", junk);
    const apptest::BinaryRun run =
        RunBinary(Call({"--simulate", "--offline", "--max-steps", "600", "--data-dir", data}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0) << run.err;
    // The suffix after "damaged-" is not fixed here, so the folder is searched by prefix. Exactly
    // one match with the old bytes means the file was kept whole and set aside once.
    int moved = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().filename().string().starts_with("preferences.db.damaged-")) {
            ++moved;
            EXPECT_TRUE(engine::ReadFile(entry.path().string(), nullptr) == junk);
        }
    }
    EXPECT_EQ(moved, 1);
    auto store = engine::PreferenceStore::Open(data + "/preferences.db");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->HasKey("SaveString")) << "the new store takes the saves";
}

TEST(CommandLine, SigtermQuitsTheSimulationThroughTheQuitSave) {
    TempFolder folder;
    const std::string data = folder.Path("data");
    // Far more missions than fit into the time allowed, so the run ends by the signal and not by
    // finishing.
    BinaryCall call = Call({"--simulate", "--offline", "--missions", "100000", "--data-dir", data});
    call.boundSeconds = 30;
    call.whileRunning = [&](pid_t pid) {
        // Once the hub has saved for the first time the simulation is under way.
        for (int i = 0; i < 3000; ++i) {
            // The store may not exist yet or may not open while the game is starting, so a failed
            // open just means another try. 3000 tries with 10 ms between them come to about 30
            // seconds.
            const auto s = engine::PreferenceStore::OpenChecked(data + "/preferences.db", true);
            if (s.store && s.store->HasKey("SaveString")) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid, SIGTERM);
    };
    const apptest::BinaryRun run = RunBinary(call);
    ASSERT_TRUE(run.finished) << "still running after SIGTERM";
    // The shell's convention for death by signal: SIGTERM is 15, so the status is 143. The process
    // exits by itself with this number after saving.
    EXPECT_EQ(run.status, 128 + SIGTERM);
    const std::string log = engine::ReadFile(data + "/firewall-defence.log", nullptr).value_or("");
    EXPECT_NE(log.find("Quitting on signal 15"), std::string::npos);
    auto store = engine::PreferenceStore::Open(data + "/preferences.db");
    ASSERT_NE(store, nullptr);
    // Parsing the text, not just finding the key, shows that the save was written whole.
    SaveRecord r;
    EXPECT_TRUE(ParseSaveString(store->GetString("SaveString"), r));
}

// With neither an X nor a Wayland display and no driver forced, play mode has to fall back to a
// short headless run and exit normally.
TEST(CommandLine, PlayWithoutADisplayRunsHeadlessAndEnds) {
    TempFolder folder;
    BinaryCall call =
        Call({"--offline", "--data-dir", folder.Path("data")}, {{"DISPLAY", std::nullopt},
                                                                {"WAYLAND_DISPLAY", std::nullopt},
                                                                {"SDL_VIDEODRIVER", std::nullopt}});
    // Well above the 3 seconds the headless run announces, which leaves room for starting up on a
    // slow machine.
    call.boundSeconds = 60;
    const apptest::BinaryRun run = RunBinary(call);
    ASSERT_TRUE(run.finished) << "play without a display ran on";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("no display: running the game headless for 3 seconds"),
              std::string::npos)
        << run.out << run.err;
}

// An X server of the test's own, on a display it picks.
class XServer {
  public:
    // Every way to fail, from a missing binary to a server that does not start, leaves display_
    // empty, and the caller skips its test on that.
    XServer() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        // The child moves the pipe's write end to descriptor 3, the number given to -displayfd.
        // Xvfb picks a free display itself and writes its number there, so tests running side by
        // side do not fight over one.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(fds[1], 3);
            // Keeps the server's own messages out of the test output.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x360x24",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[16] = {};
        // Waits until the server has reported its display, which it does once it is ready for
        // clients. If the exec failed, the child's exit closes the pipe and read returns 0.
        const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
        ::close(fds[0]);
        // Drops the newline after the number: "99\n" has n = 3, so two characters are kept and the
        // display is ":99".
        if (n > 0) display_ = ":" + std::string(buf, size_t(n - (buf[n - 1] == '\n')));
    }
    ~XServer() {
        // Nothing was started, or the fork failed. Otherwise SIGTERM, unlike SIGKILL, lets the
        // server remove its lock file and socket.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(CommandLine, SigintQuitsAWindowThroughTheQuitSave) {
    TempFolder folder;
    const std::string data = folder.Path("data");
    const std::string log = data + "/firewall-defence.log";
    // The system's D-Bus library, which SDL's X11 backend loads, keeps a buffer to the end.
    folder.Write("lsan.supp", "leak:libdbus-1.so\n");
    bool windowed = false;
    apptest::BinaryRun run;
    // A loaded machine can be slow to hand a fresh X server's first client a connection: a try
    // whose window never opened (the game then runs headless) is made again on a new server.
    for (int attempt = 0; attempt < 3 && !windowed; ++attempt) {
        XServer x;
        if (x.display().empty()) FD_SKIP_OR_FAIL_UNDER_CI() << "no Xvfb to open a window on";
        fs::remove_all(data);
        {
            // The last run's window size, smaller than the display: it opens so, and the quit
            // keeps it with the mode.
            fs::create_directories(data);
            auto store = engine::PreferenceStore::Open(data + "/preferences.db");
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->SetString("WindowSize", "500x300"));
        }
        BinaryCall call = Call({"--offline", "--data-dir", data},
                               {{"DISPLAY", x.display()},
                                {"SDL_VIDEODRIVER", "x11"},
                                {"LSAN_OPTIONS", "suppressions=" + folder.Path("lsan.supp")}});
        call.boundSeconds = 60;
        call.whileRunning = [&](pid_t pid) {
            // Up once the title screen has loaded the (new) local save.
            for (int i = 0; i < 1500 && !windowed; ++i) {
                const std::string text = engine::ReadFile(log, nullptr).value_or("");
                windowed = text.find("window: x11") != std::string::npos &&
                           text.find("sign-in failed") != std::string::npos;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ::kill(pid, SIGINT);
        };
        run = RunBinary(call);
    }
    if (!windowed) FD_SKIP_OR_FAIL_UNDER_CI() << "no window could be opened: " << run.err;
    ASSERT_TRUE(run.finished) << "still running after SIGINT";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(engine::ReadFile(log, nullptr).value_or("").find("Quitting on signal 2"),
              std::string::npos);
    auto store = engine::PreferenceStore::Open(data + "/preferences.db");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->HasKey("SaveString")) << "the quit save was written";
    EXPECT_EQ(store->GetString("WindowSize"), "500x300");
    EXPECT_EQ(store->GetString("WindowMode"), "windowed");
}

TEST(CommandLine, OddEnvironmentsAreSaidOnStderr) {
    TempFolder folder;
    // No HOME and no XDG_DATA_HOME: the data goes to the working folder, and it says so.
    const apptest::BinaryRun fallback =
        RunBinary(Call({"--export-save", folder.Path("out")},
                       {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}}, folder.Path()));
    EXPECT_NE(fallback.err.find("HOME and XDG_DATA_HOME are not set; the data folder is "
                                "./firewall-defence-data"),
              std::string::npos)
        << fallback.err;

    // A log that cannot be written: said once.
    const std::string data = folder.Path("data");
    // A folder in the log's place cannot be opened for writing, even by root, whom file
    // permissions would not stop.
    fs::create_directories(data + "/firewall-defence.log");
    const apptest::BinaryRun run =
        RunBinary(Call({"--simulate", "--offline", "--max-steps", "200", "--data-dir", data}));
    EXPECT_EQ(run.status, 0) << run.err;
    // The run logs more than once, so a count of one shows that the complaint is not repeated for
    // each line.
    EXPECT_EQ(Count(run.err, "cannot write the log file"), 1) << run.err;
}

}  // namespace

// A holder that has taken the lock but not yet written its pid (a copy starting at this very
// moment, the last holder's pid still in the file or none): the refusal waits for it and names it.
TEST(CommandLine, ARefusalNamesAHolderThatHasNotWrittenItsPidYet) {
    TempFolder folder;
    const std::string data = folder.Path("data");
    fs::create_directories(data);
    const std::string lockPath = data + "/" + engine::FolderLock::FILE_NAME;
    for (const char* before : {"", "999999999\n"}) {
        SCOPED_TRACE(before);
        folder.Write("data/" + std::string(engine::FolderLock::FILE_NAME), before);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(2);
            if (::write(ready[1], "1", 1) != 1) ::_exit(2);
            ::usleep(300 * 1000);  // the refusal reads the file meanwhile
            const std::string text = std::to_string(::getpid()) + "\n";
            if (::pwrite(fd, text.data(), text.size(), 0) < 0 ||
                ::ftruncate(fd, off_t(text.size())) != 0)
                ::_exit(2);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        ASSERT_EQ(::read(ready[0], &ok, 1), 1);
        ::close(ready[0]);
        const apptest::BinaryRun run =
            RunBinary(Call({"--simulate", "--offline", "--data-dir", data}));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("process " + std::to_string(pid)), std::string::npos) << run.err;
    }
}

TEST(CommandLine, ALockFileThatIsASymbolicLinkIsNamedSo) {
    TempFolder folder;
    const std::string data = folder.Path("data");
    fs::create_directories(data);
    fs::create_symlink(folder.Path("elsewhere"), data + "/" + engine::FolderLock::FILE_NAME);
    const apptest::BinaryRun run = RunBinary(Call({"--simulate", "--offline", "--data-dir", data}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is a symbolic link"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Too many levels"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder.Path("elsewhere"))) << "the link was not followed";
}

// Temp files of a copy killed while it wrote a backup or a replay go at the next start; no
// other file does.
TEST(CommandLine, TempFilesOfAKilledCopyAreRemovedAtTheNextStart) {
    TempFolder folder;
    const std::string data = folder.Path("data");
    fs::create_directories(data + "/backups");
    fs::create_directories(data + "/replays");
    const char* orphans[] = {"backups/20240101-000000-reset.txt.tmp-4242-0",
                             "replays/20240101-000000-000-0001.replay.tmp-4242-3"};
    const char* kept[] = {"backups/notes.txt", "backups/plan.tmp-x-1", "backups/a.tmp-12",
                          "replays/mine.tmp", "backups/20240101-000000-reset.txt"};
    for (const char* name : orphans) folder.Write("data/" + std::string(name), "half");
    for (const char* name : kept) folder.Write("data/" + std::string(name), "mine");
    const apptest::BinaryRun run = RunBinary(Call(
        {"--simulate", "--offline", "--missions", "1", "--start-wave", "50", "--data-dir", data}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* name : orphans) EXPECT_FALSE(fs::exists(data + "/" + name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(data + "/" + name)) << name;
}

// "-" is standard output; a store path that is a folder or a link is named as such.
TEST(CommandLine, ExportToDashAndStoresThatAreNoFile) {
    TempFolder folder;
    const std::string data = folder.Path("data");
    fs::create_directories(data);
    {
        auto store = engine::PreferenceStore::Open(data + "/preferences.db");
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("SaveString", kSave));
    }
    const apptest::BinaryRun out =
        RunBinary(Call({"--export-save", "-", "--data-dir", data}, {}, folder.Path()));
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, kSave);
    EXPECT_FALSE(fs::exists(folder.Path("-")));

    const std::string other = folder.Path("other");
    fs::create_directories(other + "/preferences.db");
    const std::string linked = folder.Path("linked");
    fs::create_directories(linked);
    fs::create_symlink(folder.Path("nowhere.db"), linked + "/preferences.db");
    for (const auto& [dir, said] :
         {std::pair{other, "is a folder"}, {linked, "is a symbolic link"}}) {
        const apptest::BinaryRun run =
            RunBinary(Call({"--export-save", folder.Path("f"), "--data-dir", dir}));
        EXPECT_EQ(run.status, 1) << dir;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("does not exist"), std::string::npos) << run.err;
    }
}
