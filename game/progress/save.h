// Save: the legacy key-value copy of the Bitcoin balance under "bitcoin". No scene places it.
#pragma once

#include "engine/core/component.h"

class Save : public engine::Component {
  public:
    static constexpr const char* KEY = "bitcoin";

    // If the save file holds the key, the Bitcoin balance becomes the stored value.
    void Loading();
    // Stores the Bitcoin balance under the key. Nothing in the game calls it.
    void Saving();

    void Start() override { Loading(); }
};
