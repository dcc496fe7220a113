// AbilityManager: the registry of the ability components on the persistent object.
#pragma once

#include <vector>

#include "game/economy/abilities.h"

class AbilityManager : public engine::Component {
  public:
    static AbilityManager* Instance;

    std::vector<BaseAbility*> Abilities;  // component order, gathered at creation

    void Init();
    // The component of an ability kind, or null.
    BaseAbility* Get(Ability a) const;

    void Awake() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;
};
