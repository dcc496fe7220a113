// RecapMenu: the end-of-mission panel's way back to the hub.
#pragma once

#include "engine/core/component.h"

class RecapMenu : public engine::Component {
  public:
    // Loads the hub with the game clock running again, so research and cool-downs go on there.
    void ToMenu();
};
