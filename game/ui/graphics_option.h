// GraphicsOption: the quality panel's six handlers; each sets the engine's quality level.
#pragma once

#include "engine/core/component.h"

class GraphicsOption : public engine::Component {
  public:
    // Levels 0 to 5. The renderer reads the world's level every frame, so a change shows at
    // once. The game does not store the chosen level.
    void Fastest();
    void Fast();
    void Simple();
    void Good();
    void Beautiful();
    void Fantastic();

  private:
    void SetLevel(int level, const char* logLine);
};
