// Notices a player would otherwise miss: a research that completes while playing shows a
// toast under the scene's interface, gone after its time; one already complete when the
// record loads is no news.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/economy/research_manager.h"
#include "game/ui/toaster.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

class Toasts : public missiontest::MissionFixture {
  protected:
    std::string Shown() {
        engine::GameObject* t = Toaster::Instance ? Toaster::Instance->shown() : nullptr;
        if (!t || !t->activeInHierarchy()) return "";
        return t->FindChild("Text")->GetComponent<engine::Text>()->text;
    }
};

TEST_F(Toasts, AResearchCompletingInPlayIsAnnouncedForAFewSeconds) {
    Boot();
    ASSERT_TRUE(tower().LoadFromString(tower().GetEmptySaveString()));
    tower().ResearchTime[size_t(Index(Research::Snoop))] = 1;  // long complete: no news
    LoadMission(0);
    EXPECT_EQ(Shown(), "");
    const float duration = ResearchManager::Instance->GetResearchInfo(Research::Pwned).researchTime;
    tower().ResearchTime[size_t(Index(Research::Pwned))] =
        float(tower().TotalPlaytime() - duration + 0.5);
    engine.RunSteps(20);
    EXPECT_EQ(Shown(), "");
    engine.RunSteps(20);
    EXPECT_EQ(Shown(), "Research complete: Pwned");
    engine::GameObject* toast = Toaster::Instance->shown();
    EXPECT_TRUE(toast->IsChildOf(*world().FindWithTag("UIRoot"))) << "over the scene's interface";
    EXPECT_EQ(toast->parent(), world().Find("NoticeArea")) << "in a mission, in its own place";
    EXPECT_FALSE(toast->GetComponent<engine::Image>()->raycastTarget) << "never takes a press";
    engine.RunSeconds(Toaster::Instance->seconds + 0.1);
    EXPECT_EQ(Shown(), "");
}

}  // namespace
