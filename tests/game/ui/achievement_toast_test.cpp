// An achievement the player unlocks is announced by a toast with its name, on the step its
// report is stored by the real local games service; one already unlocked is no news, even when
// another copy of the game unlocked it meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/toaster.h"
#include "tests/game/overlays_fixture.h"

namespace overlaystest {
namespace {

class AchievementToast : public OverlayFixture {
  protected:
    std::string Shown() {
        engine::GameObject* t = Toaster::Instance ? Toaster::Instance->shown() : nullptr;
        if (!t || !t->activeInHierarchy()) return "";
        return t->FindChild("Text")->GetComponent<engine::Text>()->text;
    }
    // Lets any toast shown time out.
    void ClearToast() {
        engine.RunSeconds(Toaster::Instance->seconds + 0.1);
        ASSERT_EQ(Shown(), "");
    }
};

TEST_F(AchievementToast, OnlyTheReportThatUnlocksShowsTheName) {
    OpenMenu();
    ClearToast();
    struct Case {
        const char* what;
        std::string id;
        double percent;
        std::string toast;
    };
    const Case cases[] = {
        {"progress short of 100 %", kSettings.achievementLoot100, 50, ""},
        {"the unlock", kSettings.achievementLoot100, 100, "Achievement unlocked: Data Hoarder"},
        {"the same again", kSettings.achievementLoot100, 100, ""},
        {"a stat tier", kSettings.achievementStatLevel10, 100, "Achievement unlocked: Level 10"},
        {"an identifier no achievement has", "achievement_unknown", 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service->ReportAchievementProgress(c.id, c.percent);
        EXPECT_EQ(Shown(), "") << "not before the service has answered";
        engine.Step();
        EXPECT_EQ(Shown(), c.toast);
        if (!c.toast.empty()) {
            EXPECT_EQ(Toaster::Instance->shown()->parent(), world().FindWithTag("UIRoot"));
            ClearToast();
        }
    }
    // The service's rules are kept: an unknown identifier is stored all the same, and each
    // unlocked row stays at 100 %.
    int unlocked = 0;
    for (const AchievementState& a : service->Achievements()) {
        unlocked += a.unlocked;
        EXPECT_EQ(a.unlocked, a.percent == 100) << a.id;
    }
    EXPECT_EQ(unlocked, 3);
}

TEST_F(AchievementToast, SeveralUnlocksInOneStepShowTheLastAndAnotherCopysUnlockIsNoNews) {
    OpenMenu();
    ClearToast();
    {
        // The same player in a second copy of the game, on the same cloud: another process,
        // so it tells nothing to this one's listener.
        GamesService::SetScreenListener(nullptr);
        LocalGamesService other(folder.Path("cloud"), "player", false);
        other.SignIn(nullptr);
        other.Pump();
        other.ReportAchievementProgress(kSettings.achievementResearchCompleted, 100);
        other.Pump();
        GamesService::SetScreenListener(&overlay());
    }
    service->ReportAchievementProgress(kSettings.achievementResearchCompleted, 100);
    engine.Step();
    EXPECT_EQ(Shown(), "");

    service->ReportAchievementProgress(kSettings.achievementStatLevel10, 100);
    service->ReportAchievementProgress(kSettings.achievementStatLevel20, 100);
    engine.Step();
    EXPECT_EQ(Shown(), "Achievement unlocked: Level 20");
}

}  // namespace
}  // namespace overlaystest
