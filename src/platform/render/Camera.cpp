/*
 * Keeps a list of enabled cameras for each engine and converts points between world space and
 * screen pixels. Enabling and disabling maintain the list, and main searches it by tag. The
 * conversions in both directions share the same field of view, aspect and depth convention, so a
 * change to one must be matched in the other.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"

namespace chimera {

namespace {
/// The cameras that are switched on, in the order they came on: the main camera is asked for
/// several times a frame, and there are far fewer cameras than objects to search.
class ActiveCameras : public Service {
 public:
  std::vector<Camera*> cameras;
  static ActiveCameras& Of(Engine& engine) {
    ActiveCameras* list = engine.FindService<ActiveCameras>();
    // The list is made when a camera first needs it. A mere query through main does not create it.
    return list ? *list : engine.AddService(std::make_unique<ActiveCameras>());
  }
};
}  // namespace

void Camera::OnEnable() { ActiveCameras::Of(engine()).cameras.push_back(this); }

void Camera::OnDisable() {
  auto& cameras = ActiveCameras::Of(engine()).cameras;
  // Keeps the order of the remaining cameras, which decides the one main returns. The list holds
  // plain pointers, so a camera must leave it before it is destroyed.
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::main(Engine& engine) {
  ActiveCameras* list = engine.FindService<ActiveCameras>();
  if (!list) return nullptr;
  for (Camera* camera : list->cameras) {
    // The tag is tested on each call, so a changed tag counts from the next call on.
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

int Camera::pixelWidth() const {
  const Screen* screen = engine().FindService<Screen>();
  return screen ? screen->width : 540;
}

int Camera::pixelHeight() const {
  const Screen* screen = engine().FindService<Screen>();
  return screen ? screen->height : 960;
}

float Camera::aspect() const {
  int h = pixelHeight();
  // 540 by 960 gives 0.5625. A height of zero gives 1 rather than a division by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One()).Inverse();
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  // Half the height of the view at depth 1. At 60 degrees it is about 0.577, so at depth 10 a
  // point 5.77 above the axis lands on the top edge.
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // Perspective divide by the depth; a point on the camera plane maps to the screen's centre.
  float depth = std::fabs(view.z) > 1e-12f ? view.z : 1e-12f;
  float ndcX = view.x / (depth * tanHalf * aspect());
  float ndcY = view.y / (depth * tanHalf);
  // Maps -1..1 to 0..size in pixels. The depth is returned undivided so that ScreenToWorldPoint
  // can reverse the mapping; a negative depth means the point is behind the camera, where x and y
  // come out mirrored.
  return {(ndcX * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
          (ndcY * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  // Multiplying by the depth undoes the perspective divide. At depth 0 every pixel gives the
  // camera's own position.
  Vector3 view{ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, screen.z};
  return transform().position() + transform().rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Points of one pixel at different depths lie on a line through the camera, so their difference
  // is the ray's direction. The extra unit keeps them apart even with a near plane of 0.
  Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

}  // namespace chimera
