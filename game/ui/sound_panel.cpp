// SoundPanel: one step per press; the labels redraw only when a volume changed.
#include "game/ui/sound_panel.h"

#include <string>

#include "engine/core/binding_list.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/feedback/sound_volumes.h"
#include "game/progress/the_tower.h"

// Turns button presses into one-step volume changes and mirrors the volumes in the labels. The
// handlers leave the widgets alone: they change SoundVolumes and call Refresh, which reads both
// percents back and compares them with the last ones shown. Update calls Refresh too, so a change
// made elsewhere also reaches the panel.
std::string SoundPanel::Label(int percent) {
    return std::to_string(percent) + "%";
}

void SoundPanel::MusicDown() {
    if (SoundVolumes::Instance) SoundVolumes::Instance->Change(VolumeKind::Music, -1);
    Refresh();
}

void SoundPanel::MusicUp() {
    if (SoundVolumes::Instance) SoundVolumes::Instance->Change(VolumeKind::Music, 1);
    Refresh();
}

void SoundPanel::EffectsDown() {
    ChangeEffects(-1);
}

void SoundPanel::EffectsUp() {
    ChangeEffects(1);
}

void SoundPanel::ChangeEffects(int steps) {
    // The click plays only when Change returns true, and after it, since && runs left to right.
    if (SoundVolumes::Instance && SoundVolumes::Instance->Change(VolumeKind::Effects, steps) &&
        TheTower::Instance)
        TheTower::Instance->ButtonSelectAudio();
    Refresh();
}

void SoundPanel::Start() {
    Refresh();
}

void SoundPanel::Update() {
    Refresh();
}

void SoundPanel::Refresh() {
    const SoundVolumes* volumes = SoundVolumes::Instance;
    // Without an instance both volumes show as FULL, which disables the up buttons.
    const int music = volumes ? volumes->percent(VolumeKind::Music) : SoundVolumes::FULL;
    const int effects = volumes ? volumes->percent(VolumeKind::Effects) : SoundVolumes::FULL;
    // shownMusic_ starts at -1, so the first Refresh that reads 0 or more sets the label and both
    // buttons.
    if (music != shownMusic_) {
        shownMusic_ = music;
        if (musicValue) musicValue->text = Label(music);
        if (musicDown) musicDown->interactable = music > 0;
        if (musicUp) musicUp->interactable = music < SoundVolumes::FULL;
    }
    if (effects != shownEffects_) {
        shownEffects_ = effects;
        if (effectsValue) effectsValue->text = Label(effects);
        if (effectsDown) effectsDown->interactable = effects > 0;
        if (effectsUp) effectsUp->interactable = effects < SoundVolumes::FULL;
    }
}

void SoundPanel::ListBindings(engine::BindingList& out) const {
    out.Add("musicValue", musicValue);
    out.Add("effectsValue", effectsValue);
    out.Add("musicDown", musicDown);
    out.Add("musicUp", musicUp);
    out.Add("effectsDown", effectsDown);
    out.Add("effectsUp", effectsUp);
}
