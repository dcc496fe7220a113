// The tower's saving: the record to and from the preference store and the cloud.
#include "game/progress/the_tower.h"

// Saving is not built yet: nothing is read or written.
void TheTower::LoadLocal() {}
void TheTower::LoadCloud() {}
void TheTower::SaveLocal() {}
void TheTower::SaveCloud() {}
void TheTower::ResetSave() {}
void TheTower::SaveOnQuit() {}
