// The title screen's account panel on a real server: a code shown on one machine, typed on a
// second whose own progress is kept as a backup file while the first's progress loads.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/games_service_url.h"
#include "app/http_games_transport.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_query.h"
#include "game/services/net_games_service.h"
#include "game/ui/account_panel.h"
#include "game/ui/menu_manager.h"
#include "game/ui/service_overlay.h"
#include "tests/game/game_fixture.h"
#include "tests/game/services/temp_folder.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

// Drives the title screen's account panel by clicks and typed text against a real test server with
// its own database. Service builds a client around a device file, so a client with a different
// file stands for a second machine. The fixture starts the database, the server and the client
// before the game, and a step hook then pumps the client, so tests click, run a few steps and read
// the labels. Clients made inside a test have no hook and are drained by hand. A test that needs
// local progress stores it before OpenTitle, which boots the game and loads it.
std::unique_ptr<NetGamesService> Service(int port, const std::string& deviceFile) {
    auto url = app::ParseGamesServiceUrl("http://127.0.0.1:" + std::to_string(port), nullptr);
    NetGamesService::Config config;
    config.deviceFile = deviceFile;
    // The tests run a fixed number of steps and then check, with no waiting loop of their own, so
    // the pump is set to wait.
    config.waitInPump = true;
    return std::make_unique<NetGamesService>(app::MakeHttpGamesTransport(*url, {2, 5}),
                                             std::move(config));
}

std::string Label(engine::World& world, const char* name) {
    engine::GameObject* o = world.Find(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
}

// The title screen of a machine whose games service is the real server.
class AccountPanelTest : public gametest::GameFixture {
  protected:
    // Each part needs the one before it: the server takes the database's connection string, and
    // the client takes the server's port. The client is made the instance before the base fixture
    // is set up, and the store and the step hook are in place before a test boots the game.
    void SetUp() override {
        REQUIRE_CLUSTER();
        db_ = std::make_unique<TestDatabase>();
        server_ = std::make_unique<TestServer>(db_->Conninfo());
        service_ = Service(server_->Port(), folder_.Path("device"));
        GamesService::SetInstance(service_.get());
        GameFixture::SetUp();
        store_ = engine::PreferenceStore::Open(folder_.Path("preferences.db"));
        world().SetService<engine::PreferenceStore>(store_.get());
        engine.AddStepHook([this] { service_->Pump(); });
    }
    // The game is taken down while the client is still the instance. The pointer is cleared before
    // the members are destroyed, so it never points to a dead client.
    void TearDown() override {
        GameFixture::TearDown();
        GamesService::SetInstance(nullptr);
    }
    // Five steps must be enough for both the sign-in and the load, so a test starts with a
    // signed-in player and a loaded record.
    void OpenTitle() {
        Boot();
        engine.RunSteps(5);
        ASSERT_TRUE(tower().saveLoaded());
        ASSERT_TRUE(service_->IsSignedIn());
    }
    // Looked up on each call and dereferenced at once, so it may be used only after OpenTitle.
    AccountPanel& panel() { return *world().FindObjectOfType<AccountPanel>(); }

    // Members are destroyed in reverse order, so the folder outlives the client and the store
    // whose files are in it, and the server goes before its database.
    TempFolder folder_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TestServer> server_;
    std::unique_ptr<NetGamesService> service_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

TEST_F(AccountPanelTest, TheFirstMachineShowsACodeThatLinksAnother) {
    OpenTitle();
    ASSERT_TRUE(driver.ClickButton("Account"));
    ASSERT_TRUE(panel().panel->activeSelf());
    ASSERT_TRUE(driver.ClickButton("Show a code"));
    engine.RunSteps(2);
    const std::string shown = Label(world(), "LinkCode");
    ASSERT_EQ(shown.rfind("Your link code: ", 0), 0u) << shown;
    // The prefix checked above is 16 characters long, its last space included, so the rest is the
    // bare code.
    const std::string code = shown.substr(16);
    EXPECT_EQ(code.size(), 12u);
    // The code is the server's: another device joins this player with it.
    auto other = Service(server_->Port(), folder_.Path("other-device"));
    bool linked = false;
    // The callback writes to a local by reference, so the client is drained before the test ends.
    // A callback that never ran would leave false and fail the check.
    other->LinkDevice(code, [&](bool ok, std::string) { linked = ok; });
    other->Drain();
    EXPECT_TRUE(linked);
    ASSERT_TRUE(driver.ClickButton("Close"));
    EXPECT_FALSE(panel().panel->activeSelf());
}

// The local record has the longer play time, 9000 against 5000, and the higher stamp, 9 against 5.
// If either decided which record stays, the linked one would lose, so its arrival shows that
// linking itself chose it.
TEST_F(AccountPanelTest, TypingACodeKeepsThisMachinesProgressAndLoadsTheLinkedOne) {
    // The first machine: a player with progress in the cloud and a code.
    auto first = Service(server_->Port(), folder_.Path("first-device"));
    bool ok = false;
    first->SignIn([&](bool s) { ok = s; });
    first->Drain();
    ASSERT_TRUE(ok);
    SaveRecord theirs;
    theirs.stamp = 5;
    theirs.totalPlaytime = 5000;
    theirs.highestWaveCompleted = 42;
    theirs.currencies[0] = 123456;
    const std::string theirText = FormatSaveString(theirs);
    // The write needs the handle that the open delivers, so it starts inside the open's callback.
    // That is why two drains follow, one for each request.
    first->OpenCloudSave("Vorn_Save", [&](SavedGameStatus, SavedGameHandle h) {
        first->WriteCloudSave(
            h, "d", 5000, {theirText.begin(), theirText.end()},
            [&](SavedGameStatus s, SavedGameHandle) { ok = s == SavedGameStatus::Success; });
    });
    first->Drain();
    first->Drain();
    ASSERT_TRUE(ok);
    std::string code;
    first->RequestLinkCode([&](bool, std::string c) { code = c; });
    first->Drain();
    // The callback ignores its success flag, and this length check stands in for it.
    ASSERT_EQ(code.size(), 12u);

    // This machine has progress of its own, played longer than the first's.
    SaveRecord mine;
    mine.stamp = 9;
    mine.totalPlaytime = 9000;
    mine.currencies[0] = 77;
    const std::string myText = FormatSaveString(mine);
    ASSERT_TRUE(store_->SetString("SaveString", myText));
    OpenTitle();
    // Shows that the local record was really loaded first, so the change to 123456 below can come
    // only from linking.
    ASSERT_EQ(tower().Currencies[0], 77);

    ASSERT_TRUE(driver.ClickButton("Account"));
    engine::GameObject* field = world().Find("CodeField");
    // Typed text goes to the platform and not to a named field, so the field is clicked first to
    // receive it.
    ASSERT_TRUE(driver.Click(field));
    // Typed in lower case, with a stray character the field drops.
    std::string typed = code;
    for (char& c : typed) c = char(std::tolower(static_cast<unsigned char>(c)));
    // Thirteen characters go in, such as "abc-defghjklm", and the field must hold the twelve of
    // the code again, in upper case.
    platform.TypeText(typed.substr(0, 3) + "-" + typed.substr(3));
    engine.Step();
    EXPECT_EQ(field->GetComponent<engine::TextField>()->value, code);
    ASSERT_TRUE(driver.ClickButton("Link"));
    // The link, the backup and the load of the linked record must all finish within these steps,
    // as nothing below waits.
    engine.RunSteps(5);

    EXPECT_NE(Label(world(), "Status").find("Linked"), std::string::npos)
        << Label(world(), "Status");
    EXPECT_EQ(tower().Currencies[0], 123456);
    EXPECT_EQ(tower().HighestWaveCompleted, 42);
    // This machine's own progress is in the backup file the status names.
    const std::string backup = panel().backupFile();
    ASSERT_FALSE(backup.empty());
    EXPECT_NE(Label(world(), "Status").find(std::filesystem::path(backup).filename().string()),
              std::string::npos);
    // Compared as whole text and not field by field, so any difference from what the store held
    // fails.
    std::ifstream in(backup);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), myText);
}

