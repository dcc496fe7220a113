// NetGamesService: the games service on a shared server. Calls only queue; one worker thread
// speaks to the server through a GamesTransport; answers arrive in order on a later Pump().
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/services/device_secret.h"
#include "game/services/games_service.h"
#include "game/services/games_transport.h"

class NetGamesService : public GamesService {
  public:
    struct Config {
        std::string deviceFile;  // where the device's secret lives (mode 0600)
        bool offline = false;    // every call fails, nothing is sent
        // Headless: Pump first waits for the work queued before it, so the same run gets the
        // same answers on the same steps.
        bool waitInPump = false;
        std::string gameVersion;
    };
    static constexpr size_t MAX_OPEN_HANDLES = 32;

    NetGamesService(std::unique_ptr<GamesTransport> transport, Config config);
    // Waits for the request in flight (bounded by the transport's time-outs); drops the rest.
    ~NetGamesService() override;

    void StartGamesService() override;
    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(SignInCallback done) override;
    void OpenCloudSave(const std::string& name, OpenCallback done) override;
    void ReadCloudSave(const SavedGameHandle& handle, ReadCallback done) override;
    void WriteCloudSave(const SavedGameHandle& handle, const std::string& description,
                        double playedTimeSeconds, std::vector<uint8_t> bytes,
                        WriteCallback done) override;
    void ReportAchievementProgress(const std::string& id, double percent) override;
    void ReportLeaderboardScore(const std::string& id, int64_t score) override;
    void ShowAchievements() override;
    void ShowLeaderboard() override;
    std::vector<AchievementState> Achievements() const override { return achievements_; }
    // The rows of the last page read of that board.
    std::vector<LeaderboardEntry> Leaderboard(const std::string& id) const override;
    void ReadLeaderboardPage(const std::string& id, LeaderboardPageKind kind, int offset, int count,
                             PageCallback done) override;
    bool ComparesPlayedTime() const override { return true; }
    void Pump() override;

    // Linking a second device: a code from the server, or this device joining a code's player
    // (the device file then holds the new secret).
    bool CanLink() const override { return !config_.offline; }
    void RequestLinkCode(LinkCallback done) override;
    void LinkDevice(const std::string& code, LinkCallback done) override;
    // Blocks until every queued call has run, then delivers the answers (command-line modes).
    void Drain();

  private:
    // Runs on the worker; returns what the main thread does with the answer.
    using Job = std::function<std::function<void()>()>;
    struct OpenSave {
        std::string name;
        std::vector<uint8_t> data;  // as read at open
    };

    void Queue(Job job);
    void Deliver(bool wait);
    void WorkerLoop();
    // Worker only: the device's secret, registering the device on first use.
    bool EnsureDevice(std::string& why);
    TransportReply Call(const std::string& method, const std::string& path,
                        const std::string& body = "");
    std::string PlayerPath() const;
    SavedGameHandle IssueHandle(OpenSave open, std::string description, double playedTime);
    std::optional<OpenSave> TakeHandle(uint64_t id);
    void PostDataChanged();
    void RefreshAchievements();
    void PostShowScreen(ServiceScreen screen);

    std::unique_ptr<GamesTransport> transport_;
    Config config_;

    // Main thread.
    bool signedIn_ = false;
    bool pumping_ = false;
    std::map<uint64_t, OpenSave> openSaves_;
    std::map<std::string, double> reported_;  // the highest percent sent per achievement
    std::vector<AchievementState> achievements_;
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
    std::vector<std::function<void()>> delivering_;

    // Worker thread.
    std::optional<DeviceSecret> device_;

    // Shared, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<std::function<void()>> done_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
