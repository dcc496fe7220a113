// The game's scenes: registered with the engine by name, each built by its own builder.
#pragma once

#include <string_view>

namespace engine {
class Engine;
class GameObject;
class World;
}  // namespace engine

// The scene that holds the persistent tower; loaded once when the game boots.
inline constexpr std::string_view kStartupScene = "Startup";

void RegisterGameScenes(engine::Engine& engine);

namespace scenes {
void BuildStartup(engine::Engine& engine);
void BuildMenu(engine::Engine& engine);
// The title screen's account panel (linking machines), on the scene's interface root.
void BuildAccountPanel(engine::World& world, engine::GameObject& uiRoot);
void BuildHub(engine::Engine& engine);
void BuildGame(engine::Engine& engine);
}  // namespace scenes
