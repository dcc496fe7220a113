// UseLandMine: the mine control's handler. Turns mine placement on: the next tap on a spawn
// pad places one mine.
#pragma once

#include "engine/core/component.h"

class UseLandMine : public engine::Component {
  public:
    void useMine();
};
