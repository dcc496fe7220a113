// Camera: projection math and finding the main camera.
#include "engine/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// An object waiting to be destroyed is refused even while its camera still counts as active.
bool Usable(const Camera* c) {
    return c && c->isActiveAndEnabled() && !c->gameObject().destroyRequested();
}

// Calls visit until it returns false. Without a render system it walks each object's components,
// which costs a dynamic_cast apiece.
template <class Visit>
void ForEachCamera(const World& world, const Visit& visit) {
    if (const RenderSystem* rs = world.Get<RenderSystem>()) {
        for (Camera* c : rs->cameras())
            if (!visit(c)) return;
        return;
    }
    for (const auto& o : world.objects())
        for (const auto& comp : o->components())
            if (auto* c = dynamic_cast<Camera*>(comp.get()))
                if (!visit(c)) return;
}

}  // namespace

Camera* Camera::Main(const World& world) {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    // The first usable camera is only remembered, not returned, because a tagged one may still
    // follow; finding that one ends the walk.
    ForEachCamera(world, [&](Camera* c) {
        if (!Usable(c)) return true;
        if (!first) first = c;
        if (c->gameObject().tag == "MainCamera") {
            tagged = c;
            return false;
        }
        return true;
    });
    return tagged ? tagged : first;
}

// glm indexes columns first, so each group of three below fills a row with one camera axis. For an
// unrotated camera at (0, 0, -5), back is (0, 0, -1) and the world origin lands at z = -5, in
// front of an OpenGL view.
glm::mat4 Camera::ViewMatrix() const {
    const Quat q = transform().rotation();
    const Vec3 p = transform().position();
    const Vec3 r = Right(q), u = Up(q), back = -Forward(q);
    glm::mat4 v(1.0f);
    v[0][0] = r.x, v[1][0] = r.y, v[2][0] = r.z;
    v[0][1] = u.x, v[1][1] = u.y, v[2][1] = u.z;
    v[0][2] = back.x, v[1][2] = back.y, v[2][2] = back.z;
    v[3][0] = -glm::dot(r, p);
    v[3][1] = -glm::dot(u, p);
    v[3][2] = -glm::dot(back, p);
    return v;
}

// Clip space is 2 wide, hence the doubling: a lensShift of 0.25 moves the picture a quarter of the
// screen.
glm::mat4 Camera::ProjectionMatrix() const {
    const glm::mat4 p = glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
    // In clip space the shift is scaled by w, so it moves every depth alike on screen.
    return glm::translate(glm::mat4(1), Vec3(lensShift * 2.0f, 0)) * p;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float z = local.z;
    // Keeps the divisions below finite and the sign intact. Points behind the camera come out
    // mirrored in x and y, so check the returned z first.
    if (std::abs(z) < 1e-12f) z = z < 0 ? -1e-12f : 1e-12f;
    const float nx = local.x / (z * tanHalf * aspect);
    const float ny = local.y / (z * tanHalf);
    return {(nx + 1) * 0.5f + lensShift.x, (ny + 1) * 0.5f + lensShift.y, local.z};
}

ViewRay Camera::ViewportPointToRay(const Vec2& viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Undoes WorldToViewportPoint: 0.5 + lensShift gives 0, the forward ray. With a 90 degree
    // view, aspect 1 and no shift, (1, 0.5) gives local (1, 0, 1), 45 degrees to the right.
    const Vec2 ndc = (viewport - lensShift) * 2.0f - 1.0f;
    const Vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);  // z = 1: scales to near
    const Quat q = transform().rotation();
    return {transform().position() + q * (local * nearClip), glm::normalize(q * local)};
}

void Camera::OnAttached() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Track(*this);
}

void Camera::OnDetached() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Untrack(*this);
}

}  // namespace engine
