// FieldFraming: fit the ring's projected box into the free area, then centre it there.
#include "game/ui/field_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/progress/the_tower.h"

namespace {
constexpr int kRingSamples = 32;
}

void FieldFraming::Frame() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    engine::UiSystem* ui = world().Get<engine::UiSystem>();
    if (!camera || !ui || !area) return;
    // The area's rect from its own chain of parents: no layout of the whole interface.
    const engine::Vec2 screen = ui->screenSize();
    engine::Rect r{};
    const bool placed = ui->RectOf(area->gameObject(), r);
    if (!placed || r.width < 1 || r.height < 1 || screen.x < 1 || screen.y < 1) {
        camera->lensShift = {0, 0};
        framed_ = false;
        return;
    }
    const engine::Transform& eye = camera->transform();
    const float h =
        TheTower::Instance ? TheTower::Instance->GetTowerHeight() : TheTower::BASE_TOWER_HEIGHT;
    const Inputs now{eye.position(), eye.rotation(), screen, r, h, radius, minFieldOfView};
    if (framed_ && now == last_ && camera->fieldOfView == setFieldOfView_ &&
        camera->lensShift == setLensShift_)
        return;
    last_ = now;
    framed_ = true;
    FrameFor(*camera, now);
    setFieldOfView_ = camera->fieldOfView;
    setLensShift_ = camera->lensShift;
}

void FieldFraming::FrameFor(engine::Camera& cam, const Inputs& in) const {
    engine::Camera* camera = &cam;
    const engine::Vec2 screen = in.screen;
    const engine::Rect r = in.area;
    // Each point's view direction, divided out so that its viewport place is
    // 0.5 + 0.5 * (a, b) / tan(fov / 2) + lensShift.
    const engine::Quat toView = glm::inverse(in.rotation);
    const float aspect = screen.x / screen.y;
    engine::Vec2 lo(1e30f), hi(-1e30f);
    const auto add = [&](const engine::Vec3& p) {
        const engine::Vec3 v = toView * (p - in.eye);
        if (v.z <= 0.01f) return;  // behind the camera: nothing to frame
        const engine::Vec2 ab(v.x / (v.z * aspect), v.y / v.z);
        lo = glm::min(lo, ab);
        hi = glm::max(hi, ab);
    };
    for (int i = 0; i < kRingSamples; ++i) {
        const float a = 2 * 3.14159265f * float(i) / float(kRingSamples);
        add({radius * std::sin(a), 0, radius * std::cos(a)});
    }
    add({0, in.towerHeight, 0});
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const engine::Vec2 share(r.width / screen.x, r.height / screen.y);
    float tanHalf = std::max(0.5f * (hi.x - lo.x) / share.x, 0.5f * (hi.y - lo.y) / share.y);
    tanHalf = std::max(tanHalf, std::tan(glm::radians(minFieldOfView) * 0.5f));
    camera->fieldOfView = std::min(glm::degrees(2 * std::atan(tanHalf)), 150.0f);
    tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    // The area's centre in viewport units (y up) gets the box's centre.
    const engine::Vec2 centre(r.center().x / screen.x, 1 - r.center().y / screen.y);
    camera->lensShift = centre - 0.5f - 0.25f * (lo + hi) / tanHalf;
}

void FieldFraming::ListBindings(engine::BindingList& out) const {
    out.Add("area", area);
}
