// Ability registry: gathers its object's abilities once, initialises them from the record.
#include "game/economy/ability_manager.h"

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"

AbilityManager* AbilityManager::Instance = nullptr;

void AbilityManager::Awake() {
    Instance = this;
    Abilities.clear();
    for (const auto& c : gameObject().components())
        if (auto* a = dynamic_cast<BaseAbility*>(c.get())) Abilities.push_back(a);
}

void AbilityManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AbilityManager::Init() {
    for (BaseAbility* a : Abilities) a->Init();
}

BaseAbility* AbilityManager::Get(Ability kind) const {
    for (BaseAbility* a : Abilities)
        if (a->ability == kind) return a;
    return nullptr;
}

void AbilityManager::ListBindings(engine::BindingList& out) const {
    // One component per ability kind, gathered at awake.
    out.Add("Abilities", Abilities, size_t(kAbilityCount));
}
