// ServiceOverlay: the games service's achievement and leaderboard screens, drawn by the game.
// Shares the pop-up's way of living: hidden it waits under a persistent object, open it sits
// last under the scene's "UIRoot" (below a shown pop-up), and it follows scene changes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/color.h"
#include "game/economy/achievements.h"
#include "game/services/games_service.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ServiceOverlay : public engine::Component, public ServiceScreenListener {
  public:
    static ServiceOverlay* Instance;

    // One achievement as the open screen shows it.
    struct AchievementView {
        std::string id;
        std::string name;
        std::string description;
        bool unlocked = false;
        int progress = 0;  // toward `target`, from the progress record; at most `target`
        int target = 0;
        double percent = 0;  // as the service holds it
    };
    struct AchievementRow {
        engine::GameObject* root = nullptr;
        engine::Image* background = nullptr;
        engine::Image* badge = nullptr;
        engine::Text* name = nullptr;
        engine::Text* description = nullptr;
        engine::Text* status = nullptr;
    };
    struct LeaderboardRow {
        engine::GameObject* root = nullptr;
        engine::Image* background = nullptr;
        engine::Text* rank = nullptr;
        engine::Text* player = nullptr;
        engine::Text* score = nullptr;
    };

    // Every achievement, in the order listed.
    std::span<const Achievement> catalog = kAchievements;

    // ---- set in the scene ----
    engine::GameObject* screen = nullptr;  // the panel over the whole screen; off while closed
    engine::GameObject* persistentParent = nullptr;  // where the closed overlay waits
    engine::Text* titleText = nullptr;
    engine::Text* pageText = nullptr;
    engine::Text* emptyText = nullptr;  // shown when the leaderboard has no score
    engine::GameObject* achievementList = nullptr;
    engine::GameObject* leaderboardList = nullptr;
    std::vector<AchievementRow> achievementRows;  // one page's slots
    std::vector<LeaderboardRow> leaderboardRows;
    engine::Button* previousButton = nullptr;
    engine::Button* nextButton = nullptr;
    std::string achievementsTitle = "Achievements";
    std::string leaderboardTitle = "Leaderboard";
    std::string emptyLeaderboard;
    std::string unlockedText = "Unlocked";
    std::string unlockedToast = "Achievement unlocked: ";  // before the name
    std::string localPlayerSuffix;                         // after the local player's name
    engine::Color rowColour, localRowColour, unlockedColour, lockedColour, unlockedBadge,
        lockedBadge, textColour;
    std::string unlockedIcon = "trophy";
    std::string lockedIcon = "star";

    // ---- operations ----
    // Opens (or switches to) the screen and reads what it lists; nothing opens without a
    // scene "UIRoot" to show it under.
    void Open(ServiceScreen which);
    // The "Close" button and Escape.
    void Close();
    void NextPage();
    void PreviousPage();

    // ---- state, read by tests ----
    bool isOpen() const { return open_; }
    ServiceScreen shownScreen() const { return screen_; }
    int page() const { return page_; }
    int pageCount() const;
    const std::vector<AchievementView>& achievements() const { return achievements_; }
    // The leaderboard page shown: the service's rows of this page only.
    const std::vector<LeaderboardEntry>& leaderboard() const { return leaderboard_; }
    int leaderboardTotal() const { return boardTotal_; }

    // ServiceScreenListener: the active service's requests.
    void ShowScreen(ServiceScreen which) override { Open(which); }
    void ScreenDataChanged() override;
    // A toast with the achievement's name; nothing for an identifier the catalog lacks.
    void AchievementUnlocked(const std::string& id) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnSceneLoaded(std::string_view scene) override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    void Read();
    void ReadAchievements(const GamesService* service);
    void Draw();
    void DrawAchievements();
    void DrawLeaderboard();
    bool PlaceUnderUiRoot();
    void PlaceUnderParent();
    int RowsPerPage() const;
    // Asks the service for one page of the board; a later answer to an earlier ask is dropped.
    // `aroundPlayer`: the page that holds the player's row (the screen opens there).
    void RequestBoardPage(bool aroundPlayer);

    engine::Ref<engine::GameObject> uiRoot_;
    engine::Ref<engine::GameObject> parent_;
    std::vector<AchievementView> achievements_;
    std::vector<LeaderboardEntry> leaderboard_;
    ServiceScreen screen_ = ServiceScreen::Achievements;
    bool open_ = false;
    int page_ = 0;
    int boardTotal_ = 0;
    uint64_t boardRequest_ = 0;  // the latest page asked for
};
