// libFuzzer target of the networked games service's reading of the server's replies. A fake
// transport answers every request with the input's next reply (status and body); the input's
// first line picks the calls the game makes after signing in. No reply may crash the service
// or throw on its worker, the log shows the server's text escaped, and a secret the service
// signs in on reads back from the device file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_log.h"
#include "game/services/net_games_service.h"

namespace {

// Five bytes: the "===" must fill a line of its own, and both of its line ends belong to the
// separator, so neither ends up in a body. Replies() skips it by that length.
constexpr std::string_view kSeparator = "\n===\n";
constexpr const char* kServer = "https://games.fuzz";

[[noreturn]] void Fail(const char* what, const std::string& text) {
    // The input may hold any bytes, so it is printed escaped, with 4096 as the limit passed.
    std::fprintf(stderr, "net_games_fuzz: %s\ninput:\n%s\n", what,
                 engine::Log::Printable(text, 4096).c_str());
    std::abort();
}

// Replies in the input: blocks split by a "===" line, each a status line and the body.
class FuzzTransport : public GamesTransport {
  public:
    explicit FuzzTransport(std::vector<TransportReply> replies) : replies_(std::move(replies)) {}
    TransportReply Send(const std::string&, const std::string&, const std::string&,
                        const std::string&) override {
        // The service may send from its worker thread, so the lock keeps the read of next_ and its
        // increment together and no reply is handed out twice.
        std::lock_guard lock(mutex_);
        // Once the replies run out, every further request fails with status 0 and no body, as if
        // the server were gone. An input with no replies at all thus tests a sign-in that never
        // reaches the server.
        if (next_ >= replies_.size()) return TransportReply{0, "", "connection refused"};
        return replies_[next_++];
    }
    // The device secret is written and read back under this same name.
    std::string ServerName() const override { return kServer; }

