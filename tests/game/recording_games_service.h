// A games service that records what the game reports (achievements at 100 %, leaderboard
// scores) and answers nothing else; its screens open the game's overlay at once and list what
// was recorded, plus any leaderboard rows a test sets.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/services/games_service.h"

namespace gametest {

class RecordingGamesService : public GamesService {
  public:
    std::vector<std::string> achievements;
    std::vector<std::pair<std::string, int64_t>> scores;
    std::vector<LeaderboardEntry> board;  // what Leaderboard answers for any id
    int achievementScreens = 0, leaderboardScreens = 0, screensClosed = 0;

    void StartGamesService() override {}
    bool IsSignedIn() const override { return true; }
    void SignIn(SignInCallback) override {}
    void OpenCloudSave(const std::string&, OpenCallback) override {}
    void ReadCloudSave(const SavedGameHandle&, ReadCallback) override {}
    void WriteCloudSave(const SavedGameHandle&, const std::string&, double, std::vector<uint8_t>,
                        WriteCallback) override {}
    void ReportAchievementProgress(const std::string& id, double percent) override {
        if (percent == 100.0) achievements.push_back(id);
    }
    void ReportLeaderboardScore(const std::string& id, int64_t score) override {
        scores.emplace_back(id, score);
    }
    void ShowAchievements() override {
        ++achievementScreens;
        if (ServiceScreenListener* l = ScreenListener()) l->ShowScreen(ServiceScreen::Achievements);
    }
    void ShowLeaderboard() override {
        ++leaderboardScreens;
        if (ServiceScreenListener* l = ScreenListener()) l->ShowScreen(ServiceScreen::Leaderboard);
    }
    void ScreenClosed(ServiceScreen) override { ++screensClosed; }
    std::vector<AchievementState> Achievements() const override {
        std::vector<AchievementState> states;
        for (const std::string& id : achievements) states.push_back({id, 100.0, true});
        return states;
    }
    std::vector<LeaderboardEntry> Leaderboard(const std::string&) const override { return board; }
};

}  // namespace gametest
