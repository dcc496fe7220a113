// The game's scenes: registered with the engine by name, each built by its own builder.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

// The scene that holds the persistent tower; loaded once when the game boots.
inline constexpr std::string_view kStartupScene = "Startup";

void RegisterGameScenes(engine::Engine& engine);

namespace scenes {
void BuildStartup(engine::Engine& engine);
void BuildMenu(engine::Engine& engine);
void BuildHub(engine::Engine& engine);
void BuildGame(engine::Engine& engine);
}  // namespace scenes
