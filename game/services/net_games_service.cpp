// The networked games service: a queue of calls, one worker that speaks to the server, answers
// delivered in order on the main thread. Nothing is retried by itself.
#include "game/services/net_games_service.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace {

using Json = nlohmann::json;

// Shared with nothing else, but unique in the process like the local service's.
std::atomic<uint64_t> nextHandle{1u << 30};

// A body that does not parse, or whose top level is not an object (an HTML error page, "[]"),
// becomes an empty object instead of an exception, so callers can look up keys at once and simply
// find them absent.
Json Parse(const TransportReply& r) {
    Json j = Json::parse(r.body, nullptr, false);
    return j.is_object() ? j : Json::object();
}

// A field of the server's reply, or `fallback` when it is missing or not of the type read: a
// reply of another shape must not stop the worker, nor hand the game a number it cannot hold.
std::string TextOf(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
double NumberOf(const Json& j, const char* key, double fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}
// The library stores a parsed non-negative integer as unsigned and a negative one as signed, so
// each is range-checked in its own type before the cast. With Int = int, 3000000000 exceeds
// 2147483647 and gives the fallback; so does 2.0, which is stored as a floating-point number; -5
// takes the signed path and passes.
template <class Int>
Int IntegerOf(const Json& j, const char* key, Int fallback) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return fallback;
    if (it->is_number_unsigned())
        return it->get<uint64_t>() <= uint64_t(std::numeric_limits<Int>::max()) ? it->get<Int>()
                                                                                : fallback;
    const int64_t v = it->get<int64_t>();
    return v >= int64_t(std::numeric_limits<Int>::min()) &&
                   v <= int64_t(std::numeric_limits<Int>::max())
               ? Int(v)
               : fallback;
}
bool FlagOf(const Json& j, const char* key, bool fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// What a refused or failed request means to the game.
SavedGameStatus StatusOf(const TransportReply& r) {
    // No HTTP answer (0), too many requests (429) and service unavailable (503) share the time-out
    // status. The order matters: 401, 403 and 429 have to be caught before the general 4xx test,
    // which would turn them into bad input. A 409 ends as bad input, a 500 as an internal error.
    if (r.status == 0 || r.status == 429 || r.status == 503) return SavedGameStatus::TimeoutError;
    if (r.status == 401 || r.status == 403) return SavedGameStatus::AuthenticationError;
    if (r.status >= 400 && r.status < 500) return SavedGameStatus::BadInputError;
    return SavedGameStatus::InternalError;
}

// A log line for a failed request: the route and the server's reason, never the body sent.
std::string Why(const TransportReply& r) {
    // Status 0 has no reply to read, so the transport's own error text stands in. Otherwise the
    // server's message is added if it is a string, through Printable since it is remote text:
    // "HTTP 409: full" with one, plain "HTTP 409" without.
    if (r.status == 0) return r.error.empty() ? "the server cannot be reached" : r.error;
    const Json j = Parse(r);
    return "HTTP " + std::to_string(r.status) +
           (j.contains("message") && j["message"].is_string()
                ? ": " + engine::Log::Printable(j["message"].get<std::string>())
                : std::string());
}

void LogFailure(const std::string& what, const TransportReply& r) {
    engine::Log::Warning("Games service: " + what + " failed, " + Why(r));
}

// Save and board names go into a path: only the characters the server's routes accept.
bool PathSafe(const std::string& name, size_t maxSize) {
    if (name.empty() || name.size() > maxSize) return false;
    // The loop variable is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes. Slashes, '?', '%' and blanks all fail, so callers
    // join the name to a route without escaping it.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

NetGamesService::NetGamesService(std::unique_ptr<GamesTransport> transport, Config config)
    : transport_(std::move(transport)), config_(std::move(config)) {
    // Started in the body, not the initializer list, so that every member, the mutex and
    // conditions included, exists before WorkerLoop touches it.
    worker_ = std::thread([this] { WorkerLoop(); });
}

NetGamesService::~NetGamesService() {
    {
        // stopping_ changes under the mutex so that the worker cannot test it, miss the change and
        // then sleep through the notify. Queued jobs go without their callbacks being called; a
        // running job finishes, but its answer stays undelivered in done_.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void NetGamesService::StartGamesService() {
    SetInstance(this);
    engine::Log::Info("Games service started on " + transport_->ServerName() +
                      (config_.offline ? " (offline)" : ""));
}

// Takes mutex_, so the caller must not hold it. Deliver runs the answers with the lock released,
// which is what lets an answer queue more work, as the one of SignIn does.
void NetGamesService::Queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void NetGamesService::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        // The predicate covers spurious wake-ups as well as jobs queued while the worker was busy,
        // whose notify found nobody waiting.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Raised under the same lock that pops the job; otherwise Deliver could find the queue
        // empty and take the last job for finished while it still runs.
        busy_ = true;
        lock.unlock();
        // Runs unlocked so that the main thread can go on queueing during a slow request. A job
        // must not let an exception out, since one that leaves the thread function ends the
        // process. An empty function as result means there is nothing to deliver.
        std::function<void()> answer = job();
        lock.lock();
        // Idle() also runs unlocked, but busy_ stays up, so a waiting Deliver does not return
        // before it is over. The answer of the job just run is held back until then too.
        if (jobs_.empty()) {
            lock.unlock();
            transport_->Idle();
            lock.lock();
        }
        busy_ = false;
        if (answer) done_.push_back(std::move(answer));
        // Tested again because work may have been queued during Idle(). Waiters are woken once the
        // answer is in done_ and busy_ is down, so they find everything that was due.
        if (jobs_.empty()) idle_.notify_all();
    }
}

void NetGamesService::Pump() {
    Deliver(config_.waitInPump);
}

void NetGamesService::Drain() {
    Deliver(true);
}

void NetGamesService::Deliver(bool wait) {
    // Without this guard, a callback calling Pump or Drain would swap and clear delivering_ while
    // the loop below is still walking it.
    if (pumping_) return;  // a callback that pumps again waits its turn
    {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: the last job leaves jobs_ before it runs, so busy_ must be
        // down as well.
        if (wait) idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
        if (done_.empty()) return;
        // The swap takes one batch. Answers to work that callbacks queue land in done_ and wait
        // for the next call, even when waiting is on: after SignIn, one Drain delivers the
        // sign-in, a second one the achievements.
        delivering_.swap(done_);
    }
    pumping_ = true;
    for (auto& answer : delivering_) answer();
    delivering_.clear();
    pumping_ = false;
}

TransportReply NetGamesService::Call(const std::string& method, const std::string& path,
                                     const std::string& body) {
    // device_ belongs to the worker, so Call and PlayerPath are for use inside jobs only. Without
    // a device the token is empty and PlayerPath names player 0.
    return transport_->Send(method, path, body, device_ ? device_->token : std::string());
}

std::string NetGamesService::PlayerPath() const {
    return "/v1/players/" + std::to_string(device_ ? device_->player : 0);
}

// Tries the secret in memory, then the device file, then a new registration. On failure `why`
// holds the reason and device_ stays empty, so a later call goes through the steps again.
bool NetGamesService::EnsureDevice(std::string& why) {
    if (config_.offline) {
        why = "offline";
        return false;
    }
    if (device_) return true;
    device_ = ReadDeviceSecret(config_.deviceFile, transport_->ServerName());
    if (device_) return true;
    // First use on this server: a new player with this device.
    const TransportReply r = transport_->Send("POST", "/v1/devices", "{}", "");
    const Json j = Parse(r);
    // Types are checked before get<>, which throws on a mismatch.
    if (r.status != 201 || !j.contains("token") || !j["token"].is_string() ||
        !j.contains("player") || !j["player"].is_number_integer()) {
        why = "registering this device failed, " + Why(r);
        return false;
    }
    DeviceSecret secret{transport_->ServerName(), j["player"].get<int64_t>(),
                        j["token"].get<std::string>()};
    // A secret the file cannot give back would make every run a new player.
    if (!IsKeepableSecret(secret)) {
        why = "registering this device failed, the server's reply holds no usable token";
        return false;
    }
    std::string error;
    if (!WriteDeviceSecret(config_.deviceFile, secret, &error)) {
        // Without the file the next run would be a new player: do not sign in on a secret
        // that cannot be kept.
        why = "cannot keep the device's secret in " + config_.deviceFile + ": " + error;
        return false;
    }
    engine::Log::Info("Games service: this device is registered as player " +
                      std::to_string(secret.player));
    device_ = std::move(secret);
    return true;
}

void NetGamesService::SignIn(SignInCallback done) {
    Queue([this, done = std::move(done)]() -> std::function<void()> {
        std::string why;
        // A secret read from the file only shows that the device was registered once; GET /v1/me
        // asks whether the server still accepts it. A 401 leaves the secret in place and does not
        // register a new player.
        bool success = EnsureDevice(why);
        if (success) {
            const TransportReply r = Call("GET", "/v1/me");
            success = r.status == 200;
            if (!success) {
                why = r.status == 401 ? "this device has been signed out; link it again" : Why(r);
            }
        }
        if (!success) engine::Log::Warning("Games service: sign-in failed, " + why);
        // signedIn_ is set here and not in the job because the main thread reads it without a
        // lock. The refresh is queued before `done` runs, but its answer comes on a later
        // delivery, so `done` still sees the old achievement list.
        return [this, success, done] {
            if (success) {
                signedIn_ = true;
                RefreshAchievements();
            }
            if (done) done(success);
        };
    });
}

SavedGameHandle NetGamesService::IssueHandle(OpenSave open, std::string description,
                                             double playedTime) {
    // Ids only grow and the map is sorted by id, so begin() is the oldest handle. With 32 open,
    // the next one pushes out the first, whose later use then ends in BadInputError.
    if (openSaves_.size() >= MAX_OPEN_HANDLES) openSaves_.erase(openSaves_.begin());
    const uint64_t id = nextHandle.fetch_add(1);
    std::string name = open.name;
    openSaves_[id] = std::move(open);
    return SavedGameHandle{id, std::move(name), std::move(description), playedTime};
}

// Removing the entry makes a handle good for one read or one write; a second use finds nothing and
// gets nullopt.
std::optional<NetGamesService::OpenSave> NetGamesService::TakeHandle(uint64_t id) {
    const auto it = openSaves_.find(id);
    if (it == openSaves_.end()) return std::nullopt;
    OpenSave open = std::move(it->second);
    openSaves_.erase(it);
    return open;
}

void NetGamesService::OpenCloudSave(const std::string& name, OpenCallback done) {
    // signedIn_ is main-thread state, so its value at the time of the call is copied for the job.
    // A sign-in whose answer has not been delivered yet does not count: the open fails with
    // AuthenticationError.
    const bool signedIn = signedIn_;
    Queue([this, signedIn, name, done = std::move(done)]() -> std::function<void()> {
        auto fail = [done](SavedGameStatus status) -> std::function<void()> {
            return [done, status] {
                if (done) done(status, SavedGameHandle{});
            };
        };
        if (!signedIn) return fail(SavedGameStatus::AuthenticationError);
        if (!PathSafe(name, 100)) return fail(SavedGameStatus::BadInputError);
        const TransportReply r = Call("GET", PlayerPath() + "/saves/" + name);
        // No save under this name yet is a success with empty bytes, so the game gets a handle to
        // write its first save with.
        if (r.status == 404) {
            return [this, name, done] {
                SavedGameHandle h = IssueHandle(OpenSave{name, {}}, "", 0);
                if (done) done(SavedGameStatus::Success, std::move(h));
            };
        }
        const Json j = Parse(r);
        // A 200 without a string in "data" is a malformed reply, not a refusal, and is reported as
        // InternalError.
        if (r.status != 200 || !j.contains("data") || !j["data"].is_string()) {
            LogFailure("opening " + name, r);
            return fail(r.status == 200 ? SavedGameStatus::InternalError : StatusOf(r));
        }
        const std::string data = j["data"];
        OpenSave open{name, std::vector<uint8_t>(data.begin(), data.end())};
        std::string description = TextOf(j, "description");
        const double played = NumberOf(j, "played_time", 0.0);
        // The handle is issued in the answer because openSaves_ is touched on the main thread
        // only. `mutable` lets the captured bytes be moved out, which is fine as an answer runs
        // once.
        return [this, open = std::move(open), description, played, done]() mutable {
            SavedGameHandle h = IssueHandle(std::move(open), description, played);
            if (done) done(SavedGameStatus::Success, std::move(h));
        };
    });
}

void NetGamesService::ReadCloudSave(const SavedGameHandle& handle, ReadCallback done) {
    // The bytes came with the open: reading is one round trip, not two.
    std::optional<OpenSave> open = TakeHandle(handle.id);
    const bool signedIn = signedIn_;
    // Needs no request, yet goes through the queue so that the callback comes on a later delivery
    // and behind those of earlier calls.
    Queue([signedIn, open = std::move(open), done = std::move(done)]() -> std::function<void()> {
        SavedGameStatus status = SavedGameStatus::Success;
        std::vector<uint8_t> bytes;
        if (!signedIn) {
            status = SavedGameStatus::AuthenticationError;
        } else if (!open) {
            status = SavedGameStatus::BadInputError;  // never opened here, or already used
        } else {
            bytes = open->data;
        }
        return [status, bytes = std::move(bytes), done]() mutable {
            if (done) done(status, std::move(bytes));
        };
    });
}

void NetGamesService::WriteCloudSave(const SavedGameHandle& handle, const std::string& description,
                                     double playedTimeSeconds, std::vector<uint8_t> bytes,
                                     WriteCallback done) {
    // The handle is used up at the call, whatever the outcome: after a failed write the save must
    // be opened again.
    std::optional<OpenSave> open = TakeHandle(handle.id);
    const bool signedIn = signedIn_;
    const bool reset = handle.reset;
    Queue([this, signedIn, open = std::move(open), reset, description, playedTimeSeconds,
           bytes = std::move(bytes), done = std::move(done)]() -> std::function<void()> {
        auto fail = [done](SavedGameStatus status) -> std::function<void()> {
            return [done, status] {
                if (done) done(status, SavedGameHandle{});
            };
        };
        if (!signedIn) return fail(SavedGameStatus::AuthenticationError);
        // JSON has no NaN or infinity, and the library would write null for them, so such a time
        // is refused before the body is built.
        if (!open || !std::isfinite(playedTimeSeconds) || playedTimeSeconds < 0)
            return fail(SavedGameStatus::BadInputError);
        // By default dump() throws on text that is not valid UTF-8, which would end the worker.
        // With `replace`, bad sequences are sent as U+FFFD instead, so save bytes must be UTF-8
        // text to come back unchanged.
        const Json body{{"data", std::string(bytes.begin(), bytes.end())},
                        {"description", description},
                        {"played_time", playedTimeSeconds},
                        {"game_version", config_.gameVersion},
                        {"reset", reset}};
        const TransportReply r = Call("PUT", PlayerPath() + "/saves/" + open->name,
                                      body.dump(-1, ' ', false, Json::error_handler_t::replace));
        const Json j = Parse(r);
        if (r.status != 200 || !j.contains("save") || !j["save"].is_object()) {
            LogFailure("saving " + open->name, r);
            return fail(r.status == 200 ? SavedGameStatus::InternalError : StatusOf(r));
        }
        // "stored" false still counts as success: the server kept another copy, and the
        // description and time in the new handle are those of the copy it reports in "save".
        if (!FlagOf(j, "stored", false))
            engine::Log::Info("Games service: the server keeps its copy of " + open->name +
                              ", played longer");
        const Json& kept = j["save"];
        std::string keptDescription = TextOf(kept, "description");
        const double keptPlayed = NumberOf(kept, "played_time", 0.0);
        const std::string name = open->name;
        return [this, name, keptDescription, keptPlayed, done] {
            // The fresh handle allows the next write without another open. It carries no bytes, so
            // reading through it gives an empty vector.
            SavedGameHandle h = IssueHandle(OpenSave{name, {}}, keptDescription, keptPlayed);
            if (done) done(SavedGameStatus::Success, std::move(h));
        };
    });
}

void NetGamesService::ReportAchievementProgress(const std::string& id, double percent) {
    // NaN has to be stopped before the clamp, which would pass it through; infinities simply
    // become 0 or 100.
    if (!signedIn_ || !PathSafe(id, 64) || std::isnan(percent)) {
        engine::Log::Info("Games service: achievement \"" + id + "\" ignored");
        return;
    }
    percent = std::clamp(percent, 0.0, 100.0);
    // Never decreases on the server: only a higher percent is worth a request.
    const auto it = reported_.find(id);
    if (it != reported_.end() && it->second >= percent) return;
    // Recorded before the request is sent, so repeats in the meantime queue nothing: after 40,
    // another 40 or a 30 returns above, while 55 goes out.
    reported_[id] = percent;
    Queue([this, id, percent]() -> std::function<void()> {
        const TransportReply r = Call("POST", PlayerPath() + "/achievements",
                                      Json{{"id", id}, {"percent", percent}}.dump());
        if (r.status != 200) {
            LogFailure("achievement " + id, r);
            return [this, id] { reported_.erase(id); };  // a later report may send it again
        }
        const Json j = Parse(r);
        AchievementState state{id, NumberOf(j, "percent", percent), FlagOf(j, "unlocked", false)};
        return [this, state] {
            // Whether this is the first unlock is decided before the row is replaced below, as the
            // old row is the only trace of the earlier state. A second report after the unlock
            // therefore does not announce it again.
            auto at = std::find_if(achievements_.begin(), achievements_.end(),
                                   [&](const AchievementState& a) { return a.id == state.id; });
            // The server answers with the row after the report; our copy is the row before.
            const bool first = state.unlocked && (at == achievements_.end() || !at->unlocked);
            if (at == achievements_.end()) {
                achievements_.push_back(state);
                std::sort(achievements_.begin(), achievements_.end(),
                          [](const auto& a, const auto& b) { return a.id < b.id; });
            } else {
                *at = state;
            }
            PostDataChanged();
            if (first)
                if (ServiceScreenListener* l = ScreenListener()) l->AchievementUnlocked(state.id);
        };
    });
}

void NetGamesService::ReportLeaderboardScore(const std::string& id, int64_t score) {
    if (!signedIn_ || !PathSafe(id, 64)) {
        engine::Log::Info("Games service: score for \"" + id + "\" ignored");
        return;
    }
    Queue([this, id, score]() -> std::function<void()> {
        const TransportReply r =
            Call("POST", "/v1/leaderboards/" + id + "/scores", Json{{"score", score}}.dump());
        if (r.status != 200) LogFailure("score for " + id, r);
        return nullptr;
    });
}

void NetGamesService::RefreshAchievements() {
    Queue([this]() -> std::function<void()> {
        const TransportReply r = Call("GET", PlayerPath() + "/achievements");
        const Json j = Parse(r);
        if (r.status != 200 || !j.contains("achievements") || !j["achievements"].is_array()) {
            LogFailure("reading achievements", r);
            return nullptr;
        }
        std::vector<AchievementState> states;
        for (const Json& a : j["achievements"]) {
            // Elements that are not objects are skipped; an object with missing fields still gives
            // a row, with an empty id, 0 percent or locked.
            if (!a.is_object()) continue;
            states.push_back(
                {TextOf(a, "id"), NumberOf(a, "percent", 0.0), FlagOf(a, "unlocked", false)});
        }
        return [this, states = std::move(states)] {
            // Taking the larger percent keeps a report that is still on its way: 60 recorded here
            // against 40 in the row stays 60. A row of 80 for an id not seen before raises the
            // fresh 0 to 80, so a later report of 70 is not sent.
            achievements_ = states;
            for (const AchievementState& a : achievements_)
                reported_[a.id] = std::max(reported_[a.id], a.percent);
            PostDataChanged();
        };
    });
}

std::vector<LeaderboardEntry> NetGamesService::Leaderboard(const std::string& id) const {
    const auto it = boards_.find(id);
    return it == boards_.end() ? std::vector<LeaderboardEntry>{} : it->second;
}

void NetGamesService::ReadLeaderboardPage(const std::string& id, LeaderboardPageKind kind,
                                          int offset, int count, PageCallback done) {
    const bool signedIn = signedIn_;
    Queue([this, signedIn, id, kind, offset, count,
           done = std::move(done)]() -> std::function<void()> {
        auto fail = [done]() -> std::function<void()> {
            return [done] {
                if (done) done(false, LeaderboardPage{});
            };
        };
        // Limits are checked here, before any request. The offset must not be negative even for
        // AroundPlayer, whose path leaves it out; for the other kind, offset 50 and count 25 give
        // "?offset=50&limit=25".
        if (!signedIn || !PathSafe(id, 64) || count < 1 || count > 100 || offset < 0) return fail();
        const std::string path =
            "/v1/leaderboards/" + id +
            (kind == LeaderboardPageKind::AroundPlayer
                 ? "/around-me?limit=" + std::to_string(count)
                 : "?offset=" + std::to_string(offset) + "&limit=" + std::to_string(count));
        const TransportReply r = Call("GET", path);
        const Json j = Parse(r);
        if (r.status != 200 || !j.contains("entries") || !j["entries"].is_array()) {
            LogFailure("reading leaderboard " + id, r);
            return fail();
        }
        LeaderboardPage page;
        page.offset = IntegerOf(j, "offset", 0);
        page.total = IntegerOf(j, "total", 0);
        page.playerRank = IntegerOf(j, "player_rank", 0);
        for (const Json& e : j["entries"]) {
            if (!e.is_object()) continue;
            page.entries.push_back({IntegerOf(e, "rank", 0), TextOf(e, "player"),
                                    IntegerOf(e, "score", int64_t(0)), FlagOf(e, "me", false)});
        }
        return [this, id, page = std::move(page), done]() mutable {
            // Copied before `page` is moved into the callback. Leaderboard() then returns this
            // page alone, as a new page replaces the rows of the one before.
            boards_[id] = page.entries;
            if (done) done(true, std::move(page));
        };
    });
}

void NetGamesService::ShowAchievements() {
    if (!signedIn_) return;
    // Queued ahead of the screen, so the list is replaced before the screen opens. If the refresh
    // fails, the screen still opens, on the rows already held.
    RefreshAchievements();
    PostShowScreen(ServiceScreen::Achievements);
}

void NetGamesService::ShowLeaderboard() {
    if (!signedIn_) return;
    // The screen reads its pages itself (ReadLeaderboardPage).
    PostShowScreen(ServiceScreen::Leaderboard);
}

void NetGamesService::PostShowScreen(ServiceScreen screen) {
    // The job does nothing on the worker; passing through the queue puts the listener call behind
    // the answers of earlier calls and on the main thread.
    Queue([screen]() -> std::function<void()> {
        return [screen] {
            if (ServiceScreenListener* l = ScreenListener()) l->ShowScreen(screen);
        };
    });
}

void NetGamesService::PostDataChanged() {
    if (ServiceScreenListener* l = ScreenListener()) l->ScreenDataChanged();
}

void NetGamesService::RequestLinkCode(LinkCallback done) {
    Queue([this, done = std::move(done)]() -> std::function<void()> {
        std::string why;
        std::string code;
        if (EnsureDevice(why)) {
            const TransportReply r = Call("POST", PlayerPath() + "/link-codes", "{}");
            const Json j = Parse(r);
            if (r.status == 201 && j.contains("code") && j["code"].is_string()) {
                code = j["code"];
            } else {
                why = Why(r);
            }
        }
        const bool success = !code.empty();
        if (!success) engine::Log::Warning("Games service: no link code, " + why);
        // The callback's text has two meanings: the code on success, the reason on failure.
        return [done, success, text = success ? code : why] {
            if (done) done(success, text);
        };
    });
}

void NetGamesService::LinkDevice(const std::string& code, LinkCallback done) {
    Queue([this, code, done = std::move(done)]() -> std::function<void()> {
        std::string why;
        bool success = false;
        // Linking does not go through EnsureDevice, so it checks for offline itself. The request
        // carries no token, since the code alone decides which player this device joins.
        if (config_.offline) {
            why = "offline";
        } else {
            const TransportReply r =
                transport_->Send("POST", "/v1/link", Json{{"code", code}}.dump(), "");
            const Json j = Parse(r);
            if (r.status == 201 && j.contains("token") && j["token"].is_string() &&
                j.contains("player") && j["player"].is_number_integer()) {
                DeviceSecret secret{transport_->ServerName(), j["player"].get<int64_t>(),
                                    j["token"].get<std::string>()};
                std::string error;
                if (!IsKeepableSecret(secret)) {
                    why = "the server's reply holds no usable token";
                } else if (WriteDeviceSecret(config_.deviceFile, secret, &error)) {
                    // Replaced only after the file is written; on any failure device_ keeps the
                    // player it had.
                    device_ = std::move(secret);
                    success = true;
                } else {
                    why = "cannot keep the device's secret: " + error;
                }
            } else {
                why = Why(r);
            }
        }
        if (!success) engine::Log::Warning("Games service: linking failed, " + why);
        return [this, done, success, why] {
            // These all belong to the former player. A leftover 100 in reported_ would silence
            // every report for the new one, and old handles could write the former player's state
            // into the new player's saves. Answers come in order, so those of earlier jobs have
            // been delivered before this clears them.
            if (success) {
                achievements_.clear();
                reported_.clear();
                boards_.clear();
                openSaves_.clear();
            }
            if (done) done(success, why);
        };
    });
}
