#pragma once
// The shaders, without their version line: the device puts "#version 330 core" or
// "#version 300 es" in front, so the same text runs on desktop GL and on phones.

namespace chimera::shaders {

// The vertices of a mesh drawn instanced: its own, then each instance's model matrix, normal
// matrix, colour, pattern colour and surface (pattern, scale, rim, toon).
inline constexpr const char* kInstancedInputs = R"(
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
layout(location = 10) in vec4 aSecond;
layout(location = 11) in vec4 aSurface;
)";

// The vertices of meshes put together on the CPU, already in world space.
inline constexpr const char* kBatchedInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aSurface;
)";

// What a surface's vertices work out for its pixels. Facing the light, the rim, the fog and the
// place in the shadow map are all smooth over these low, rounded shapes, so they are worked out
// per vertex, and folded into two colours: what the surface shows without the light's direct
// light (ambient, rim and fog) and what the direct light adds at full strength. Software GL
// spends most of a frame shading pixels, and so do phones: the pixels only step the toon ramp
// and read the shadow map.
inline constexpr const char* kSurfaceVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uEye;
uniform bool uLit;
uniform vec3 uTowardLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uFog;  // start, 1 / (end - start); 0 for no fog
uniform vec3 uFogColor;
out vec4 vBase;
out vec3 vDirect;
out vec2 vRamp;  // a share of the direct light as it is, and the facing the toon step reads
out vec3 vShadowCoord;
// A second colour laid over the first by the mesh's own coordinates.
vec4 Paint(vec4 color, vec4 second, vec4 surface, vec3 local, vec3 localNormal) {
  int pattern = int(surface.x + 0.5);
  float scale = surface.y;
  float t = 0.0;
  if (pattern == 1) {  // gradient, bottom to top
    t = clamp(local.y * scale + 0.5, 0.0, 1.0);
  } else if (pattern == 2) {  // belly: the lower front
    t = smoothstep(0.25, 0.65, localNormal.z) * smoothstep(0.55, 0.1, localNormal.y);
  } else if (pattern == 3) {  // stripes around
    t = smoothstep(0.35, 0.65, abs(fract(local.y * scale) * 2.0 - 1.0));
  } else if (pattern == 4) {  // spots
    vec3 cell = fract(local * scale) - 0.5;
    t = 1.0 - smoothstep(0.18, 0.3, length(cell));
  }
  return vec4(mix(color.rgb, second.rgb, t * second.a), color.a);
}
void Surface(vec3 world, vec3 normal, vec4 color, vec4 surface) {
  vec3 n = normalize(normal);
  vec3 toEye = uEye - world;
  float distance = length(toEye);
  float fog = uFog.y > 0.0 ? clamp((distance - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
  vec3 base = color.rgb;
  vec3 direct = vec3(0.0);
  vRamp = vec2(0.0, -1.0);
  if (uLit) {
    float facing = dot(n, uTowardLight);
    float plain = max(facing, 0.0);
    float rim = 1.0 - max(dot(n, toEye / max(distance, 1e-4)), 0.0);
    rim *= rim;
    base = color.rgb * uAmbient + rim * rim * surface.z * (uLightColor * 0.3 + 0.15);
    direct = color.rgb * uLightColor;
    // The toon ramp: a soft step from the shade to the lit side, with a little of the plain
    // facing left in so that round shapes keep their roundness.
    vRamp = surface.w > 0.5 ? vec2(plain * 0.2, facing) : vec2(plain, -1.0);
  }
  vBase = vec4(mix(base, uFogColor, fog), color.a);
  vDirect = direct * (1.0 - fog);
  // Pushed a little along the normal, a surface never shadows itself.
  vec4 shadow = uLightViewProjection * vec4(world + n * 0.04, 1.0);
  vShadowCoord = shadow.xyz * 0.5 + 0.5;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kMeshVertex = R"(
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 color = Paint(aColor, aSecond, aSurface, aPosition, normalize(aNormal));
  Surface((model * vec4(aPosition, 1.0)).xyz, mat3(aNormal0, aNormal1, aNormal2) * aNormal, color, aSurface);
}
)";

// Small meshes drawn many times are put together on the CPU already in world space (GL
// implementations without a GPU instance slowly); they carry no pattern.
inline constexpr const char* kBatchVertex = R"(
void main() { Surface(aPosition, aNormal, aColor, vec4(0.0, 0.0, aSurface.z * 4.0, aSurface.w)); }
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec4 vBase;
in vec3 vDirect;
in vec2 vRamp;
out vec4 fragColor;
void main() { fragColor = vec4(vBase.rgb + vDirect * (vRamp.x + 0.8 * smoothstep(-0.02, 0.12, vRamp.y)), vBase.a); }
)";

