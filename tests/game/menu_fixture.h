// The booted game on its title screen, with a games service whose answers a test holds back
// or lets through, a preference store and a save file in a folder of the test's own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/preference_store.h"
#include "engine/storage/save_file.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/save_string.h"
#include "game/services/games_service.h"
#include "game/ui/menu_manager.h"
#include "tests/game/game_fixture.h"
#include "tests/game/services/temp_folder.h"

namespace menutest {

// Answers on the next Pump (every step), unless `hold` is set; keeps one cloud text.
class ScriptedGamesService : public GamesService {
  public:
    bool signedIn = false;
    bool signInSucceeds = true;
    bool hold = false;
    std::string cloud;
    int signIns = 0, opens = 0, achievementScreens = 0, leaderboardScreens = 0;

    void StartGamesService() override {}
    bool IsSignedIn() const override { return signedIn; }
    void SignIn(SignInCallback done) override {
        ++signIns;
        Later([this, done] {
            signedIn = signInSucceeds;
            if (done) done(signInSucceeds);
        });
    }
    void OpenCloudSave(const std::string& name, OpenCallback done) override {
        ++opens;
        Later([name, done] { done(SavedGameStatus::Success, SavedGameHandle{1, name, "", 0}); });
    }
    void ReadCloudSave(const SavedGameHandle&, ReadCallback done) override {
        Later([this, done] {
            done(SavedGameStatus::Success, std::vector<uint8_t>(cloud.begin(), cloud.end()));
        });
    }
    void WriteCloudSave(const SavedGameHandle& handle, const std::string&, double,
                        std::vector<uint8_t> bytes, WriteCallback done) override {
        Later([this, handle, bytes = std::move(bytes), done] {
            cloud.assign(bytes.begin(), bytes.end());
            if (done) done(SavedGameStatus::Success, handle);
        });
    }
    void ReportAchievementProgress(const std::string&, double) override {}
    void ReportLeaderboardScore(const std::string&, int64_t) override {}
    void ShowAchievements() override { ++achievementScreens; }
    void ShowLeaderboard() override { ++leaderboardScreens; }
    void Pump() override {
        if (hold) return;
        std::vector<std::function<void()>> now;
        now.swap(due_);
        for (auto& answer : now) answer();
    }
    size_t pending() const { return due_.size(); }

  private:
    void Later(std::function<void()> answer) { due_.push_back(std::move(answer)); }
    std::vector<std::function<void()>> due_;
};

// A record that differs from a new game where a test looks.
inline std::string SaveWithBitcoin(int bitcoin, int firewall = 0, int range = 0) {
    SaveRecord r;
    r.stamp = 1;
    r.currencies[0] = bitcoin;
    r.towerStats[Index(Stat::Firewall)] = firewall;
    r.towerStats[Index(Stat::Range)] = range;
    return FormatSaveString(r);
}

class MenuFixture : public gametest::GameFixture {
  protected:
    ScriptedGamesService service;
    TempFolder folder;
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<engine::SaveFile> saveFile;

    void SetUp() override {
        GamesService::SetInstance(&service);
        GameFixture::SetUp();
        store = engine::PreferenceStore::Open(folder.Path("preferences.db"));
        ASSERT_NE(store, nullptr);
        world().SetService<engine::PreferenceStore>(store.get());
        saveFile = std::make_unique<engine::SaveFile>(folder.Path("save.txt"));
        world().SetService<engine::SaveFile>(saveFile.get());
        engine.AddStepHook([this] { service.Pump(); });
    }
    void TearDown() override {
        GameFixture::TearDown();
        GamesService::SetInstance(nullptr);
    }

    MenuManager& menu() { return *MenuManager::Instance; }
    // Boots and runs the title screen's first step (its start-up and first frame).
    void Open() {
        Boot();
        engine.Step();
        ASSERT_NE(MenuManager::Instance, nullptr);
    }
    // Boots and lets the sign-in and the cloud load answer.
    void OpenLoaded() {
        Open();
        engine.RunSteps(5);
        ASSERT_TRUE(tower().saveLoaded());
    }
    // A touch on an empty part of the screen, as a player would: press, a step, release.
    void Tap() { driver.Hold({1500, 900}, 1); }
    // A touch, then the whole fade-in.
    void ShowMenu() {
        Tap();
        engine.RunSteps(61);
        ASSERT_FALSE(menu().fadeInTransition());
    }
    bool PopUpShows(const std::string& title, const std::string& message) const {
        const PopUpManager* p = PopUpManager::Instance;
        return p && p->shown() && p->titleText->text == title &&
               p->descriptionText->text == message;
    }
};

}  // namespace menutest
