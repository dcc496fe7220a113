// Builder of the games service's screens (ServiceOverlay) on a persistent object.
#pragma once

#include "engine/core/world.h"

class ServiceOverlay;

namespace scenes {

// Creates the overlay, closed, waiting under `persistentParent` (the tower's object). Build it
// in the start-up scene, so it lives for the run and updates before every scene's manager.
ServiceOverlay& BuildServiceOverlay(engine::World& world, engine::GameObject& persistentParent);

}  // namespace scenes
