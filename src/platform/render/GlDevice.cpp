#include "platform/render/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlShaders.h"
#include "platform/render/OverlayDrawList.h"

namespace chimera {

namespace {

// A mesh's GPU copy is dropped after this many frames without being drawn.
constexpr uint64_t kUnusedFrames = 120;
// How long a frame waits for the one before it: a frame that needs longer is not waited for.
constexpr GLuint64 kFrameWaitNanoseconds = 1'000'000'000;

constexpr GLsizei kInstanceStride = sizeof(MeshInstance);

uint8_t Unorm(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
constexpr int kOverlayFloats = 8;  // x, y, u, v, r, g, b, a
constexpr int kLineFloats = 7;     // x, y, z, r, g, b, a
// The overlay run of plain-colour quads, in place of a texture name.
constexpr unsigned kPlainQuads = ~0u;
// How many runs back an overlay quad looks for a run of its texture it may join.
constexpr int kOverlayLookBack = 32;
// The mesh programs read the shadow map from this unit; every other texture uses unit 0.
constexpr int kShadowUnit = 1;
// Desktop GL's query of the samples that pass; GLES (and so WebGL) has none, and never asks.
#ifdef GL_SAMPLES_PASSED
constexpr GLenum kSamplesPassed = GL_SAMPLES_PASSED;
#else
constexpr GLenum kSamplesPassed = 0x8914;
#endif
// The sprite atlas: cells of this many texels, two by two.
constexpr int kSpriteCell = 64;

std::string ShaderLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.c_str();
}

// The body may be preceded by its inputs and by shared text (a function it calls), or by nothing.
GLuint Compile(GLenum stage, const char* inputs, const char* shared, const char* body, std::string& error) {
  const char* header = GlIsDesktop() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
  const char* sources[] = {header, inputs, shared, body};
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 4, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = "a shader does not compile: " + ShaderLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vertexInputs, const char* vertexShared, const char* vertex, const char* fragment,
            std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexInputs, vertexShared, vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, "", "", fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "a shader program does not link: " + ShaderLog(program, true);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void FloatAttribute(GLuint location, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, Offset(offset));
}

void ByteAttribute(GLuint location, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offset));
}

// The programs; several ways share one.
enum class ProgramKind : uint8_t {
  MeshSurface,
  BatchSurface,
  MeshShadowed,
  BatchShadowed,
  MeshOutline,
  BatchOutline,
  MeshShadow,
  BatchShadow,
  Sky,
  Sprite,
  Line,
  Overlay,
  PlainOverlay,
  Count
};

struct ProgramSource {
  const char* vertexInputs;
  const char* vertexShared;
  const char* vertex;
  const char* fragment;
};

// By ProgramKind.
const ProgramSource kProgramSources[] = {
    {shaders::kInstancedInputs, shaders::kSurfaceVertex, shaders::kMeshVertex, shaders::kSurfaceFragment},
    {shaders::kBatchedInputs, shaders::kSurfaceVertex, shaders::kBatchVertex, shaders::kSurfaceFragment},
    {shaders::kInstancedInputs, shaders::kSurfaceVertex, shaders::kMeshVertex, shaders::kShadowedSurfaceFragment},
    {shaders::kBatchedInputs, shaders::kSurfaceVertex, shaders::kBatchVertex, shaders::kShadowedSurfaceFragment},
    {shaders::kInstancedInputs, shaders::kOutlineCommon, shaders::kOutlineMeshVertex, shaders::kOutlineFragment},
    {shaders::kBatchedInputs, shaders::kOutlineCommon, shaders::kOutlineBatchVertex, shaders::kOutlineFragment},
    {shaders::kInstancedInputs, "", shaders::kShadowMeshVertex, shaders::kDepthFragment},
    {shaders::kBatchedInputs, "", shaders::kShadowBatchVertex, shaders::kDepthFragment},
    {"", "", shaders::kSkyVertex, shaders::kColorFragment},
    {"", "", shaders::kSpriteVertex, shaders::kSpriteFragment},
    {"", "", shaders::kLineVertex, shaders::kColorFragment},
    {"", "", shaders::kOverlayVertex, shaders::kOverlayFragment},
    // Plain-colour quads (a panel, a screen-wide tint) sample nothing.
    {"", "", shaders::kOverlayVertex, shaders::kColorFragment},
};
static_assert(std::size(kProgramSources) == static_cast<size_t>(ProgramKind::Count));

enum class Layout : uint8_t { Instanced, Batched, Overlay, Lines, Sky, Sprites };
enum class Blend : uint8_t { None, Alpha, Premultiplied };
enum class Cull : uint8_t { None, Back, Front };
enum class PolygonOffset : uint8_t { None, Clear, Shadow };
enum class Sampled : uint8_t { Nothing, Rgba, Alpha, Sprites };

/// What a way of drawing sets.
struct WayState {
  ProgramKind program;
  Layout layout;
  Blend blend;
  bool depthTest, depthWrite;
  Cull cull;
  PolygonOffset offset;
  bool shadowTarget;  // into the shadow map rather than onto the screen
  Sampled sampled;    // what its texture unit 0 holds
};

using Way = GlDevice::Way;
using P = ProgramKind;
using L = Layout;

