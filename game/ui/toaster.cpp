// Toaster: builds, times out and replaces the notice; watches the completed researches.
#include "game/ui/toaster.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/economy/research_manager.h"
#include "game/progress/game_types.h"
#include "game/progress/the_tower.h"

namespace {
// Reference units. A notice stands at the bottom centre of the screen, or of the scene's
// "NoticeArea" where it has one (the mission's field), clear of every number and control.
constexpr float kWidth = 760, kHeight = 76, kBottom = 10;
constexpr float kLineHeight = 40;

// The notice of a save backup: where it went, as a path inside the data folder.
std::string BackupNotice(const TheTower::SaveBackupNote& note) {
    if (note.path.empty() && !note.storeKey.empty())
        return "Earlier progress kept in the save store\nunder " + note.storeKey + " (see the log)";
    if (note.path.empty()) return "Earlier progress could not be backed up\n(see the log)";
    const size_t at = note.path.rfind(std::string("/") + kSaveBackupFolder + "/");
    return "Earlier progress backed up to\n" +
           (at == std::string::npos ? note.path : note.path.substr(at + 1));
}
}  // namespace

void Toaster::Notify(std::string text) {
    if (Instance) Instance->Show(std::move(text));
}

void Toaster::Start() {
    Instance = this;
    researchSeen_ = ResearchManager::CompletedBits();
    if (TheTower::Instance) backupSeen_ = TheTower::Instance->lastSaveBackup().serial;
}

void Toaster::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Toaster::Show(std::string text, float forSeconds) {
    engine::World& w = world();
    if (engine::GameObject* old = toast_.get()) w.Destroy(old);
    toast_ = nullptr;
    engine::GameObject* root = w.FindWithTag("UIRoot");
    if (!root) return;
    engine::GameObject* area = w.Find("NoticeArea");
    if (area && !area->IsChildOf(*root)) area = nullptr;
    engine::GameObject& o = w.CreateObject("Toast", area ? area : root);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, kBottom};
    const auto breaks = std::count(text.begin(), text.end(), '\n');
    // An area of a fixed width (a touch layout's field) holds a narrower notice.
    float width = kWidth;
    if (const auto* box = area ? area->GetComponent<engine::RectTransform>() : nullptr;
        box && box->anchorMin.x == box->anchorMax.x && box->sizeDelta.x > 0)
        width = std::min(kWidth, box->sizeDelta.x - 2 * kBottom);
    rt.sizeDelta = {width, kHeight + kLineHeight * float(breaks)};
    auto& image = o.AddComponent<engine::Image>();
    image.color = panel;
    image.raycastTarget = false;  // a notice never swallows a press
    engine::GameObject& label = w.CreateObject("Text", &o);
    label.AddComponent<engine::RectTransform>().Stretch();
    auto& t = label.AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = 32;
    t.color = textColour;
    toast_ = &o;
    shownAt_ = w.time().unscaledTime;
    showFor_ = forSeconds > 0 ? forSeconds : seconds;
}

void Toaster::Update() {
    // News from the researches: a bit that turns on while the player plays. Before the first
    // load the record is not the player's yet, so nothing is news.
    const uint32_t bits = ResearchManager::CompletedBits();
    const bool loaded = TheTower::Instance && TheTower::Instance->saveLoaded();
    const uint32_t fresh = bits & ~researchSeen_;
    researchSeen_ = bits;
    if (!loaded || !primed_) {
        primed_ = loaded;
    } else if (fresh) {
        for (int r = 0; r < kResearchCount; ++r)
            if (fresh & (1u << r)) {
                Show("Research complete: " + std::string(kResearchNames[size_t(r)]));
                break;
            }
    }
    // A record replaced by a load or a reset was backed up (or could not be): say where.
    if (TheTower::Instance) {
        const TheTower::SaveBackupNote& note = TheTower::Instance->lastSaveBackup();
        if (note.serial != backupSeen_) Show(BackupNotice(note), backupSeconds);
        backupSeen_ = note.serial;
    }
    if (engine::GameObject* t = toast_.get())
        if (world().time().unscaledTime - shownAt_ > double(showFor_)) {
            world().Destroy(t);
            toast_ = nullptr;
        }
}