  private:
    std::mutex mutex_;
    std::vector<TransportReply> replies_;
    size_t next_ = 0;
};

std::vector<TransportReply> Replies(std::string_view rest) {
    std::vector<TransportReply> replies;
    // At most 32 replies are taken and the rest of the input is ignored. A separator at the very
    // end adds no empty reply, because nothing is left after it.
    while (!rest.empty() && replies.size() < 32) {
        const size_t end = rest.find(kSeparator);
        std::string_view block = rest.substr(0, end);
        // The 5 is the length of kSeparator and has to change with it.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 5);
        const size_t eol = block.find('\n');
        TransportReply r;
        const std::string_view status = block.substr(0, eol);
        // Only the first three characters count and non-digits are skipped, so "200 OK" gives 200,
        // "2x4" gives 24 and "abc" gives 0. The status therefore stays within 0..999.
        for (const char c : status.substr(0, 3))
            if (c >= '0' && c <= '9') r.status = r.status * 10 + (c - '0');
        // Status 0 stands for a request that got no answer. The body is still filled in below, so
        // the service can also meet a failure that carries text.
        if (r.status == 0) r.error = "timed out";
        if (eol != std::string_view::npos) r.body = std::string(block.substr(eol + 1));
        replies.push_back(std::move(r));
    }
    return replies;
}

// Constructed before main, thus before the atexit call in DeviceFile(), so it is still alive when
// the exit handler reads it.
std::string folder;  // removed at exit with the device file in it

const std::string& DeviceFile() {
    // Runs once per process: every input reuses the same path, and mkdtemp gives each process a
    // folder of its own, so fuzzers running side by side do not share a device file.
    static const std::string path = [] {
        char dir[] = "/tmp/net_games_fuzz.XXXXXX";
        const bool shm = access("/dev/shm", W_OK) == 0;
        char shmDir[] = "/dev/shm/net_games_fuzz.XXXXXX";
        // mkdtemp writes the final name into the array it is given, so the templates are local
        // arrays, and the result is copied into folder before they go out of scope.
        const char* made = shm ? mkdtemp(shmDir) : mkdtemp(dir);
        if (!made) std::abort();
        folder = made;
        // rmdir removes only an empty folder, so the files go first; unlinking one that does not
        // exist does no harm. Fail() aborts, which skips exit handlers, so the folder then stays
        // behind.
        std::atexit([] {
            ::unlink((folder + "/device").c_str());
            ::unlink((folder + "/device.new").c_str());
            ::rmdir(folder.c_str());
        });
        return folder + "/device";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t eol = text.find('\n');
    // At most 8 calls. With no line end, eol is npos, the first 8 bytes are the calls and there
    // are no replies. For "or\n200\nhi" the calls are "o" and "r", and the one reply is status 200
    // with body "hi".
    const std::string ops = text.substr(0, std::min<size_t>(eol, 8));
    const std::string_view rest =
        eol == std::string::npos ? std::string_view() : std::string_view(text).substr(eol + 1);

    // Most inputs start from a device already registered; 'n' first registers a new one.
    ::unlink(DeviceFile().c_str());
    // The file of the previous input has just been removed, so each run starts from what its own
    // first letter picks. An empty first line also starts registered.
    if (ops.empty() || ops[0] != 'n') {
        std::string error;
        if (!WriteDeviceSecret(DeviceFile(), {kServer, 7, std::string(64, 'a')}, &error))
            Fail("cannot write the device file", error);
    }

    NetGamesService::Config config;
    config.deviceFile = DeviceFile();
    config.waitInPump = true;
    config.gameVersion = "fuzz";
    NetGamesService service(std::make_unique<FuzzTransport>(Replies(rest)), config);
    bool signedIn = false;
    service.SignIn([&](bool ok) { signedIn = ok; });
    service.Drain();
    // A failed sign-in is a valid outcome and proves nothing about the file. The check counts on
    // the callback having run by the time Drain returns.
    if (signedIn && !ReadDeviceSecret(DeviceFile(), kServer))
        Fail("signed in on a secret the device file does not give back", text);

    // Stays a default handle until an 'o' succeeds, so an 'r' or 'w' before that tries the service
    // with a save that was never opened. A successful 'w' replaces it with the handle it returns.
    SavedGameHandle opened;
    // The calls draw on the same queue of replies as the sign-in, which takes its share first.
    for (const char op : ops) {
        switch (op) {
            case 'o':
                service.OpenCloudSave("slot", [&](SavedGameStatus s, SavedGameHandle h) {
                    if (s == SavedGameStatus::Success) opened = std::move(h);
                });
                break;
            case 'r':
                service.ReadCloudSave(opened, [](SavedGameStatus, std::vector<uint8_t>) {});
                break;
            case 'w':
                service.WriteCloudSave(opened, "wave 3", 12.5, {'1', '%', '0'},
                                       [&](SavedGameStatus s, SavedGameHandle h) {
                                           if (s == SavedGameStatus::Success) opened = h;
                                       });
                break;
            case 'a':
                service.ReportAchievementProgress("achievement_loot_100", 50);
                break;
            case 'A':
                service.ReportAchievementProgress("achievement_loot_100", 100);
                break;
            case 's':
                service.ShowAchievements();
                break;
            case 'b':
                service.ReportLeaderboardScore("leaderboard_highest_wave", 42);
                break;
            case 'l':
            case 'L':
                service.ReadLeaderboardPage(
                    "leaderboard_highest_wave",
                    op == 'l' ? LeaderboardPageKind::Top : LeaderboardPageKind::AroundPlayer, 0, 10,
                    [](bool, LeaderboardPage) {});
                break;
            case 'c':
                service.RequestLinkCode([](bool, std::string) {});
                break;
            case 'k':
                // Linking may change the secret, so success demands again that the file can be
                // read for this server; a refusal demands nothing.
                service.LinkDevice("ABCD-EFGH", [&](bool ok, std::string) {
                    if (ok && !ReadDeviceSecret(DeviceFile(), kServer))
                        Fail("linked on a secret the device file does not give back", text);
                });
                break;
            // Unknown letters do nothing, including the leading 'n', so any bytes make a usable
            // input.
            default:
                break;
        }
        // Draining after each letter lets the next one use its result, as the 'r' in "or" uses the
        // handle from 'o'.
        service.Drain();
    }
    (void)service.Achievements();
    (void)service.Leaderboard("leaderboard_highest_wave");
    // Comes last so that it covers the lines of every call above.
    fuzz::CheckLog("net_games_fuzz");
    return 0;
}