// By Way. A see-through surface lying on a solid one (a part held on its own preview) would win
// or lose the depth test pixel by pixel and flicker; pushed back a hair, the solid one always
// wins where they meet. Shadow casters are pushed back from the light for the same reason.
const WayState kWays[] = {
    {P::MeshSurface, L::Instanced, Blend::None, true, true, Cull::Back, PolygonOffset::None, false, Sampled::Nothing},
    {P::BatchSurface, L::Batched, Blend::None, true, true, Cull::Back, PolygonOffset::None, false, Sampled::Nothing},
    {P::MeshShadowed, L::Instanced, Blend::None, true, true, Cull::Back, PolygonOffset::None, false, Sampled::Nothing},
    {P::BatchShadowed, L::Batched, Blend::None, true, true, Cull::Back, PolygonOffset::None, false, Sampled::Nothing},
    {P::MeshSurface, L::Instanced, Blend::Alpha, true, false, Cull::Back, PolygonOffset::Clear, false,
     Sampled::Nothing},
    {P::BatchSurface, L::Batched, Blend::Alpha, true, false, Cull::Back, PolygonOffset::Clear, false, Sampled::Nothing},
    {P::MeshOutline, L::Instanced, Blend::None, true, true, Cull::Front, PolygonOffset::None, false, Sampled::Nothing},
    {P::BatchOutline, L::Batched, Blend::None, true, true, Cull::Front, PolygonOffset::None, false, Sampled::Nothing},
    {P::MeshShadow, L::Instanced, Blend::None, true, true, Cull::Back, PolygonOffset::Shadow, true, Sampled::Nothing},
    {P::BatchShadow, L::Batched, Blend::None, true, true, Cull::Back, PolygonOffset::Shadow, true, Sampled::Nothing},
    {P::Sky, L::Sky, Blend::None, true, false, Cull::None, PolygonOffset::None, false, Sampled::Nothing},
    {P::Sprite, L::Sprites, Blend::Premultiplied, true, false, Cull::None, PolygonOffset::None, false,
     Sampled::Sprites},
    {P::MeshSurface, L::Instanced, Blend::None, false, true, Cull::Back, PolygonOffset::None, false, Sampled::Nothing},
    {P::BatchSurface, L::Batched, Blend::None, false, true, Cull::Back, PolygonOffset::None, false, Sampled::Nothing},
    {P::Line, L::Lines, Blend::Alpha, false, false, Cull::None, PolygonOffset::None, false, Sampled::Nothing},
    {P::PlainOverlay, L::Overlay, Blend::Alpha, false, false, Cull::None, PolygonOffset::None, false, Sampled::Nothing},
    {P::Overlay, L::Overlay, Blend::Alpha, false, false, Cull::None, PolygonOffset::None, false, Sampled::Rgba},
    {P::Overlay, L::Overlay, Blend::Alpha, false, false, Cull::None, PolygonOffset::None, false, Sampled::Alpha},
};
static_assert(std::size(kWays) == static_cast<size_t>(GlDevice::kWayCount));

const WayState& StateOf(Way way) { return kWays[static_cast<size_t>(way)]; }
// Winding matters only where faces are culled.
bool Mirrorable(Way way) { return StateOf(way).cull != Cull::None; }
// How many times the warm-up draws a way: mirrored and not, or with each kind of texture size.
int Variants(Way way) {
  const Sampled sampled = StateOf(way).sampled;
  if (sampled == Sampled::Rgba || sampled == Sampled::Alpha) return 4;
  return Mirrorable(way) ? 2 : 1;
}

}  // namespace

/// A linked program and the uniforms any of them has (-1 where it has none).
struct GlDevice::Program {
  GLuint id = 0;
  ProgramKind kind;
  GLint viewProjection, lightViewProjection, eye, towardLight, fog, lit, lightColor, ambient, fogColor, shadowStrength,
      shadowMap, outline, inverseViewProjection, skyTop, skyHorizon, skyBottom, skyBands, texture, screenSize;
  // What is set now, so that a pass's uniforms go up once per pass and program.
  const MeshPass* passUniforms = nullptr;
  uint64_t passFrame = 0;
  int litNow = -1;
  float outlineNow = -1;

  Program(GLuint program, ProgramKind made) : id(program), kind(made) {
    auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
    viewProjection = at("uViewProjection"), lightViewProjection = at("uLightViewProjection"), eye = at("uEye");
    towardLight = at("uTowardLight"), fog = at("uFog"), lit = at("uLit");
    lightColor = at("uLightColor"), ambient = at("uAmbient"), fogColor = at("uFogColor"),
    shadowStrength = at("uShadowStrength");
    shadowMap = at("uShadowMap"), outline = at("uOutline"), inverseViewProjection = at("uInverseViewProjection");
    skyTop = at("uSkyTop"), skyHorizon = at("uSkyHorizon"), skyBottom = at("uSkyBottom"), skyBands = at("uSkyBands");
    texture = at("uTexture"), screenSize = at("uScreenSize");
  }
  ~Program() { glDeleteProgram(id); }
};

struct GlDevice::GpuMesh {
  GLuint array = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;
  uint64_t lastUsed = 0;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &array);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
  }
};

struct GlDevice::GpuTexture {
  GLuint texture = 0;
  uint32_t version = 0;
  bool usable = false;
  bool alpha = false;
  ~GpuTexture() { glDeleteTextures(1, &texture); }
};

struct GlDevice::BatchVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  uint8_t surface[4];  // unused, unused, rim strength / 4, toon
};

struct GlDevice::SpriteVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
};

/// The world-space vertices of a group of batched runs, kept while the group stays the same.
struct GlDevice::Batch {
  GLuint array = 0, vertices = 0, indices = 0;
  std::vector<BatchPart> parts;  // its runs' meshes, in order
  uint64_t lastUsed = 0;         // the frame it was last drawn in
  GLsizei indexCount = 0;
  std::vector<MeshInstance> instances;
  ~Batch() {
    glDeleteVertexArrays(1, &array);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
  }
};

std::unique_ptr<GlDevice> GlDevice::Create(Log& log, std::string& error) {
  std::unique_ptr<GlDevice> device(new GlDevice(log));
  if (!device->Init(error)) return nullptr;
  return device;
}

GlDevice::GlDevice(Log& log) : log_(log) {}

GlDevice::~GlDevice() {
  if (lastFrameDrawn_) glDeleteSync(lastFrameDrawn_);
  meshes_.clear();
  textures_.clear();
  batches_.clear();
  programs_.clear();
  GLuint buffers[] = {instanceBuffer_, lineBuffer_, overlayBuffer_, spriteBuffer_};
  glDeleteBuffers(4, buffers);
  GLuint arrays[] = {lineArray_, overlayArray_, spriteArray_, skyArray_};
  glDeleteVertexArrays(4, arrays);
  GLuint textures[] = {shadowMap_, spriteAtlas_};
  glDeleteTextures(2, textures);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  for (PixelQueries& queries : queries_) {
    GLuint names[] = {queries.screen, queries.shadow};
    if (countsPixels_) glDeleteQueries(2, names);
  }
}

int GlDevice::WaysToWarm() {
  int count = 0;
  for (int way = 0; way < kWayCount; ++way) count += Variants(static_cast<Way>(way));
  return count;
}

