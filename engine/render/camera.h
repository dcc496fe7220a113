// Camera: a perspective view from its object along the object's forward (+Z) axis.
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class World;

struct ViewRay {
    Vec3 origin;     // on the near plane
    Vec3 direction;  // unit length
};

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    float aspect =
        16.0f / 9.0f;  // width / height; the render system keeps it in step with the screen
    Vec4 clearColor{0, 0, 0, 1};
    // Moves the picture on screen, in viewport units (1 = the whole width or height), without
    // turning the camera: the point it looks at lands at 0.5 + lensShift. Lets a scene centre
    // its subject in the part of the screen that its panels leave free.
    Vec2 lensShift{0, 0};

    // The active, enabled camera on an object tagged "MainCamera"; else the first active,
    // enabled camera in creation order; else null.
    static Camera* Main(const World& world);

    // Into OpenGL's view space (right-handed, looking down -Z). Our world is left-handed
    // (+X right, +Y up, +Z forward), so this view mirrors it: front faces come out clockwise
    // on screen and the backend draws with glFrontFace(GL_CW).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // x, y in 0..1 from the bottom-left of the view; z is the distance in front of the camera
    // along its forward axis (negative behind it).
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    ViewRay ViewportPointToRay(const Vec2& viewport) const;

  protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
