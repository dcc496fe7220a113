// MissionPool: kept copies of the mission's short-lived templates (projectiles, impact
// effects). A shot or a kill takes a free copy and gives it back instead of creating and
// destroying an object, so a warm mission step allocates nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class MissionPool : public engine::Component {
  public:
    static MissionPool* Instance;

    // A copy of the template, placed and switched on: a free kept copy, else a new one.
    // Null when no template has that name.
    engine::GameObject* Take(std::string_view prefab, const engine::Vec3& position,
                             const engine::Quat& rotation);
    // Switches the copy off now, or `delay` engine seconds later, and keeps it for the next
    // Take. Giving back a copy twice is harmless; an object the pool did not make is destroyed.
    void Release(engine::GameObject* copy, float delay = 0);

    // Copies made of a template so far, and how many of them are out.
    int made(std::string_view prefab) const;
    int inUse(std::string_view prefab) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Kind {
        std::string prefab;
        std::vector<engine::Ref<engine::GameObject>> free;
        int made = 0;
    };
    struct Pending {
        engine::Ref<engine::GameObject> copy;
        double due;  // engine time
    };
    const Kind* Find(std::string_view prefab) const;
    void PutBack(engine::GameObject& copy);

    std::vector<Kind> kinds_;
    std::vector<Pending> pending_;
};