bool GlDevice::Init(std::string& error) {
  if (GlVersion() < (GlIsDesktop() ? 33 : 30)) {
    error = "the GL context is version " + std::to_string(GlVersion()) + "; 3.3 (or GLES 3.0) is needed";
    return false;
  }
  for (const ProgramSource& source : kProgramSources) {
    GLuint program = Link(source.vertexInputs, source.vertexShared, source.vertex, source.fragment, error);
    if (!program) return false;
    programs_.push_back(std::make_unique<Program>(program, static_cast<ProgramKind>(programs_.size())));
    const Program& made = *programs_.back();
    glUseProgram(program);
    if (made.shadowMap >= 0) glUniform1i(made.shadowMap, kShadowUnit);
    if (made.texture >= 0) glUniform1i(made.texture, 0);
  }
  glUseProgram(0);
  if (!CreateShadowMap(error)) return false;
  CreateSpriteAtlas();

  glGenBuffers(1, &instanceBuffer_);

  glGenVertexArrays(1, &lineArray_);
  glGenBuffers(1, &lineBuffer_);
  glBindVertexArray(lineArray_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  FloatAttribute(0, 3, kLineFloats * sizeof(float), 0);
  FloatAttribute(1, 4, kLineFloats * sizeof(float), 3 * sizeof(float));

  glGenVertexArrays(1, &overlayArray_);
  glGenBuffers(1, &overlayBuffer_);
  glBindVertexArray(overlayArray_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  FloatAttribute(0, 2, kOverlayFloats * sizeof(float), 0);
  FloatAttribute(1, 2, kOverlayFloats * sizeof(float), 2 * sizeof(float));
  FloatAttribute(2, 4, kOverlayFloats * sizeof(float), 4 * sizeof(float));

  glGenVertexArrays(1, &spriteArray_);
  glGenBuffers(1, &spriteBuffer_);
  glBindVertexArray(spriteArray_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
  FloatAttribute(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
  FloatAttribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
  ByteAttribute(2, sizeof(SpriteVertex), offsetof(SpriteVertex, color));

  // The sky's triangle makes its corners from the vertex number alone.
  glGenVertexArrays(1, &skyArray_);
  glBindVertexArray(0);

  glDepthFunc(GL_LEQUAL);  // further materials of a renderer paint over its first at the same depth
  // Only desktop GL counts the samples that pass; WebGL tells only whether any did.
  countsPixels_ = GlIsDesktop();
  if (countsPixels_) {
    for (PixelQueries& queries : queries_) {
      glGenQueries(1, &queries.screen);
      glGenQueries(1, &queries.shadow);
    }
  }
  wayUsed_.assign(static_cast<size_t>(kWayCount) * 2, false);
  return true;
}

bool GlDevice::CreateShadowMap(std::string& error) {
  glGenTextures(1, &shadowMap_);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // Sixteen bits of depth are plenty over a few tens of metres, and half the memory.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  ++counters_.textureUploads;
  // Compared while filtered: each read blends the lit-or-not of four texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glActiveTexture(GL_TEXTURE0);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map cannot be drawn into (framebuffer status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

void GlDevice::CreateSpriteAtlas() {
  // White texels whose alpha is the shape, one shape per cell (BillboardShape's order).
  const int size = kSpriteCell * 2;
  std::vector<uint8_t> texels(static_cast<size_t>(size) * size * 4, 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int cell = (y / kSpriteCell) * 2 + x / kSpriteCell;
      // -1 to 1 across the cell
      const float u = (static_cast<float>(x % kSpriteCell) + 0.5f) / kSpriteCell * 2 - 1;
      const float v = (static_cast<float>(y % kSpriteCell) + 0.5f) / kSpriteCell * 2 - 1;
      const float r = std::sqrt(u * u + v * v);
      float alpha = 0;
      switch (static_cast<BillboardShape>(cell)) {
        case BillboardShape::Soft:
          alpha = std::pow(std::clamp(1 - r, 0.0f, 1.0f), 1.6f);
          break;
        case BillboardShape::Spark: {
          const float arms = std::min(std::fabs(u), std::fabs(v));
          alpha = std::clamp(1 - r, 0.0f, 1.0f) * std::clamp(1 - arms * 7, 0.0f, 1.0f) +
                  std::pow(std::clamp(1 - r * 2.2f, 0.0f, 1.0f), 2.0f);
          break;
        }
        case BillboardShape::Chip:
          alpha = std::max(std::fabs(u), std::fabs(v)) < 0.8f ? 1.0f : 0.0f;
          break;
        case BillboardShape::Ring:
          alpha = std::clamp(1 - std::fabs(r - 0.8f) * 9, 0.0f, 1.0f);
          break;
      }
      texels[static_cast<size_t>(y * size + x) * 4 + 3] = Unorm(alpha);
    }
  }
  glGenTextures(1, &spriteAtlas_);
  glBindTexture(GL_TEXTURE_2D, spriteAtlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  ++counters_.textureUploads;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlDevice::BeginFrame(int width, int height, const Color& background) {
  ++frame_;
  // Counts of this parity's frame two frames ago that were never read are dropped.
  queries_[frame_ % 2].screenAsked = queries_[frame_ % 2].shadowAsked = false;
  width_ = width, height_ = height;
  // Whatever else drew with GL since (the inspector) may have left any state behind.
  state_ = {};
  // Batches no run used last frame are let go.
  std::erase_if(batches_, [&](const auto& batch) { return batch->lastUsed + 1 < frame_; });
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  state_.framebuffer = 0;
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  state_.depthWrite = 1;
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!warmedUp_) {
    WarmUp();
    warmedUp_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state_.framebuffer = 0;
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    state_.depthWrite = 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  ForgetUnused();
}

void GlDevice::WarmUp() {
  // A driver builds the machine code for a way of drawing (program, blending, depth, culling,
  // winding, target, the formats of its vertices and textures) the first time a draw call asks
  // for it: the software rasteriser takes milliseconds for each, and so do many phones' drivers,
  // far more with an empty shader cache. Left to the scene, the first frame of the game scene
  // paid for every way it draws at once; drawn once each in the first frame, under the loading
  // screen, none is new later. Each is drawn with the vertex layout and textures it draws with
  // in a scene. The triangles are a few pixels, and the frame is cleared after them.
  Mesh triangle;
  triangle.vertices = {Vector3(0, 0, 0.5f), Vector3(1, 0, 0.5f), Vector3(0, 1, 0.5f)};
  triangle.normals = {Vector3::Back(), Vector3::Back(), Vector3::Back()};
  triangle.triangles = {0, 1, 2};
  MeshInstance instance{};
  for (int i = 0; i < 3; ++i) instance.model[i * 5] = 0.01f, instance.normal[i * 4] = 1;
  instance.model[15] = 1;
  std::fill(std::begin(instance.color), std::end(instance.color), 0.5f);
  MeshPass pass;
  pass.viewProjection = Matrix4x4::Identity();
  pass.hasLight = true;
  pass.shadow.enabled = true;
  pass.shadow.viewProjection = Matrix4x4::Identity();
  pass.atmosphere.fog = true;
  pass.instances.assign(2, instance);
  const DrawRun instanced{&triangle, true, false, false, 0, 1};
  DrawRun batched{&triangle, true, false, false, 0, 2};
  batched.batchable = true;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  instanceCapacity_ = std::max(instanceCapacity_, pass.instances.size() * sizeof(MeshInstance));
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(pass.instances.size() * sizeof(MeshInstance)),
                  pass.instances.data());

  const float points[3][kOverlayFloats] = {
      {0, 0, 0, 0, 1, 1, 1, 0.5f}, {2, 0, 1, 0, 1, 1, 1, 0.5f}, {0, 2, 0, 1, 1, 1, 1, 0.5f}};
  const int uploads = counters_.textureUploads;
  // Software GL also builds apart for drawing while samples are counted, as every pass of a
  // scene is: the warm-up counts them too, into a query it then forgets.
  GLuint counting = 0;
  if (countsPixels_) {
    glGenQueries(1, &counting);
    glBeginQuery(kSamplesPassed, counting);
  }
  for (int w = 0; w < kWayCount; ++w) {
    const Way way = static_cast<Way>(w);
    const WayState& state = StateOf(way);
    for (int variant = 0; variant < Variants(way); ++variant) {
      GpuTexture texture;
      if (state.sampled == Sampled::Rgba || state.sampled == Sampled::Alpha) {
        // Software GL builds apart for textures whose sides are powers of two and those that are
        // not: a texture of each kind, as wide and as high as the variant says.
        OverlayTexture texels;
        texels.width = variant & 1 ? 3 : 1;
        texels.height = variant & 2 ? 3 : 1;
        texels.format = state.sampled == Sampled::Alpha ? TexelFormat::Alpha : TexelFormat::Rgba;
        texels.texels.assign(static_cast<size_t>(texels.width * texels.height) * texels.BytesPerTexel(), 255);
        Way uploaded;
        Refresh(texture, texels, 0, uploaded);
      }
      Program& program = UseFor(way, Mirrorable(way) && variant == 1, pass);
      if (texture.texture) BindTexture(texture.texture);
      switch (state.layout) {
        case Layout::Instanced:
          DrawInstanced(instanced);
          break;
        case Layout::Batched:
          group_.assign(1, &batched);
          DrawGroup(pass, batched);
          break;
        case Layout::Overlay:
          glUniform2f(program.screenSize, 1000.0f, 1000.0f);
          glBindVertexArray(overlayArray_);
          glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
          glBufferData(GL_ARRAY_BUFFER, sizeof(points), points, GL_STREAM_DRAW);
          glDrawArrays(GL_TRIANGLES, 0, 3);
          CountDraw(1);
          break;
        case Layout::Lines:
          glBindVertexArray(lineArray_);
          glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
          glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 2 * kLineFloats, points, GL_STREAM_DRAW);
          glDrawArrays(GL_LINES, 0, 2);
          CountDraw(0);
          break;
        case Layout::Sky:
          DrawSky(pass);
          break;
        case Layout::Sprites: {
          const SpriteVertex corners[3] = {{{0, 0, 0.5f}, {0, 0}, {255, 255, 255, 128}},
                                           {{0.01f, 0, 0.5f}, {1, 0}, {255, 255, 255, 128}},
                                           {{0, 0.01f, 0.5f}, {0, 1}, {255, 255, 255, 128}}};
          glBindVertexArray(spriteArray_);
          glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
          glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STREAM_DRAW);
          glDrawArrays(GL_TRIANGLES, 0, 3);
          CountDraw(1);
          break;
        }
      }
      // The texture goes with this variant; nothing may stay bound to a deleted name.
      if (texture.texture) BindTexture(0);
      ++waysWarmed_;
    }
  }
  glBindVertexArray(0);
  if (countsPixels_) {
    glEndQuery(kSamplesPassed);
    glDeleteQueries(1, &counting);
  }
  meshes_.erase(triangle.identity.value());
  batches_.clear();
  // What the warm-up drew is no work of the scene's; the textures made before it are.
  counters_ = {};
  counters_.textureUploads = uploads;
}

GlDevice::Program& GlDevice::Use(Way way, bool mirrored) {
  const WayState& w = StateOf(way);
  mirrored = mirrored && Mirrorable(way);
  const size_t slot = static_cast<size_t>(way) * 2 + (mirrored ? 1 : 0);
  if (!wayUsed_[slot]) {
    wayUsed_[slot] = true;
    if (warmedUp_) ++counters_.newWays;
  }
  auto change = [&](auto& now, auto wanted) {
    if (now == wanted) return false;
    now = wanted;
    ++counters_.stateChanges;
    return true;
  };
  const unsigned framebuffer = w.shadowTarget ? shadowFramebuffer_ : 0;
  if (change(state_.framebuffer, framebuffer)) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (w.shadowTarget)
      glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    else
      glViewport(0, 0, width_, height_);
  }
  // The screen's samples are counted from its first draw of the frame on.
  if (!w.shadowTarget && warmedUp_) BeginPixels(false);
  Program& program = *programs_[static_cast<size_t>(w.program)];
  if (change(state_.program, static_cast<unsigned>(program.id))) glUseProgram(program.id);
  if (change(state_.blend, static_cast<int>(w.blend))) {
    if (w.blend == Blend::None) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (w.blend == Blend::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }
  if (change(state_.depthTest, w.depthTest ? 1 : 0)) {
    if (w.depthTest)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
  }
  if (change(state_.depthWrite, w.depthWrite ? 1 : 0)) glDepthMask(w.depthWrite ? GL_TRUE : GL_FALSE);
  if (change(state_.cull, static_cast<int>(w.cull))) {
    if (w.cull == Cull::None) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(w.cull == Cull::Back ? GL_BACK : GL_FRONT);
    }
  }
  // Left-handed: what faces the viewer winds clockwise on screen, unless the model mirrors it.
  if (w.cull != Cull::None && change(state_.frontFace, mirrored ? 1 : 0)) glFrontFace(mirrored ? GL_CCW : GL_CW);
  if (change(state_.offset, static_cast<int>(w.offset))) {
    if (w.offset == PolygonOffset::None) {
      glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
      glEnable(GL_POLYGON_OFFSET_FILL);
      if (w.offset == PolygonOffset::Clear)
        glPolygonOffset(1.0f, 8.0f);
      else
        glPolygonOffset(2.0f, 4.0f);
    }
  }
  if (w.sampled == Sampled::Sprites) BindTexture(spriteAtlas_);
  return program;
}

void GlDevice::BindTexture(unsigned texture) {
  if (state_.texture == texture) return;
  state_.texture = texture;
  ++counters_.stateChanges;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlDevice::CountDraw(int64_t triangles) {
  ++counters_.drawCalls;
  counters_.triangles += triangles;
}

GlDevice::Program& GlDevice::UseFor(Way way, bool mirrored, const MeshPass& pass) {
  Program& program = Use(way, mirrored);
  if (program.passUniforms != &pass || program.passFrame != frame_) SetPassUniforms(program, pass);
  return program;
}

void GlDevice::SetPassUniforms(Program& p, const MeshPass& pass) {
  // Sets whichever of them the program has.
  p.passUniforms = &pass;
  p.passFrame = frame_;
  p.litNow = -1;
  p.outlineNow = -1;
  const Atmosphere& air = pass.atmosphere;
  if (p.viewProjection >= 0) {
    // The shadow programs see from the light.
    const bool fromLight = p.kind == ProgramKind::MeshShadow || p.kind == ProgramKind::BatchShadow;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, fromLight ? pass.shadow.viewProjection.m : pass.viewProjection.m);
  }
  if (p.lightViewProjection >= 0) glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, pass.shadow.viewProjection.m);
  if (p.eye >= 0) glUniform3f(p.eye, pass.eye.x, pass.eye.y, pass.eye.z);
  if (p.towardLight >= 0) glUniform3f(p.towardLight, pass.towardLight.x, pass.towardLight.y, pass.towardLight.z);
  if (p.lightColor >= 0) glUniform3f(p.lightColor, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
  if (p.ambient >= 0) glUniform3f(p.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
  if (p.fog >= 0) {
    const float span = air.fogEnd - air.fogStart;
    glUniform2f(p.fog, air.fogStart, air.fog && span > 0 ? 1.0f / span : 0.0f);
  }
  if (p.fogColor >= 0) glUniform3f(p.fogColor, air.fogColor.r, air.fogColor.g, air.fogColor.b);
  if (p.shadowStrength >= 0) glUniform1f(p.shadowStrength, std::clamp(pass.shadow.strength, 0.0f, 1.0f));
  if (p.inverseViewProjection >= 0) {
    const Matrix4x4 inverse = pass.viewProjection.Inverse();
    glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, inverse.m);
  }
  if (p.skyTop >= 0) glUniform3f(p.skyTop, air.skyTop.r, air.skyTop.g, air.skyTop.b);
  if (p.skyHorizon >= 0) glUniform3f(p.skyHorizon, air.skyHorizon.r, air.skyHorizon.g, air.skyHorizon.b);
  if (p.skyBottom >= 0) glUniform3f(p.skyBottom, air.skyBottom.r, air.skyBottom.g, air.skyBottom.b);
}

GlDevice::GpuMesh& GlDevice::Upload(const Mesh& mesh) {
  std::unique_ptr<GpuMesh>& slot = meshes_[mesh.identity.value()];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->array);
    glGenBuffers(1, &slot->vertices);
    glGenBuffers(1, &slot->indices);
    glBindVertexArray(slot->array);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vertices);
    FloatAttribute(0, 3, 6 * sizeof(float), 0);
    FloatAttribute(1, 3, 6 * sizeof(float), 3 * sizeof(float));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->indices);
    // The instance attributes advance once per instance; their buffer offsets are set per run.
    for (GLuint location = 2; location <= 11; ++location) {
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
    slot->version = mesh.version + 1;  // differs, so the data goes up below
  }
  GpuMesh& gpu = *slot;
  gpu.lastUsed = frame_;
  if (gpu.version != mesh.version) {
    // A skinned mesh changes every frame but its triangles never do: after a deformation of
    // what is up already, only the vertices go up again.
    const bool trianglesKept = mesh.deformedFrom == gpu.version && mesh.version == gpu.version + 1;
    gpu.version = mesh.version;
    scratch_.resize(mesh.vertices.size() * 6);
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const Vector3& p = mesh.vertices[i];
      const Vector3 n = hasNormals ? mesh.normals[i] : Vector3::Up();
      float* out = &scratch_[i * 6];
      out[0] = p.x, out[1] = p.y, out[2] = p.z, out[3] = n.x, out[4] = n.y, out[5] = n.z;
    }
    glBindVertexArray(gpu.array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_DYNAMIC_DRAW);
    if (trianglesKept) return gpu;
    // Indices past the vertices would read outside the buffer; such a mesh draws nothing.
    bool indicesValid = mesh.triangles.size() % 3 == 0;
    for (uint32_t index : mesh.triangles) indicesValid = indicesValid && index < mesh.vertices.size();
    gpu.indexCount = indicesValid ? static_cast<GLsizei>(mesh.triangles.size()) : 0;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(static_cast<size_t>(gpu.indexCount) * sizeof(uint32_t)), mesh.triangles.data(),
                 GL_STATIC_DRAW);
  }
  return gpu;
}

