// The hub's 3D set: ground, plaza, perimeter wall and the five stations, each a hub object on
// the layer "HubObject" with a box collider and a camera viewpoint of its own.
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui.h"
#include "game/feedback/effects.h"
#include "game/scenes/hub_values.h"
#include "game/ui/hub_object.h"
#include "game/ui/station_names.h"
#include "game/ui/touch_screen.h"

namespace scenes {

namespace {

namespace v = hub_values;
using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using engine::World;

GameObject& Part(World& world, GameObject* parent, std::string name,
                 const std::shared_ptr<engine::Mesh>& mesh, const Vec4& colour, Vec3 position,
                 engine::Quat rotation = engine::kIdentity) {
    GameObject& o = world.CreateObject(std::move(name), parent);
    o.transform.localPosition = position;
    o.transform.localRotation = rotation;
    o.AddComponent<engine::MeshFilter>(mesh);
    // The stations' parts (under a station) get a rim; a rim on the ground and the walls would
    // light them all at the grazing angle.
    o.AddComponent<engine::MeshRenderer>(colour).rim = parent ? v::kHubRim : 0.0f;
    return o;
}

// A part in neon: it glows at the levels with glow.
GameObject& Neon(GameObject& o) {
    o.GetComponent<engine::MeshRenderer>()->glow = v::kHubGlow;
    return o;
}

Vec4 Dim(const Vec4& c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}

// The station turns its front (-Z) towards the overview camera; its viewpoint stands in front
// of it and looks a little to its right, so the menu on the right of the screen leaves it seen.
void BuildStation(World& world, const v::Station& s, HubObject& hub, GameObject& station,
                  StationNames& labels) {
    Vec3 toCamera = v::kOverviewPosition - s.position;
    toCamera.y = 0;
    toCamera = glm::normalize(toCamera);
    station.layer = engine::Layers::NameToLayer(v::kHubObjectLayer);
    station.transform.localPosition = s.position + Vec3(0, s.size.y / 2, 0);
    station.transform.localRotation = engine::LookRotation(-toCamera);
    auto& box = station.AddComponent<engine::BoxCollider>();
    box.size = s.size;
    box.isTrigger = false;  // found by the selection ray; no trigger contacts
    s.look(world, station, s);

    GameObject& waypoint = world.CreateObject(std::string(s.name) + "Waypoint");
    const Vec3 centre = station.transform.localPosition;
    const float distance = v::kViewpointDistance + v::kViewpointPerHeight * s.size.y;
    const Vec3 eye = centre + toCamera * distance + Vec3(0, v::kViewpointHeight, 0);
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), -toCamera));
    waypoint.transform.localPosition = eye;
    waypoint.transform.localRotation =
        engine::LookRotation(centre + right * v::kViewpointSideLook - eye);
    hub.waypoint = &waypoint;

    // Its name floats above it (drawn upright wherever the camera is), so a player knows what
    // each one is.
    GameObject& label = world.CreateObject(std::string(s.name) + "Label");
    label.transform.localPosition = centre + Vec3(0, s.size.y / 2 + v::kStationLabelLift, 0);
    label.transform.localScale = Vec3(v::kStationLabelScale);
    GameObject& caption = world.CreateObject("Text", &label);
    // A touch layout's units are larger on the screen, and an upright phone sees the stations
    // close together: a smaller name on a plate as wide as the name, so neighbours stay apart.
    const bool touch = TouchScreen::Of(world);
    const float font = touch ? v::kTouchStationLabelFont : v::kStationLabelFont;
    engine::Vec2 plateSize = v::kStationLabelSize;
    if (touch) plateSize = {float(s.title.size()) * font * 0.62f + font, font * 1.7f};
    caption.AddComponent<engine::RectTransform>().sizeDelta = plateSize;
    // A dark plate under the name, so it reads against any part of the set, its own lid too.
    auto& plate = caption.AddComponent<engine::Image>();
    plate.worldSpace = true;
    plate.worldFixedSize = true;
    plate.raycastTarget = false;
    plate.color = v::kStationLabelPlate;
    auto& text = caption.AddComponent<engine::Text>();
    text.worldSpace = true;
    text.worldFixedSize = true;
    text.text = std::string(s.title);
    text.fontSize = font;
    text.color = engine::Color{s.accent.x, s.accent.y, s.accent.z, 1};
    labels.names.push_back(&label);
    labels.stations.push_back(&hub);
}

