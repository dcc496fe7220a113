// CombatTextManager: shows floating markers from a pool that only grows, and steps them on
// engine time, so they keep rising and expiring while the game clock stands still.
#include "game/feedback/combat_text_manager.h"

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"

// Recycles marker objects instead of destroying them. Either Show overload takes an entry from
// GetCombatText, fills in its content, position, motion and duration, and activates it. Update
// then advances the entries until their time is up, when Hide clears isActive and so makes the
// entry available to the next Show.
CombatTextManager* CombatTextManager::Instance = nullptr;

namespace {
// Accepts a null component, as a prefab may lack the label or the image, and skips the call when
// the state already matches.
void SetShown(engine::Component* c, bool shown) {
    if (c && c->gameObject().activeSelf() != shown) c->gameObject().SetActive(shown);
}
}  // namespace

void CombatText::Show(double now) {
    isActive = true;
    lastShow = now;
    if (go) go->SetActive(true);
}

void CombatText::Hide() {
    isActive = false;
    if (go) go->SetActive(false);
}

void CombatText::UpdateCombatText(double now, float deltaTime, const engine::Vec3* cameraPosition) {
    // Free entries stay in the vector, so they are passed over here.
    if (!isActive) return;
    // Engine time, with the timers' tolerance: a 0.5 s marker lasts exactly 30 steps.
    if (engine::TimerPast(now - lastShow, double(duration))) Hide();
    if (!go) return;
    engine::Transform& t = go->transform;
    // Motion is in units per second: at 2 upwards, a 0.5 s marker rises about 1 unit. The step
    // that expires it still moves it, by then hidden.
    const engine::Vec3 at = t.position() + motion * deltaTime;
    t.SetPosition(at);
    if (cameraPosition) {
        const engine::Vec3 look = at - *cameraPosition;
        // A marker exactly at the camera has no direction to look along, so it keeps its rotation.
        if (glm::dot(look, look) > 0) t.SetRotation(engine::LookRotation(look));
    }
}

void CombatTextManager::Start() {
    Instance = this;
}

void CombatTextManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The entry stays free until its Show runs, so a second call before that can return the same one.
CombatText& CombatTextManager::GetCombatText() {
    for (CombatText& entry : combatTexts_)
        if (!entry.isActive) return entry;
    CombatText entry;
    // If the prefab can't be instantiated, the entry is stored with null pointers; it still times
    // out and is reused like the others.
    if (engine::GameObject* go = world().Instantiate(combatTextPrefab)) {
        if (combatTextContainer) go->SetParent(combatTextContainer, true);
        if (engine::GameObject* label = go->GetChild(0))
            entry.txt = label->GetComponent<engine::Text>();
        if (engine::GameObject* icon = go->GetChild(1))
            entry.lootImage = icon->GetComponent<engine::Image>();
        go->SetActive(false);  // shown exactly while in use
        entry.go = go;
    }
    // Growing the vector may move its elements, which invalidates references handed out earlier.
    combatTexts_.push_back(entry);
    return combatTexts_.back();
}

void CombatTextManager::Show(const std::string& text, int fontSize, engine::Color color,
                             engine::Vec3 pos, engine::Vec3 motion, float duration) {
    CombatText& entry = GetCombatText();
    if (entry.txt) {
        entry.txt->text = text;
        entry.txt->fontSize = float(fontSize);
        entry.txt->color = color;
    }
    // Both parts are set on every show, because a reused entry may last have displayed the other
    // kind.
    SetShown(entry.txt, true);
    SetShown(entry.lootImage, false);
    if (entry.go) entry.go->transform.SetPosition(pos);
    entry.motion = motion;
    entry.duration = duration;
    // Activation comes last, once the marker is in place, and takes its start time from the same
    // clock that Update passes in.
    entry.Show(world().time().time);
}

void CombatTextManager::Show(const std::string& img, engine::Vec3 pos, engine::Vec3 motion,
                             float duration) {
    CombatText& entry = GetCombatText();
    if (entry.lootImage) entry.lootImage->icon = img;
    SetShown(entry.txt, false);
    SetShown(entry.lootImage, true);
    if (entry.go) entry.go->transform.SetPosition(pos);
    entry.motion = motion;
    entry.duration = duration;
    entry.Show(world().time().time);
}

void CombatTextManager::Update() {
    const engine::EngineTime& time = world().time();
    const engine::Camera* camera = engine::Camera::Main(world());
    engine::Vec3 cameraPosition{0, 0, 0};
    if (camera) cameraPosition = camera->transform().position();
    // With no main camera the markers still move and expire, but don't turn.
    for (CombatText& entry : combatTexts_)
        entry.UpdateCombatText(time.time, time.deltaTime, camera ? &cameraPosition : nullptr);
}

void CombatTextManager::ListBindings(engine::BindingList& out) const {
    // The markers themselves are a pool filled at run time; not bound.
    out.Add("combatTextContainer", combatTextContainer);
}