namespace {

Way MeshWay(const DrawRun& run, bool onTop) {
  const bool batched = run.batchable;
  if (onTop) return batched ? Way::OnTopBatch : Way::OnTopMesh;
  if (run.transparent) return batched ? Way::ClearBatch : Way::ClearMesh;
  if (run.receivesShadow) return batched ? Way::ShadowedBatch : Way::ShadowedMesh;
  return batched ? Way::SolidBatch : Way::SolidMesh;
}

// Runs that go into one batch together: drawn the same way, and all still or all not.
bool SameBatch(const DrawRun& a, const DrawRun& b) {
  return a.batchable && b.batchable && a.transparent == b.transparent && a.lit == b.lit && a.mirrored == b.mirrored &&
         a.outline == b.outline && a.castsShadow == b.castsShadow && a.receivesShadow == b.receivesShadow &&
         a.still == b.still;
}

}  // namespace

template <class Draw>
void GlDevice::ForEachGroup(const MeshPass& pass, Phase phase, Draw&& draw) {
  const std::vector<DrawRun>& runs = pass.runs;
  for (size_t i = 0; i < runs.size();) {
    size_t end = i + 1;
    while (end < runs.size() && SameBatch(runs[i], runs[end])) ++end;
    const DrawRun& run = runs[i];
    const bool wanted = phase == Phase::All || (phase == Phase::Clear ? run.transparent : !run.transparent);
    if (wanted && !(phase == Phase::Outlines && run.outline <= 0) && !(phase == Phase::Shadow && !run.castsShadow)) {
      group_.clear();
      for (size_t k = i; k < end; ++k) group_.push_back(&runs[k]);
      draw(run);
    }
    i = end;
  }
}

