// The advert overlay's widgets: the banner strip and the rewarded video, with their look.
#pragma once

#include "engine/core/world.h"

class AdvertOverlay;

namespace scenes {

// Builds the persistent object "Adverts" with its AdvertOverlay: child "AdBanner" (a strip at
// the top centre) and child "AdVideo" (a full-screen "video" with its countdown and "Skip").
AdvertOverlay& BuildAdverts(engine::World& world);

}  // namespace scenes
