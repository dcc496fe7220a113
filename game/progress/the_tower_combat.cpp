// The tower's combat: regeneration, the attack step and damage taken.
#include "game/progress/the_tower.h"

// The mission's combat is not built yet: nothing regenerates, shoots or takes damage.
void TheTower::RegenerateHitpoint() {}
void TheTower::AttackStep() {}
void TheTower::TakeDamage(float) {}