void GlDevice::DrawGroup(const MeshPass& pass, const DrawRun& run) {
  if (!run.batchable) {
    DrawInstanced(run);
    return;
  }
  if (Batch* batch = BatchFor(pass, group_)) {
    glBindVertexArray(batch->array);
    glDrawElements(GL_TRIANGLES, batch->indexCount, GL_UNSIGNED_INT, nullptr);
    CountDraw(batch->indexCount / 3);
  }
}

void GlDevice::UploadInstances(const MeshPass& pass) {
  if (instancesOf_ == &pass && instancesFrame_ == frame_) return;
  instancesOf_ = &pass;
  instancesFrame_ = frame_;
  // One buffer for every instanced run of the pass, grown when it must be.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = pass.instances.size() * sizeof(MeshInstance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass.instances.data());
}

void GlDevice::DrawShadowMap(const MeshPass& pass) {
  if (!pass.shadow.enabled) return;
  // The map is cleared even without casters, so that last frame's shadows do not stay.
  Use(Way::ShadowMesh, false);
  glClear(GL_DEPTH_BUFFER_BIT);
  BeginPixels(true);
  UploadInstances(pass);
  ForEachGroup(pass, Phase::Shadow, [&](const DrawRun& run) {
    UseFor(run.batchable ? Way::ShadowBatch : Way::ShadowMesh, run.mirrored, pass);
    DrawGroup(pass, run);
  });
  EndPixels();
  glBindVertexArray(0);
}

