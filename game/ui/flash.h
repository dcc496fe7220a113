// Flash: an interface effect's look: its image fades out (and swells a little) over its
// lifetime, on engine time. The effect's owner destroys it.
#pragma once

#include "engine/core/component.h"

class Flash : public engine::Component {
  public:
    float seconds = 0.8f;
    float grow = 0.12f;  // extra scale at the end

    void Start() override;
    void Update() override;

  private:
    double startedAt_ = 0;
    float alpha_ = 1;
};
