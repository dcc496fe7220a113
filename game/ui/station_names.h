// StationNames: the hub's floating station names show only in the overview; while a station's
// menu is up they step aside, so no name lies over a menu.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}
class HubObject;

class StationNames : public engine::Component {
  public:
    std::vector<engine::GameObject*> names;  // by station
    std::vector<HubObject*> stations;

    void Update() override;
    void ListBindings(engine::BindingList& out) const override;
};
