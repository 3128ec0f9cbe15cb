#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace chimera {

namespace {
// How far behind the seen part the box reaches toward the light, for tall casters out of view.
constexpr float kReachTowardLight = 40.0f;
}  // namespace

Matrix4x4 FitShadow(const Camera& camera, const Vector3& towardLight, float distance, int mapTexels) {
  const Transform& eye = camera.transform();
  const Vector3 forward = eye.forward();
  const float tanHalf = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  const float aspect = camera.aspect();
  const float nearDepth = camera.nearClipPlane;
  const float farDepth = std::max(std::min(distance, camera.farClipPlane), nearDepth + 0.01f);
  // The sphere through the far corners of the slice, centred on its axis: the smallest such
  // sphere that also holds the near corners, which are nearer the axis.
  const float farHalf2 = farDepth * farDepth * tanHalf * tanHalf * (1 + aspect * aspect);
  const float nearHalf2 = nearDepth * nearDepth * tanHalf * tanHalf * (1 + aspect * aspect);
  float centreDepth =
      (farDepth * farDepth + farHalf2 - nearDepth * nearDepth - nearHalf2) / (2 * (farDepth - nearDepth));
  centreDepth = std::clamp(centreDepth, nearDepth, farDepth);
  const float radius = std::sqrt((farDepth - centreDepth) * (farDepth - centreDepth) + farHalf2);
  const Vector3 centre = eye.position() + forward * centreDepth;

  const Vector3 along = -towardLight.Normalized();
  const Quaternion rotation =
      Quaternion::LookRotation(along, std::fabs(along.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
  const Vector3 right = rotation * Vector3::Right(), up = rotation * Vector3::Up();
  // The box's centre moves across the light in whole texels.
  const float texel = 2 * radius / static_cast<float>(std::max(mapTexels, 1));
  const float x = std::floor(Vector3::Dot(centre, right) / texel) * texel;
  const float y = std::floor(Vector3::Dot(centre, up) / texel) * texel;
  const float z = Vector3::Dot(centre, along);
  const Vector3 snapped = right * x + up * y + along * z;
  const Matrix4x4 view = Matrix4x4::TRS(snapped, rotation, Vector3::One()).Inverse();
  return Matrix4x4::Orthographic(-radius, radius, -radius, radius, -radius - kReachTowardLight, radius) * view;
}

}  // namespace chimera