TEST_F(AccountPanelTest, AWrongCodeChangesNothing) {
    SaveRecord mine;
    mine.stamp = 9;
    mine.totalPlaytime = 900;
    mine.currencies[0] = 77;
    ASSERT_TRUE(store_->SetString("SaveString", FormatSaveString(mine)));
    OpenTitle();
    ASSERT_TRUE(driver.ClickButton("Account"));
    engine::GameObject* link = engine::FindButtonByLabel(world(), "Link");
    ASSERT_TRUE(driver.Click(world().Find("CodeField")));
    platform.TypeText("ZZZZZZ");
    engine.Step();
    // Half a code: the link button cannot be pressed.
    EXPECT_FALSE(link->GetComponent<engine::Button>()->interactable);
    // These join the six already in the field and make twelve, so the button works and the refusal
    // comes from the server.
    platform.TypeText("ZZZZZZ");
    engine.Step();
    ASSERT_TRUE(driver.ClickButton("Link"));
    engine.RunSteps(5);
    EXPECT_NE(Label(world(), "Status").find("Linking failed"), std::string::npos)
        << Label(world(), "Status");
    EXPECT_EQ(tower().Currencies[0], 77);
    EXPECT_EQ(store_->GetString("SaveString").empty(), false);
    EXPECT_TRUE(panel().backupFile().empty());
    // Looks in the folder itself as well, since an empty path in the panel would not prove that no
    // file was written.
    for (const auto& e : std::filesystem::directory_iterator(folder_.Path()))
        EXPECT_EQ(e.path().filename().string().rfind("progress-before-link-", 0),
                  std::string::npos);
}

// The game's own player scores 20, between the 30 and the 10 of two others, so the expected order
// is P30, this player, P10.
TEST_F(AccountPanelTest, TheLeaderboardScreenListsTheServersPlayersWithTheirRanks) {
    for (int score : {30, 10}) {
        const Device d = Register(server_->Port(), "P" + std::to_string(score));
        AgePlayers(server_->Pool());
        Http(server_->Port(), d.token)
            .Post("/v1/leaderboards/leaderboard_highest_wave/scores", Json{{"score", score}});
    }
    OpenTitle();
    // Opening the title signs in a further player, so the ageing is repeated before that player's
    // score is sent.
    AgePlayers(server_->Pool());
    service_->ReportLeaderboardScore("leaderboard_highest_wave", 20);
    MenuManager::Instance->LeaderBoardButton();
    engine.RunSteps(3);
    ServiceOverlay* overlay = world().FindObjectOfType<ServiceOverlay>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isOpen());
    const auto& rows = overlay->leaderboardRows;
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].player->text, "P30");
    // The test did not choose this player's name, so the row is known by its rank, 2, which may
    // have other text around it.
    EXPECT_EQ(rows[1].rank->text.find('2') != std::string::npos, true) << rows[1].rank->text;
    EXPECT_EQ(rows[2].player->text, "P10");
}

}  // namespace
}  // namespace server_test
