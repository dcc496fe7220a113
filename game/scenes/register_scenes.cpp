// Registers every scene builder of the game with the engine.
#include "engine/runtime/engine.h"
#include "game/scenes/scenes.h"

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(std::string(kStartupScene), scenes::BuildStartup);
    engine.RegisterScene("Menu", scenes::BuildMenu);
    engine.RegisterScene("Hub", scenes::BuildHub);
    engine.RegisterScene("Game", scenes::BuildGame);
}