void GlDevice::DrawMeshes(const MeshPass& pass) {
  if (pass.runs.empty() && !pass.atmosphere.sky) return;
  UploadInstances(pass);
  if (pass.onTop) {
    DrawRuns(pass, Phase::All);
  } else {
    // Solid runs, their outlines around them, then the sky where nothing solid is, then what
    // is see-through, so that it blends over all of it.
    DrawRuns(pass, Phase::Solid);
    DrawRuns(pass, Phase::Outlines);
    if (pass.atmosphere.sky) DrawSky(pass);
    DrawRuns(pass, Phase::Clear);
  }
  glBindVertexArray(0);
}

void GlDevice::DrawRuns(const MeshPass& pass, Phase phase) {
  const bool outlines = phase == Phase::Outlines;
  ForEachGroup(pass, phase, [&](const DrawRun& run) {
    const Way way = outlines ? (run.batchable ? Way::OutlineBatch : Way::OutlineMesh) : MeshWay(run, pass.onTop);
    Program& program = UseFor(way, run.mirrored, pass);
    if (outlines) {
      if (program.outlineNow != run.outline) {
        program.outlineNow = run.outline;
        glUniform2f(program.outline, run.outline * 2.0f / static_cast<float>(std::max(width_, 1)),
                    run.outline * 2.0f / static_cast<float>(std::max(height_, 1)));
      }
    } else {
      const int lit = run.lit && pass.hasLight ? 1 : 0;
      if (program.litNow != lit) {
        program.litNow = lit;
        glUniform1i(program.lit, lit);
      }
    }
    DrawGroup(pass, run);
  });
}

void GlDevice::DrawSky(const MeshPass& pass) {
  // Enough bands that the gradient's bends do not show.
  constexpr int kBands = 24;
  Program& program = UseFor(Way::Sky, false, pass);
  glUniform1f(program.skyBands, static_cast<float>(kBands));
  glBindVertexArray(skyArray_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kBands + 1));
  CountDraw(2 * kBands);
}

void GlDevice::DrawInstanced(const DrawRun& run) {
  GpuMesh& gpu = Upload(*run.mesh);
  if (gpu.indexCount == 0) return;
  glBindVertexArray(gpu.array);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t base = static_cast<size_t>(run.first) * sizeof(MeshInstance);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          Offset(base + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
  }
  for (GLuint column = 0; column < 3; ++column) {
    glVertexAttribPointer(6 + column, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                          Offset(base + offsetof(MeshInstance, normal) + column * 3 * sizeof(float)));
  }
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(MeshInstance, color)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(MeshInstance, second)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(MeshInstance, surface)));
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
  CountDraw(static_cast<int64_t>(gpu.indexCount / 3) * run.count);
}

GlDevice::Batch* GlDevice::BatchFor(const MeshPass& pass, const std::vector<const DrawRun*>& group) {
  parts_.clear();
  groupInstances_.clear();
  for (const DrawRun* run : group) {
    parts_.push_back({run->mesh->identity.value(), run->mesh->version, run->count});
    const MeshInstance* first = pass.instances.data() + run->first;
    groupInstances_.insert(groupInstances_.end(), first, first + run->count);
  }
  auto sameParts = [&](const Batch& batch, bool versions) {
    if (batch.parts.size() != parts_.size()) return false;
    for (size_t i = 0; i < parts_.size(); ++i) {
      const BatchPart& a = batch.parts[i];
      const BatchPart& b = parts_[i];
      if (a.identity != b.identity || a.count != b.count || (versions && a.version != b.version)) return false;
    }
    return true;
  };
  auto sameInstances = [&](const Batch& batch) {
    return std::memcmp(batch.instances.data(), groupInstances_.data(), groupInstances_.size() * sizeof(MeshInstance)) ==
           0;
  };
  // A group drawn again in the same frame (its shadow, its outline) uses what it was given.
  for (const auto& batch : batches_) {
    if (batch->lastUsed == frame_ && sameParts(*batch, true) && sameInstances(*batch))
      return batch->indexCount > 0 ? batch.get() : nullptr;
  }
  // A group is drawn from the batch that last held the same meshes as often, wherever it now
  // falls in the drawing order, so that what stood still is not put together again.
  auto found = std::find_if(batches_.begin(), batches_.end(),
                            [&](const auto& batch) { return batch->lastUsed != frame_ && sameParts(*batch, false); });
  if (found == batches_.end()) {
    auto batch = std::make_unique<Batch>();
    glGenVertexArrays(1, &batch->array);
    glGenBuffers(1, &batch->vertices);
    glGenBuffers(1, &batch->indices);
    glBindVertexArray(batch->array);
    glBindBuffer(GL_ARRAY_BUFFER, batch->vertices);
    FloatAttribute(0, 3, sizeof(BatchVertex), offsetof(BatchVertex, position));
    FloatAttribute(1, 3, sizeof(BatchVertex), offsetof(BatchVertex, normal));
    ByteAttribute(2, sizeof(BatchVertex), offsetof(BatchVertex, color));
    ByteAttribute(3, sizeof(BatchVertex), offsetof(BatchVertex, surface));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch->indices);
    batches_.push_back(std::move(batch));
    found = std::prev(batches_.end());
  }
  Batch& batch = **found;
  batch.lastUsed = frame_;
  glBindVertexArray(batch.array);
  const bool sameMeshes = sameParts(batch, true);
  // A group whose meshes and instances are as they were is drawn from what is already there.
  if (sameMeshes && sameInstances(batch)) return batch.indexCount > 0 ? &batch : nullptr;
  size_t vertexCount = 0;
  for (const DrawRun* run : group) vertexCount += run->mesh->vertices.size() * run->count;
  std::vector<BatchVertex>& out = batchScratch_;
  out.resize(vertexCount);
  BatchVertex* v = out.data();
  for (const DrawRun* run : group) {
    const Mesh& mesh = *run->mesh;
    const size_t count = mesh.vertices.size();
    const bool hasNormals = mesh.normals.size() == count;
    const MeshInstance* instances = pass.instances.data() + run->first;
    for (uint32_t i = 0; i < run->count; ++i) {
      const float* m = instances[i].model;
      const float* n = instances[i].normal;
      const uint8_t color[4] = {Unorm(instances[i].color[0]), Unorm(instances[i].color[1]),
                                Unorm(instances[i].color[2]), Unorm(instances[i].color[3])};
      const uint8_t surface[4] = {0, 0, Unorm(instances[i].surface[2] / 4), Unorm(instances[i].surface[3])};
      for (size_t k = 0; k < count; ++k, ++v) {
        const Vector3& p = mesh.vertices[k];
        const Vector3 q = hasNormals ? mesh.normals[k] : Vector3::Up();
        v->position[0] = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        v->position[1] = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        v->position[2] = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        v->normal[0] = n[0] * q.x + n[3] * q.y + n[6] * q.z;
        v->normal[1] = n[1] * q.x + n[4] * q.y + n[7] * q.z;
        v->normal[2] = n[2] * q.x + n[5] * q.y + n[8] * q.z;
        std::memcpy(v->color, color, 4);
        std::memcpy(v->surface, surface, 4);
      }
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(out.size() * sizeof(BatchVertex)), out.data(), GL_DYNAMIC_DRAW);
  if (!sameMeshes) {
    // Each copy's indices point at its own vertices; a mesh whose indices lie outside it draws
    // nothing.
    std::vector<uint32_t>& indices = indexScratch_;
    indices.clear();
    uint32_t base = 0;
    for (const DrawRun* run : group) {
      const Mesh& mesh = *run->mesh;
      const size_t count = mesh.vertices.size();
      bool indicesValid = mesh.triangles.size() % 3 == 0;
      for (uint32_t index : mesh.triangles) indicesValid = indicesValid && index < count;
      for (uint32_t i = 0; i < run->count; ++i, base += static_cast<uint32_t>(count)) {
        if (!indicesValid) continue;
        for (uint32_t index : mesh.triangles) indices.push_back(index + base);
      }
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_DYNAMIC_DRAW);
    batch.indexCount = static_cast<GLsizei>(indices.size());
  }
  batch.parts = parts_;
  batch.instances = groupInstances_;
  return batch.indexCount > 0 ? &batch : nullptr;
}