void BuildGrounds(World& world) {
    Part(world, nullptr, "Ground", engine::MakePlane(v::kGroundSize, v::kGroundSize),
         v::kGroundColour, {0, 0, 0});
    Part(world, nullptr, "Plaza", engine::MakeDisc(v::kPlazaRadius, 40), v::kPlazaColour,
         {0, 0.05f, 0});
    Part(world, nullptr, "PlazaRing", engine::MakeCylinder(v::kPlazaRadius + 0.2f, 0.06f, 40),
         v::kCableColour, {0, 0.0f, 0});
    // Data cables from the plaza to each station, with a pulse of data running along each.
    auto* render = world.Get<engine::RenderSystem>();
    for (const v::Station* s : v::kStations) {
        const Vec3 to(s->position.x, 0, s->position.z);
        const float length = glm::length(to) - v::kPlazaRadius;
        const Vec3 mid = glm::normalize(to) * (v::kPlazaRadius + length / 2);
        Neon(Part(world, nullptr, "Cable", engine::MakeBox({0.18f, 0.04f, length}), v::kCableColour,
                  {mid.x, 0.02f, mid.z}, engine::LookRotation(to)));
        if (!render) continue;
        const std::string path = "Cable" + std::string(s->name);
        const Vec3 from = glm::normalize(to) * v::kPlazaRadius + Vec3(0, 0.15f, 0);
        render->paths().Register(path, {from, to * 0.96f + Vec3(0, 0.15f, 0)});
        GameObject& pulse = world.CreateObject("CablePulse");
        pulse.transform.localPosition = from;
        engine::EmitterSettings e;
        e.rate = v::kPulseRate;
        e.lifetime = v::kPulseLifetime;
        e.startSpeed = 0.2f;
        e.startSize = v::kPulseSize;
        e.startColor = v::kPylonLight;
        e.endColor = {v::kPylonLight.x, v::kPylonLight.y, v::kPylonLight.z, 0};
        e.duration = 0;  // emits for as long as it runs
        e.maxParticles = int(v::kPulseRate * v::kPulseLifetime) + 4;
        pulse.AddComponent<engine::ParticleSystem>(e);
        ParticleFollow& follow = pulse.AddComponent<ParticleFollow>();
        follow.pathName = path;
        follow.time = v::kPulseSeconds;
    }
    // A perimeter wall with lit pylons; the segment straight behind the camera is left open.
    const auto wall = engine::MakeBox({6.8f, 1.6f, 0.6f});
    const auto pylon = engine::MakeCylinder(0.25f, 3.0f, 12);
    const auto lamp = engine::MakeSphere(0.3f, 12, 8);
    // The pylons' lamps blink, one at a time.
    Blink& lamps = world.CreateObject("Lamps").AddComponent<Blink>();
    for (int i = 0; i < v::kWallSegments; ++i) {
        const float a = glm::radians(360.0f * float(i) / float(v::kWallSegments));
        const Vec3 p(v::kWallRadius * std::sin(a), 0, v::kWallRadius * std::cos(a));
        if (p.z < -v::kWallRadius * 0.8f) continue;
        Part(world, nullptr, "Wall", wall, v::kWallColour, {p.x, 0.8f, p.z},
             engine::LookRotation(-p));
        const float b = a + glm::radians(180.0f / float(v::kWallSegments));
        const Vec3 q(v::kWallRadius * std::sin(b), 0, v::kWallRadius * std::cos(b));
        if (q.z < -v::kWallRadius * 0.8f) continue;
        Part(world, nullptr, "Pylon", pylon, v::kWallColour, {q.x, 1.5f, q.z});
        lamps.lights.push_back(
            &Neon(Part(world, nullptr, "Lamp", lamp, v::kPylonLight, {q.x, 3.2f, q.z})));
    }
}

}  // namespace

// The set and its stations, in kStations order; the menus are the scene builder's.
std::array<HubObject*, v::kStationCount> BuildHubSet(World& world) {
    BuildGrounds(world);
    std::array<HubObject*, v::kStationCount> out{};
    StationNames& names = world.CreateObject("StationNames").AddComponent<StationNames>();
    for (size_t i = 0; i < out.size(); ++i) {
        const v::Station& s = *v::kStations[i];
        GameObject& o = world.CreateObject(std::string(s.name));
        // The tower console also shows the balance when it opens.
        HubObject& hub = s.name == v::kTowerConsole.name ? o.AddComponent<HubObjectTowerStat>()
                                                         : o.AddComponent<HubObject>();
        BuildStation(world, s, hub, o, names);
        out[i] = &hub;
    }
    return out;
}

}  // namespace scenes

