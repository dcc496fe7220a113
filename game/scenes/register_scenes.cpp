// Registers every scene builder of the game with the engine.
#include "engine/runtime/engine.h"
#include "game/scenes/scenes.h"
#include "game/scenes/widgets.h"

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(std::string(kStartupScene), scenes::BuildStartup);
    // Every button of the three playable scenes shows its press (the pop-up's too).
    const auto withButtonEffects = [](void (*build)(engine::Engine&)) {
        return [build](engine::Engine& e) {
            build(e);
            scenes::AddButtonEffects(e.world());
        };
    };
    engine.RegisterScene("Menu", withButtonEffects(scenes::BuildMenu));
    engine.RegisterScene("Hub", withButtonEffects(scenes::BuildHub));
    engine.RegisterScene("Game", withButtonEffects(scenes::BuildGame));
}