void GlDevice::DrawBillboards(const MeshPass& pass, const std::vector<Billboard>& billboards, const Vector3& right,
                              const Vector3& up) {
  if (billboards.empty()) return;
  // Every shape is a cell of one atlas, so all of them go in one draw call.
  spriteScratch_.resize(billboards.size() * 6);
  SpriteVertex* v = spriteScratch_.data();
  for (const Billboard& b : billboards) {
    const int cell = static_cast<int>(b.shape);
    const float u0 = static_cast<float>(cell % 2) * 0.5f, v0 = static_cast<float>(cell / 2) * 0.5f;
    const float u1 = u0 + 0.5f, v1 = v0 + 0.5f;
    const float c = std::cos(b.angle) * b.size * 0.5f, s = std::sin(b.angle) * b.size * 0.5f;
    const Vector3 across = right * c + up * s, along = up * c - right * s;
    const uint8_t color[4] = {Unorm(b.color.r), Unorm(b.color.g), Unorm(b.color.b), Unorm(b.color.a)};
    const Vector3 corners[4] = {b.position - across - along, b.position + across - along, b.position + across + along,
                                b.position - across + along};
    const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
      *v = {{corners[k].x, corners[k].y, corners[k].z}, {uvs[k][0], uvs[k][1]}, {}};
      std::memcpy(v->color, color, 4);
      ++v;
    }
  }
  UseFor(Way::Sprites, false, pass);
  glBindVertexArray(spriteArray_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteScratch_.size() * sizeof(SpriteVertex)),
               spriteScratch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteScratch_.size()));
  CountDraw(static_cast<int64_t>(billboards.size()) * 2);
  glBindVertexArray(0);
}

unsigned GlDevice::TextureFor(const OverlayDrawList& overlay, int id, Way& way) {
  way = Way::OverlayPlain;
  if (id == 0) return kPlainQuads;
  const OverlayTexture* texture = overlay.FindTexture(id);
  if (!texture) return 0;
  std::unique_ptr<GpuTexture>& slot = textures_[id];
  if (!slot) slot = std::make_unique<GpuTexture>();
  return Refresh(*slot, *texture, id, way);
}

