// The booted game arrived in the real "Hub" scene, with a games service that answers every
// cloud open, read and write one step later and counts them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"
#include "game/services/games_service.h"
#include "game/ui/hub_manager.h"
#include "game/ui/hub_object.h"
#include "tests/game/game_fixture.h"

namespace hubtest {

class CountingGamesService : public GamesService {
  public:
    int opens = 0;
    int writes = 0;
    std::vector<std::string> achievements;

    void StartGamesService() override {}
    bool IsSignedIn() const override { return true; }
    void SignIn(SignInCallback done) override {
        later_.push_back([done] { done(true); });
    }
    void OpenCloudSave(const std::string& name, OpenCallback done) override {
        ++opens;
        later_.push_back([done, name] {
            SavedGameHandle h;
            h.id = 1;
            h.name = name;
            done(SavedGameStatus::Success, h);
        });
    }
    void ReadCloudSave(const SavedGameHandle&, ReadCallback done) override {
        later_.push_back([done] { done(SavedGameStatus::Success, {}); });
    }
    void WriteCloudSave(const SavedGameHandle& h, const std::string&, double, std::vector<uint8_t>,
                        WriteCallback done) override {
        ++writes;
        later_.push_back([done, h] { done(SavedGameStatus::Success, h); });
    }
    void ReportAchievementProgress(const std::string& id, double percent) override {
        if (percent == 100.0) achievements.push_back(id);
    }
    void ReportLeaderboardScore(const std::string&, int64_t) override {}
    void ShowAchievements() override {}
    void ShowLeaderboard() override {}
    void Pump() override {
        std::vector<std::function<void()>> due;
        due.swap(later_);
        for (auto& f : due) f();
    }

  private:
    std::vector<std::function<void()>> later_;
};

class HubFixture : public gametest::GameFixture {
  protected:
    CountingGamesService service;

    void SetUp() override {
        GameFixture::SetUp();
        engine.AddStepHook([this] { service.Pump(); });
        Boot();
        GamesService::SetInstance(&service);
    }
    void TearDown() override {
        GamesService::SetInstance(nullptr);
        GameFixture::TearDown();
    }

    // Loads the record (a new game here): saves write only after a load.
    void LoadRecord() {
        tower().LoadLocal();
        engine.Step();
    }
    // Arrives in the hub and runs its start-up.
    void Arrive() {
        engine.LoadScene("Hub");
        engine.Step();  // the scene is built at the end of this step
        engine.Step();  // its components start
    }

    HubManager& hub() { return *HubManager::Instance; }
    engine::GameObject& Object(std::string_view name) {
        engine::GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    HubObject& Station(std::string_view name) { return *Object(name).GetComponent<HubObject>(); }
    // A tap where the station is drawn now, as a player makes it.
    void Tap(std::string_view station) { driver.Hold(hub().ScreenPointOf(Object(station)), 1); }
    // Taps the station and waits until its menu has faded in and the camera has arrived.
    void Open(std::string_view station) {
        Tap(station);
        engine.RunSteps(150);
    }
    float Alpha(HubObject& o) { return o.menu->GetComponent<engine::CanvasGroup>()->alpha; }
    engine::Button& ButtonOf(engine::GameObject& row, std::string_view child) {
        return *row.FindChild(child)->GetComponent<engine::Button>();
    }
    engine::Text& TextOf(engine::GameObject& o, std::string_view child) {
        return *o.FindChild(child)->GetComponent<engine::Text>();
    }
};

}  // namespace hubtest
