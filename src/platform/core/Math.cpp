/*
 * Implements the heavier vector, quaternion, colour and matrix operations, passing to GLM the
 * quaternion and matrix work it covers. Values cross through the small ToGlm and FromGlm helpers,
 * so no GLM type leaves this code. The direction functions share one pattern: normalise, clamp the
 * dot product before acos, and handle zero, parallel and opposite vectors apart, because a cross
 * product gives no axis there. Angles are in degrees except where a parameter is named in radians.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cstdio>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace chimera {

namespace {
glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }
// GLM's constructor takes w first, while Quaternion stores it last.
glm::quat ToGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::mat4 ToGlm(const Matrix4x4& m) { return glm::make_mat4(m.m); }
Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 out;
  const float* p = glm::value_ptr(g);
  // Both sides are column-major, so a plain copy needs no transpose.
  std::copy(p, p + 16, out.m);
  return out;
}
}  // namespace

// Returns target itself once within reach, so it never overshoots: from 0 to 10 by 3 gives 3, from
// 9 gives 10.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Mathf::Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
  if (r < 0) r += 360.0f;
  // fmod of a tiny negative value plus 360 rounds to 360 in single precision.
  if (r >= 360.0f) r = 0.0f;
  return r;
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat360(target - current);
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes -20
  // here. Exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Direction and length are interpolated apart: halfway from (2,0,0) to (0,4,0) the direction has
// turned 45 degrees and the length is 3.
Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::Clamp01(t);
  float lengthA = a.Magnitude(), lengthB = b.Magnitude();
  // A vector this short has no dependable direction, so the blend is a straight line.
  if (lengthA <= Mathf::Epsilon || lengthB <= Mathf::Epsilon) return Lerp(a, b, t);
  Vector3 dirA = a / lengthA, dirB = b / lengthB;
  float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
  float angle = std::acos(cosine);
  float length = lengthA + (lengthB - lengthA) * t;
  // Must come before the axis test, which takes a vanishing cross product to mean opposite
  // directions.
  if (angle < 1e-6f) return dirA * length;
  Vector3 axis = Cross(dirA, dirB);
  if (axis.SqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular axis is a great circle between them.
    axis = Cross(dirA, std::fabs(dirA.x) < 0.9f ? Vector3::Right() : Vector3::Up());
  }
  Quaternion turn = Quaternion::AngleAxis(angle * t * Mathf::Rad2Deg, axis.Normalized());
  return (turn * dirA) * length;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                               float maxMagnitudeDelta) {
  float lengthCurrent = current.Magnitude(), lengthTarget = target.Magnitude();
  // Without a direction to turn, only the distance limit applies.
  if (lengthCurrent <= Mathf::Epsilon || lengthTarget <= Mathf::Epsilon) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  Vector3 from = current / lengthCurrent, to = target / lengthTarget;
  float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
  Vector3 direction = to;
  if (angle > maxRadians) {
    Vector3 axis = Cross(from, to);
    // For opposite vectors any perpendicular axis will do; the 0.9 test picks a reference that is
    // not nearly parallel to from.
    if (axis.SqrMagnitude() < 1e-12f) axis = Cross(from, std::fabs(from.x) < 0.9f ? Vector3::Right() : Vector3::Up());
    direction = Quaternion::AngleAxis(maxRadians * Mathf::Rad2Deg, axis.Normalized()) * from;
  }
  float length = Mathf::MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
  return direction * length;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 delta = target - current;
  float distance = delta.Magnitude();
  // The zero test matters for a negative maxDistance, where the division below would otherwise be
  // 0/0.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

float Vector3::Angle(const Vector3& a, const Vector3& b) {
  float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos would return NaN; hence the clamp.
  return std::acos(Mathf::Clamp(Dot(a, b) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  float sqr = normal.SqrMagnitude();
  if (sqr < 1e-15f) return v;
  // Dividing by the squared length lets normal have another length than 1: (3,4,0) with normal
  // (0,2,0) gives 8 / 4 = 2 and so (3,0,0).
  return v - normal * (Dot(v, normal) / sqr);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  // Z first, then X, then Y: q = Y(y) * X(x) * Z(z).
  return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) * AngleAxis(z, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
  Vector3 unit = axis.Normalized();
  if (unit.SqrMagnitude() == 0.0f) return Identity();
  // A quaternion holds the half angle: 90 degrees about Up gives about (0, 0.707, 0, 0.707).
  float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 z = forward.Normalized();
  if (z.SqrMagnitude() == 0.0f) return Identity();
  Vector3 x = Vector3::Cross(up, z);
  // Forward along up: another reference keeps forward exact; for straight up that gives right = +X.
  if (x.SqrMagnitude() < 1e-12f) x = Vector3::Cross(z, Vector3::Forward());
  // Reached when forward and up both lie along Z, or up is zero and forward lies along Z; world up
  // then serves as the reference.
  if (x.SqrMagnitude() < 1e-12f) x = Vector3::Cross(Vector3::Up(), z);
  x = x.Normalized();
  Vector3 y = Vector3::Cross(z, x);
  glm::mat3 basis(ToGlm(x), ToGlm(y), ToGlm(z));
  return FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  float cosine = Vector3::Dot(a, b);
  if (cosine > 1.0f - 1e-7f) return Identity();
  // For opposite directions the formula below would give a quaternion near zero, which has no
  // usable direction.
  if (cosine < -1.0f + 1e-7f) {
    Vector3 axis = Vector3::Cross(a, std::fabs(a.x) < 0.9f ? Vector3::Right() : Vector3::Up());
    return AngleAxis(180.0f, axis);
  }
  Vector3 axis = Vector3::Cross(a, b);
  // The cross product has length sin(a) and w is 1 + cos(a), which stand in the ratio of sin(a/2)
  // to cos(a/2). Normalising therefore gives the half-angle form without trigonometry; at 90
  // degrees, 1 and 1 become 0.707 each.
  Quaternion q{axis.x, axis.y, axis.z, 1.0f + cosine};
  return q.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), Mathf::Clamp01(t)));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as the same rotation, so the result is at most 180 degrees.
  float dot = std::fmin(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  // Rotations less than about 0.16 degrees apart count as equal, since acos is imprecise close to
  // 1.
  return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and snaps to the target when Angle sees no difference. Otherwise 90
  // degrees apart with a limit of 30 gives a Slerp fraction of 1/3.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Normalized() const { return FromGlm(glm::normalize(ToGlm(*this))); }

Vector3 Quaternion::EulerAngles() const {
  // M = Ry * Rx * Rz; M12 = -sin(x), M02 / M22 give y, M10 / M11 give z.
  glm::mat3 m = glm::mat3_cast(glm::normalize(ToGlm(*this)));
  // GLM indexes by column first; this allows the usual row, column order.
  auto at = [&](int row, int column) { return m[column][row]; };
  float sinX = Mathf::Clamp(-at(1, 2), -1.0f, 1.0f);
  float pitch = std::asin(sinX);
  float yaw, roll;
  // Near a pitch of 90 degrees either way, the cosine factor in the atan2 arguments vanishes and
  // they no longer determine yaw and roll.
  if (std::fabs(sinX) < 0.9999999f) {
    yaw = std::atan2(at(0, 2), at(2, 2));
    roll = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: the Y and Z turns share an axis; put all of it in Y.
    yaw = std::atan2(-at(2, 0), at(0, 0));
    roll = 0.0f;
  }
  // asin gives a pitch from -90 to 90, so looking up by 30 comes back as 330.
  return {Mathf::Repeat360(pitch * Mathf::Rad2Deg), Mathf::Repeat360(yaw * Mathf::Rad2Deg),
          Mathf::Repeat360(roll * Mathf::Rad2Deg)};
}

bool Color::FromHex(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts at 255, so the six-digit form is opaque.
  unsigned value[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
    unsigned byte = 0;
    for (size_t k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + k];
      unsigned digit;
      if (c >= '0' && c <= '9')
        digit = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        digit = static_cast<unsigned>(c - 'a') + 10;
      else if (c >= 'A' && c <= 'F')
        digit = static_cast<unsigned>(c - 'A') + 10;
      else
        return false;
      byte = byte * 16 + digit;
    }
    value[i] = byte;
  }
  auto channel = [&](int i) { return static_cast<float>(value[i]) / 255.0f; };
  // Assigned only after every digit has parsed, so out is untouched on failure. "#ff8000" gives
  // about (1, 0.502, 0, 1).
  out = {channel(0), channel(1), channel(2), channel(3)};
  return true;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  glm::mat3 r = glm::mat3_cast(ToGlm(rotation));
  Matrix4x4 out;
  for (int column = 0; column < 3; ++column) {
    // Scaling each rotation column equals multiplying by the scale matrix on the right: points are
    // scaled, then rotated, then moved.
    for (int row = 0; row < 3; ++row) out.m[column * 4 + row] = r[column][row] * scale[column];
    out.m[column * 4 + 3] = 0.0f;
  }
  out.m[12] = position.x;
  out.m[13] = position.y;
  out.m[14] = position.z;
  out.m[15] = 1.0f;
  return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
  // The LH_NO variant fixes handedness and depth range whatever GLM's compile-time defaults are.
  return FromGlm(glm::perspectiveLH_NO(fovDegrees * Mathf::Deg2Rad, aspect, nearPlane, farPlane));
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  return FromGlm(glm::orthoLH_NO(left, right, bottom, top, nearPlane, farPlane));
}

// The product applies o to a point first, then this matrix.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 out;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[column * 4 + k];
      out.m[column * 4 + row] = sum;
    }
  }
  return out;
}

// The matrix must be invertible, which a TRS with a zero scale axis is not.
Matrix4x4 Matrix4x4::Inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  Vector4 v = Multiply({p.x, p.y, p.z, 1.0f});
  // A zero w is replaced by 1, leaving the coordinates undivided.
  float w = v.w != 0.0f ? v.w : 1.0f;
  return {v.x / w, v.y / w, v.z / w};
}

Vector4 Matrix4x4::Multiply(const Vector4& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

std::string FormatGeneral(float value) {
  char buffer[32];
  // Large values switch to exponent form: 100000000 becomes "1e+08". The longest result fits
  // easily in the buffer.
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

}  // namespace chimera