// The stations' bodies, named by their rows in the values.
namespace hub_values {

using engine::GameObject;
using engine::Vec4;
using engine::World;
using scenes::Dim;
using scenes::Neon;
using scenes::Part;

void MissionTerminalLook(World& w, GameObject& o, const Station& s) {
    const float g = -s.size.y / 2;
    Part(w, &o, "Desk", engine::MakeBox({2.4f, 1.1f, 1.3f}), s.colour, {0, g + 0.55f, 0});
    Part(w, &o, "Keyboard", engine::MakeBox({1.8f, 0.06f, 0.5f}), Dim(s.accent, 0.6f),
         {0, g + 1.13f, -0.3f});
    Neon(Part(w, &o, "Screen", engine::MakeBox({2.4f, 1.3f, 0.12f}), s.accent,
              {0, g + 1.85f, 0.35f}, engine::EulerDegrees(-15, 0, 0)));
    Part(w, &o, "Frame", engine::MakeBox({2.6f, 1.45f, 0.1f}), Dim(s.colour, 0.7f),
         {0, g + 1.85f, 0.45f}, engine::EulerDegrees(-15, 0, 0));
}

void TowerConsoleLook(World& w, GameObject& o, const Station& s) {
    const float g = -s.size.y / 2;
    Part(w, &o, "Pillar", engine::MakeCylinder(0.6f, 2.0f, 20), s.colour, {0, g + 1.0f, 0});
    Neon(Part(w, &o, "Ring", engine::MakeCylinder(0.95f, 0.12f, 28), s.accent, {0, g + 1.6f, 0}));
    Neon(Part(w, &o, "Core", engine::MakeSphere(0.45f, 18, 12), s.accent, {0, g + 2.35f, 0}));
    Part(w, &o, "Base", engine::MakeCylinder(1.05f, 0.2f, 28), Dim(s.colour, 0.7f),
         {0, g + 0.1f, 0});
}

void LootVaultLook(World& w, GameObject& o, const Station& s) {
    const float g = -s.size.y / 2;
    Part(w, &o, "Body", engine::MakeBox({3.0f, 2.8f, 3.0f}), s.colour, {0, g + 1.4f, 0});
    Part(w, &o, "Door", engine::MakeCylinder(0.95f, 0.15f, 32), Dim(s.accent, 0.8f),
         {0, g + 1.4f, -1.55f}, engine::EulerDegrees(90, 0, 0));
    Neon(Part(w, &o, "Wheel", engine::MakeCylinder(0.3f, 0.2f, 16), s.accent, {0, g + 1.4f, -1.66f},
              engine::EulerDegrees(90, 0, 0)));
    Neon(Part(w, &o, "Trim", engine::MakeBox({3.1f, 0.15f, 3.1f}), s.accent, {0, g + 2.75f, 0}));
}

void ResearchLabLook(World& w, GameObject& o, const Station& s) {
    const float g = -s.size.y / 2;
    Part(w, &o, "Base", engine::MakeCylinder(1.6f, 1.2f, 28), s.colour, {0, g + 0.6f, 0});
    Part(w, &o, "Dome", engine::MakeSphere(1.45f, 24, 14), Dim(s.accent, 0.75f), {0, g + 1.25f, 0});
    Part(w, &o, "Antenna", engine::MakeCylinder(0.06f, 1.0f, 8), s.colour, {0, g + 3.0f, 0});
    Neon(Part(w, &o, "Beacon", engine::MakeSphere(0.14f, 10, 6), s.accent, {0, g + 3.5f, 0}));
}

void AbilityBayLook(World& w, GameObject& o, const Station& s) {
    const float g = -s.size.y / 2;
    Part(w, &o, "Pad", engine::MakeBox({4.0f, 0.3f, 2.8f}), s.colour, {0, g + 0.15f, 0});
    Neon(Part(w, &o, "Stripe", engine::MakeBox({3.2f, 0.02f, 0.2f}), s.accent,
              {0, g + 0.31f, -0.8f}));
    Part(w, &o, "Launcher", engine::MakeBox({1.4f, 0.9f, 1.6f}), Dim(s.colour, 1.3f),
         {0, g + 0.75f, 0.2f});
    Neon(Part(w, &o, "Dish", engine::MakeSphere(0.7f, 18, 10), s.accent, {0, g + 1.6f, 0.2f}));
    for (float x : {-1.7f, 1.7f})
        Part(w, &o, "Pylon", engine::MakeCylinder(0.12f, 2.2f, 10), Dim(s.colour, 1.4f),
             {x, g + 1.1f, 1.1f});
}

}  // namespace hub_values
