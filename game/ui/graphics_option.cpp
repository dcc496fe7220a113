// GraphicsOption: quality levels 0 (Fastest) to 5 (Fantastic), each with its log line.
#include "game/ui/graphics_option.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

// Each handler hands a fixed level and log line to SetLevel, which changes the world's quality
// level and then logs. SetLevel does no range check; its callers here pass only 0 to 5.
void GraphicsOption::SetLevel(int level, const char* logLine) {
    world().SetQualityLevel(level);
    engine::Log::Info(logLine);
}

void GraphicsOption::Fastest() {
    SetLevel(0, "Quality Set to Fastest");
}
void GraphicsOption::Fast() {
    SetLevel(1, "Quality Set to Fast");
}
void GraphicsOption::Simple() {
    SetLevel(2, "Quality Set to Simple");
}
void GraphicsOption::Good() {
    SetLevel(3, "Quality Set to Good");
}
void GraphicsOption::Beautiful() {
    SetLevel(4, "Quality Set to Beautiful");
}
void GraphicsOption::Fantastic() {
    SetLevel(5, "Quality Set to Fantastic");
}
