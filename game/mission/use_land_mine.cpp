// UseLandMine: allows one mine and switches on the director's mine placement.
#include "game/mission/use_land_mine.h"

#include "game/mission/game_manager.h"
#include "game/mission/spawn_touch.h"
#include "game/progress/the_tower.h"

void UseLandMine::useMine() {
    if (TheTower* tower = TheTower::Instance) tower->mineUnlocked = true;
    if (GameManager* director = GameManager::Instance; director && director->spawnTouch)
        director->spawnTouch->SetEnabled(true);
}