// The same, where the light's shadow may fall: reading the map costs more than all the rest of
// a pixel, so only what lies within the shadow's reach reads it. One filtered read blends the
// lit-or-not of four texels: a soft edge.
inline constexpr const char* kShadowedSurfaceFragment = R"(
in vec4 vBase;
in vec3 vDirect;
in vec2 vRamp;
in vec3 vShadowCoord;
uniform float uShadowStrength;
uniform highp sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
  float direct = vRamp.x + 0.8 * smoothstep(-0.02, 0.12, vRamp.y);
  direct *= 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadowCoord));
  fragColor = vec4(vBase.rgb + vDirect * direct, vBase.a);
}
)";

// The outline: the mesh's back faces pushed out along their normals by a few pixels on screen,
// drawn in a dark shade of the surface's own colour, so only a rim of them shows around it.
inline constexpr const char* kOutlineCommon = R"(
uniform mat4 uViewProjection;
uniform vec2 uOutline;  // the width in clip units across x and y
uniform vec2 uFog;
uniform vec3 uEye;
out vec4 vColor;
void Outline(vec3 world, vec3 normal, vec4 color) {
  vec4 clip = uViewProjection * vec4(world, 1.0);
  vec2 across = (uViewProjection * vec4(normalize(normal), 0.0)).xy;
  float length2 = dot(across, across);
  if (length2 > 1e-10) clip.xy += across * inversesqrt(length2) * uOutline * clip.w;
  float fog = uFog.y > 0.0 ? clamp((distance(world, uEye) - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
  vColor = vec4(color.rgb * 0.28, 1.0 - fog);
  gl_Position = clip;
}
)";

inline constexpr const char* kOutlineMeshVertex = R"(
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  Outline((model * vec4(aPosition, 1.0)).xyz, mat3(aNormal0, aNormal1, aNormal2) * aNormal, aColor);
}
)";

inline constexpr const char* kOutlineBatchVertex = R"(
void main() { Outline(aPosition, aNormal, aColor); }
)";

// Far off, the outline fades with the fog rather than standing dark against it.
inline constexpr const char* kOutlineFragment = R"(
in vec4 vColor;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uFogColor, vColor.rgb, vColor.a), 1.0); }
)";

// Depth alone, from the light.
inline constexpr const char* kShadowMeshVertex = R"(
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* kShadowBatchVertex = R"(
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Bands across the whole screen at the far plane, drawn after the solid scene so that only what
// nothing covers is shaded: the sky's colour by how far above or below the horizon each band's
// edge looks, blended across the band.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform float uSkyBands;
out vec4 vColor;
void main() {
  vec2 corner = vec2((gl_VertexID & 1) == 1 ? 1.0 : -1.0, float(gl_VertexID / 2) / uSkyBands * 2.0 - 1.0);
  vec4 far = uInverseViewProjection * vec4(0.0, corner.y, 1.0, 1.0);
  float up = normalize(far.xyz / far.w - uEye).y;
  vec3 rgb = up > 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(up)) : mix(uSkyHorizon, uSkyBottom, sqrt(-up));
  vColor = vec4(rgb, 1.0);
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Sprites, premultiplied: the texture gives the shape, the vertex the colour.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
  vTexCoord = aTexCoord;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vTexCoord).a; }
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

inline constexpr const char* kColorFragment = R"(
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