unsigned GlDevice::Refresh(GpuTexture& slot, const OverlayTexture& texture, int id, Way& way) {
  if (!slot.texture) {
    glGenTextures(1, &slot.texture);
    slot.version = texture.version + 1;
  }
  if (slot.version != texture.version) {
    slot.version = texture.version;
    const size_t expected = static_cast<size_t>(std::max(texture.width, 0)) *
                            static_cast<size_t>(std::max(texture.height, 0)) * texture.BytesPerTexel();
    slot.usable = texture.width > 0 && texture.height > 0 && texture.texels.size() == expected;
    slot.alpha = texture.format == TexelFormat::Alpha;
    if (!slot.usable) {
      log_.Error("overlay texture " + std::to_string(id) + " is " + std::to_string(texture.width) + "x" +
                 std::to_string(texture.height) + " but holds " + std::to_string(texture.texels.size()) +
                 " bytes; its quads are not drawn");
    } else {
      BindTexture(slot.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      UploadTexels(texture);
      ++counters_.textureUploads;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
  }
  // On the web an alpha texture goes up as white texels, so it reads as any RGBA one does.
  way = slot.alpha && GlIsDesktop() ? Way::OverlayAlpha : Way::OverlayRgba;
  return slot.usable ? slot.texture : 0;
}

void GlDevice::UploadTexels(const OverlayTexture& texture) {
  const std::vector<uint8_t>& texels = texture.texels;
  const bool alpha = texture.format == TexelFormat::Alpha;
  if (GlIsDesktop()) {
    // An alpha texture is kept as one channel, and the swizzle gives the shader white texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alpha ? GL_ONE : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alpha ? GL_ONE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alpha ? GL_ONE : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha ? GL_RED : GL_ALPHA);
    if (alpha) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
      return;
    }
  }
  if (!alpha) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    return;
  }
  // WebGL has no swizzle: the white texels are made for the upload alone.
  std::vector<uint8_t> rgba(texels.size() * 4, 255);
  for (size_t i = 0; i < texels.size(); ++i) rgba[i * 4 + 3] = texels[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void GlDevice::DrawOverlay(const OverlayDrawList& overlay, int width, int height) {
  // Textures the overlay no longer has are freed.
  std::erase_if(textures_, [&](const auto& entry) { return overlay.FindTexture(entry.first) == nullptr; });
  if (overlay.quads.empty()) return;

  // Each texture change is a draw call of its own. A quad may join an earlier run of its texture
  // when none of the quads drawn after that run overlap it: pixels that no two quads share blend
  // the same in any order, so the picture stays as drawn in order with fewer runs.
  textureRuns_.clear();
  quadRuns_.clear();
  for (const OverlayQuad& q : overlay.quads) {
    Way way;
    const unsigned texture = TextureFor(overlay, q.texture, way);
    const float x0 = std::min(q.x0, q.x1), x1 = std::max(q.x0, q.x1);
    const float y0 = std::min(q.y0, q.y1), y1 = std::max(q.y0, q.y1);
    // Clear or empty quads change no pixel.
    if (!texture || !(q.color.a > 0) || !(x0 < x1) || !(y0 < y1)) {
      quadRuns_.push_back(-1);
      continue;
    }
    int joined = -1;
    const int last = static_cast<int>(textureRuns_.size()) - 1;
    for (int r = last; r >= 0 && r > last - kOverlayLookBack; --r) {
      const TextureRun& run = textureRuns_[static_cast<size_t>(r)];
      if (run.texture == texture) {
        joined = r;
        break;
      }
      if (x0 < run.x1 && run.x0 < x1 && y0 < run.y1 && run.y0 < y1) break;
    }
    if (joined < 0) {
      textureRuns_.push_back({texture, way, 0, 0, x0, y0, x1, y1});
      joined = last + 1;
    }
    TextureRun& run = textureRuns_[static_cast<size_t>(joined)];
    run.count += 6;
    run.x0 = std::min(run.x0, x0), run.y0 = std::min(run.y0, y0);
    run.x1 = std::max(run.x1, x1), run.y1 = std::max(run.y1, y1);
    quadRuns_.push_back(joined);
  }
  if (textureRuns_.empty()) return;
  // The quads go into the vertex buffer run after run, each run's in the order they were added.
  int vertices = 0;
  for (TextureRun& run : textureRuns_) {
    run.first = vertices;
    vertices += run.count;
    run.count = 0;
  }
  scratch_.resize(static_cast<size_t>(vertices) * kOverlayFloats);
  for (size_t i = 0; i < overlay.quads.size(); ++i) {
    if (quadRuns_[i] < 0) continue;
    const OverlayQuad& q = overlay.quads[i];
    TextureRun& run = textureRuns_[static_cast<size_t>(quadRuns_[i])];
    const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1},
                                 {q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
    float* out = &scratch_[static_cast<size_t>(run.first + run.count) * kOverlayFloats];
    for (const auto& c : corners) {
      const float vertex[kOverlayFloats] = {c[0], c[1], c[2], c[3], q.color.r, q.color.g, q.color.b, q.color.a};
      out = std::copy(std::begin(vertex), std::end(vertex), out);
    }
    run.count += 6;
  }

  glBindVertexArray(overlayArray_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  // Each overlay program is told the screen's size once a frame.
  uint64_t sized[2] = {0, 0};
  for (const TextureRun& run : textureRuns_) {
    const Program& program = Use(run.way, false);
    const size_t which = run.way == Way::OverlayPlain ? 0 : 1;
    if (sized[which] != frame_) {
      sized[which] = frame_;
      glUniform2f(program.screenSize, static_cast<float>(width), static_cast<float>(height));
    }
    if (run.texture != kPlainQuads) BindTexture(run.texture);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    CountDraw(run.count / 3);
  }
  glBindVertexArray(0);
}

void GlDevice::DrawLines(const Matrix4x4& viewProjection, const std::vector<DebugLine>& lines) {
  if (lines.empty()) return;
  scratch_.clear();
  for (const DebugLine& line : lines) {
    for (const Vector3& p : {line.from, line.to})
      scratch_.insert(scratch_.end(), {p.x, p.y, p.z, line.color.r, line.color.g, line.color.b, line.color.a});
  }
  const Program& program = Use(Way::Lines, false);
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m);
  glBindVertexArray(lineArray_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
  CountDraw(0);
  glBindVertexArray(0);
}

void GlDevice::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The screen shows no alpha; blending may have left some in the buffer.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

void GlDevice::BeginPixels(bool shadow) {
  if (!countsPixels_) return;
  PixelQueries& queries = queries_[frame_ % 2];
  bool& asked = shadow ? queries.shadowAsked : queries.screenAsked;
  if (asked || activeQuery_) return;
  asked = true;
  activeQuery_ = shadow ? queries.shadow : queries.screen;
  glBeginQuery(kSamplesPassed, activeQuery_);
}

void GlDevice::EndPixels() {
  if (!activeQuery_) return;
  glEndQuery(kSamplesPassed);
  activeQuery_ = 0;
}

void GlDevice::EndFrame() {
  EndPixels();
  if (!GlCanWaitForFrames()) {
    glFlush();
    return;
  }
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (lastFrameDrawn_) {
    // The flush bit hands this frame over as well, so the wait also starts it drawing.
    glClientWaitSync(lastFrameDrawn_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
    glDeleteSync(lastFrameDrawn_);
  } else {
    glFlush();
  }
  lastFrameDrawn_ = drawn;
}

void GlDevice::Finish() { glFinish(); }

DrawCounters GlDevice::TakeCounters(bool finished) {
  DrawCounters counters = counters_;
  counters_ = {};
  if (!countsPixels_) return counters;
  // A frame's counts are read once GL is done with it: this one when it has finished, else the
  // one before, which the frame's end waited for.
  PixelQueries& queries = queries_[(frame_ + (finished ? 0 : 1)) % 2];
  auto read = [&](unsigned query, bool& asked, int64_t& out) {
    if (!asked) {
      out = 0;  // the frame had no such pass
      return;
    }
    GLuint available = GL_TRUE;
    if (!finished) glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) return;
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    out = samples;
    asked = false;
  };
  read(queries.shadow, queries.shadowAsked, counters.shadowPixels);
  read(queries.screen, queries.screenAsked, counters.pixels);
  return counters;
}

void GlDevice::ForgetUnused() {
  std::erase_if(meshes_, [&](const auto& entry) { return entry.second->lastUsed + kUnusedFrames < frame_; });
}

}  // namespace chimera
