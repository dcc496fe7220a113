// MuteKey: reads the step's keys; the audio layer's mute does the silencing.
#include "game/ui/mute_key.h"

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_system.h"
#include "game/ui/toaster.h"

namespace {

// Flips the audio layer's mute flag on a press of M and shows a notice of the new state, unless
// the selected widget is a text field that accepts typing.
bool Typing(engine::Engine& engine) {
    const engine::GameObject* selected = engine.ui().selected();
    const auto* field = selected ? selected->GetComponent<engine::TextField>() : nullptr;
    return field && field->IsTypable();
}

}  // namespace

void MuteKey::Update() {
    engine::Engine* engine = engine::Engine::Of(world());
    if (!engine || !engine->input().KeyPressed(engine::Key::M) || Typing(*engine)) return;
    engine::AudioSystem& audio = engine->audio();
    audio.muted = !audio.muted;
    // The flag is read after the flip, so a press while sound is on announces SOUND_OFF.
    Toaster::Notify(std::string(audio.muted ? SOUND_OFF : SOUND_ON));
}
