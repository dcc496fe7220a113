// A games service that records what the game reports (achievements at 100 %, leaderboard
// scores) and answers nothing else.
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
    void ShowAchievements() override {}
    void ShowLeaderboard() override {}
};

}  // namespace gametest
