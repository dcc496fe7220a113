// A booted game whose total play time a test sets directly.
#pragma once

#include "game/progress/vorn_time.h"
#include "tests/game/game_fixture.h"

namespace gametest {

class EconomyFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        VornTime::SetTimeScale(0);  // the play time moves only when a test says so
    }
    void SetPlayTime(float t) {
        tower().LastSave = VornTime::Time();
        tower().PlayTimeSinceSave = t;
    }
};

}  // namespace gametest
