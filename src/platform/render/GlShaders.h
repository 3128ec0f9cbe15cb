#pragma once
// The shaders, without their version line: the device puts "#version 330 core" or
// "#version 300 es" in front, so the same text runs on desktop GL and on phones.

namespace chimera::shaders {

// Diffuse light is worked out once per vertex rather than once per pixel: software GL spends
// most of a frame shading pixels, and on these low, smooth shapes the two look the same.
inline constexpr const char* kLighting = R"(
uniform bool uLit;
uniform vec3 uTowardLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
vec4 Lit(vec3 normal, vec4 color) {
  if (!uLit) return color;
  float facing = max(dot(normalize(normal), uTowardLight), 0.0);
  return vec4(color.rgb * (uAmbient + uLightColor * facing), color.a);
}
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vColor = Lit(mat3(aNormal0, aNormal1, aNormal2) * aNormal, aColor);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Small meshes drawn many times are put together on the CPU already in world space (GL
// implementations without a GPU instance slowly), so this one only projects.
inline constexpr const char* kBatchVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = Lit(aNormal, aColor);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
  vTexCoord = aTexCoord;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vTexCoord) * vColor; }
)";

}  // namespace chimera::shaders
