// The booted game in the real "Hub" with our local advert service pumped on stepped real time,
// and the hub's Ability Bay open: its rewarded-video rows are real buttons to press.
#pragma once

#include "engine/ui/ui.h"
#include "game/economy/ability_container.h"
#include "game/economy/ability_manager.h"
#include "game/feedback/pop_up_manager.h"
#include "game/scenes/ability_rows.h"
#include "game/services/local_advert_service.h"
#include "game/ui/ad_manager.h"
#include "game/ui/advert_overlay.h"
#include "tests/game/hub_fixture.h"

namespace adverttest {

class AdvertsFixture : public hubtest::HubFixture {
  protected:
    LocalAdvertService ads{false};

    // Set before the hub fixture boots, so the advert controller starts with the service.
    AdvertsFixture() {
        AdvertService::SetInstance(&ads);
        engine.AddStepHook([this] { ads.Pump(world().time().unscaledTime); });
    }
    void TearDown() override {
        AdvertService::SetInstance(nullptr);
        HubFixture::TearDown();
    }

    // In the hub with the Ability Bay's menu open, and the adverts ready.
    void OpenAbilityBay() {
        LoadRecord();
        Arrive();
        Open("AbilityBay");
        ASSERT_TRUE(ads.IsReady());
    }
    AdManager& manager() { return *AdManager::Instance; }
    int32_t Balance(Currency c) { return tower().Currencies[size_t(Index(c))]; }
    float TimeScale() { return world().time().timeScale; }
    engine::EventSystem* SceneInput() {
        engine::GameObject* o = world().Find("EventSystem");
        return o ? o->GetComponent<engine::EventSystem>() : nullptr;
    }
    engine::GameObject& Overlay() { return *world().FindObjectOfType<AdvertOverlay>()->video; }
    engine::GameObject& Banner() { return *world().FindObjectOfType<AdvertOverlay>()->banner; }
    // The video's row in the scene's ability rows.
    AbilityContainer& VideoRow(Currency c) {
        const Ability a =
            c == Currency::Ethereum ? Ability::RewardedAdEthereum : Ability::RewardedAdBitcoin;
        AbilityContainer* row = nullptr;
        for (AbilityContainer* r : world().FindObjectsOfType<AbilityContainer>())
            if (r->ability == a) row = r;
        EXPECT_NE(row, nullptr) << kAbilityNames[size_t(Index(a))];
        return *row;
    }
    // Presses the row's button as a player would.
    void RequestVideo(Currency c) { ASSERT_TRUE(driver.Click(&VideoRow(c).button->gameObject())); }
    // Steps until the playing video has run its whole length.
    void WatchToTheEnd() { engine.RunSeconds(LocalAdvertService::VIDEO_SECONDS + 0.05); }
};

}  // namespace adverttest
