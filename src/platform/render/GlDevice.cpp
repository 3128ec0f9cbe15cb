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
// Meshes this small, drawn more than once, are put together on the CPU rather than instanced.
constexpr size_t kBatchVertices = 300;

uint8_t Unorm(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
constexpr int kOverlayFloats = 8;  // x, y, u, v, r, g, b, a
constexpr int kLineFloats = 7;     // x, y, z, r, g, b, a
// The overlay run of plain-colour quads, in place of a texture name.
constexpr unsigned kPlainQuads = ~0u;
// How many runs back an overlay quad looks for a run of its texture it may join.
constexpr int kOverlayLookBack = 32;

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

// The body may be preceded by shared text (a function it calls), or by nothing.
GLuint Compile(GLenum stage, const char* shared, const char* body, std::string& error) {
  const char* header = GlIsDesktop() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
  const char* sources[] = {header, shared, body};
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 3, sources, nullptr);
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

GLuint Link(const char* vertexShared, const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexShared, vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, "", fragment, error);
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

}  // namespace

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
  ~GpuTexture() { glDeleteTextures(1, &texture); }
};

struct GlDevice::BatchVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
};

/// The world-space vertices of one batched run, kept while the run stays the same.
struct GlDevice::Batch {
  GLuint array = 0, vertices = 0, indices = 0;
  uint64_t meshIdentity = 0;
  uint32_t meshVersion = 0;
  uint64_t lastUsed = 0;  // the frame it was last drawn in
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
  glDeleteProgram(instancedProgram_.program);
  glDeleteProgram(batchedProgram_.program);
  glDeleteProgram(lineProgram_);
  glDeleteProgram(overlayProgram_);
  glDeleteProgram(plainOverlayProgram_);
  GLuint buffers[] = {instanceBuffer_, lineBuffer_, overlayBuffer_};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {lineArray_, overlayArray_};
  glDeleteVertexArrays(2, arrays);
}

bool GlDevice::Init(std::string& error) {
  if (GlVersion() < (GlIsDesktop() ? 33 : 30)) {
    error = "the GL context is version " + std::to_string(GlVersion()) + "; 3.3 (or GLES 3.0) is needed";
    return false;
  }
  if (!LoadMeshProgram(shaders::kMeshVertex, instancedProgram_, error) ||
      !LoadMeshProgram(shaders::kBatchVertex, batchedProgram_, error))
    return false;
  lineProgram_ = Link("", shaders::kLineVertex, shaders::kLineFragment, error);
  if (lineProgram_) overlayProgram_ = Link("", shaders::kOverlayVertex, shaders::kOverlayFragment, error);
  // Plain-colour quads (a panel, a screen-wide tint) sample nothing: they shade as meshes do.
  if (overlayProgram_) plainOverlayProgram_ = Link("", shaders::kOverlayVertex, shaders::kMeshFragment, error);
  if (!plainOverlayProgram_) return false;
  uLineViewProjection_ = glGetUniformLocation(lineProgram_, "uViewProjection");
  uScreenSize_ = glGetUniformLocation(overlayProgram_, "uScreenSize");
  uTexture_ = glGetUniformLocation(overlayProgram_, "uTexture");
  uPlainScreenSize_ = glGetUniformLocation(plainOverlayProgram_, "uScreenSize");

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
  glBindVertexArray(0);
  return true;
}

bool GlDevice::LoadMeshProgram(const char* vertexShader, MeshProgram& out, std::string& error) {
  out.program = Link(shaders::kLighting, vertexShader, shaders::kMeshFragment, error);
  if (!out.program) return false;
  out.viewProjection = glGetUniformLocation(out.program, "uViewProjection");
  out.lit = glGetUniformLocation(out.program, "uLit");
  out.towardLight = glGetUniformLocation(out.program, "uTowardLight");
  out.lightColor = glGetUniformLocation(out.program, "uLightColor");
  out.ambient = glGetUniformLocation(out.program, "uAmbient");
  return true;
}

void GlDevice::BeginFrame(int width, int height, const Color& background) {
  ++frame_;
  // Batches no run used last frame are let go.
  std::erase_if(batches_, [&](const auto& batch) { return batch->lastUsed + 1 < frame_; });
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!warmedUp_) {
    warmedUp_ = true;
    WarmUp();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  ForgetUnused();
}

void GlDevice::WarmUp() {
  // A driver builds the machine code for a way of drawing (program, blending, depth, winding,
  // instanced or not) the first time a draw call asks for it: the software rasteriser takes
  // milliseconds for each, and so do many phones' drivers. Left to the scene, the first frame of
  // the game scene paid for every way it draws at once (13 ms here, a dropped frame); drawn
  // once each in the first frame, under the loading screen, none is new later. The triangle is
  // a few pixels in the middle, and the frame is cleared again after it.
  Mesh triangle;
  triangle.vertices = {Vector3(0, 0, 0.5f), Vector3(1, 0, 0.5f), Vector3(0, 1, 0.5f)};
  triangle.normals = {Vector3::Back(), Vector3::Back(), Vector3::Back()};
  triangle.triangles = {0, 1, 2};
  MeshInstance instance{};
  for (int i = 0; i < 3; ++i) instance.model[i * 5] = 0.01f, instance.normal[i * 4] = 1;
  instance.model[15] = 1;
  const int drawCalls = drawCalls_;
  for (bool onTop : {false, true}) {
    MeshPass pass;
    pass.viewProjection = Matrix4x4::Identity();
    pass.hasLight = true;
    pass.onTop = onTop;
    for (bool batched : {false, true}) {
      for (bool transparent : {false, true}) {
        for (bool mirrored : {false, true}) {
          const uint32_t count = batched ? 2 : 1;
          pass.runs.push_back(
              DrawRun{&triangle, true, transparent, mirrored, static_cast<uint32_t>(pass.instances.size()), count});
          for (float& channel : instance.color) channel = transparent ? 0.5f : 1.0f;
          pass.instances.insert(pass.instances.end(), count, instance);
        }
      }
    }
    DrawMeshes(pass);
  }
  meshes_.erase(triangle.identity.value());
  drawCalls_ = drawCalls;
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
    for (GLuint location = 2; location <= 9; ++location) {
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

void GlDevice::SetPassUniforms(const MeshProgram& program, const MeshPass& pass) {
  glUseProgram(program.program);
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, pass.viewProjection.m);
  glUniform3f(program.towardLight, pass.towardLight.x, pass.towardLight.y, pass.towardLight.z);
  glUniform3f(program.lightColor, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
  glUniform3f(program.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
}

void GlDevice::DrawMeshes(const MeshPass& pass) {
  if (pass.runs.empty()) return;
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  if (pass.onTop) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    // Further materials of a renderer paint over its first at the same depth.
    glDepthFunc(GL_LEQUAL);
  }
  // Each state is set only where a run needs it changed: every GL call costs the driver (and a
  // browser's WebGL far more), and most runs draw the way the one before did.
  for (const MeshProgram* program : {&batchedProgram_, &instancedProgram_}) SetPassUniforms(*program, pass);
  unsigned program = 0;
  GLenum frontFace = 0;
  int lit = -1, transparent = -1;
  bool instancesUploaded = false;
  for (const DrawRun& run : pass.runs) {
    const bool batched = run.count > 1 && run.mesh->vertices.size() <= kBatchVertices;
    if (!batched && !instancesUploaded) {
      // One buffer for every instanced run of the pass, grown when it must be.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
      const size_t bytes = pass.instances.size() * sizeof(MeshInstance);
      if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass.instances.data());
      instancesUploaded = true;
    }
    const MeshProgram& runProgram = batched ? batchedProgram_ : instancedProgram_;
    if (std::exchange(program, runProgram.program) != runProgram.program) {
      glUseProgram(runProgram.program);
      lit = -1;  // each program keeps its own
    }
    // Left-handed: what faces the viewer winds clockwise on screen, unless the model mirrors it.
    const GLenum face = run.mirrored ? GL_CCW : GL_CW;
    if (std::exchange(frontFace, face) != face) glFrontFace(face);
    const int runLit = run.lit && pass.hasLight ? 1 : 0;
    if (std::exchange(lit, runLit) != runLit) glUniform1i(runProgram.lit, runLit);
    const int runTransparent = run.transparent ? 1 : 0;
    if (std::exchange(transparent, runTransparent) != runTransparent) {
      if (run.transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // A see-through surface lying on a solid one (a part held on its own preview) would win
        // or lose the depth test pixel by pixel and flicker; pushed back a hair, the solid one
        // always wins where they meet.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 8.0f);
      } else {
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
      }
    }
    if (batched)
      DrawBatched(pass, run);
    else
      DrawInstanced(pass, run);
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlDevice::DrawInstanced(const MeshPass& pass, const DrawRun& run) {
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
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
  ++drawCalls_;
}

void GlDevice::DrawBatched(const MeshPass& pass, const DrawRun& run) {
  const Mesh& mesh = *run.mesh;
  // A run is drawn from the batch that last held the same mesh as often, wherever the run now
  // falls in the drawing order, so that what stood still is not put together again.
  const uint64_t identity = mesh.identity.value();
  auto found = std::find_if(batches_.begin(), batches_.end(), [&](const auto& batch) {
    return batch->lastUsed != frame_ && batch->meshIdentity == identity && batch->instances.size() == run.count;
  });
  if (found == batches_.end()) {
    auto batch = std::make_unique<Batch>();
    glGenVertexArrays(1, &batch->array);
    glGenBuffers(1, &batch->vertices);
    glGenBuffers(1, &batch->indices);
    glBindVertexArray(batch->array);
    glBindBuffer(GL_ARRAY_BUFFER, batch->vertices);
    FloatAttribute(0, 3, sizeof(BatchVertex), offsetof(BatchVertex, position));
    FloatAttribute(1, 3, sizeof(BatchVertex), offsetof(BatchVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex), Offset(offsetof(BatchVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch->indices);
    batches_.push_back(std::move(batch));
    found = std::prev(batches_.end());
  }
  Batch& batch = **found;
  batch.lastUsed = frame_;
  glBindVertexArray(batch.array);
  const MeshInstance* instances = pass.instances.data() + run.first;
  const bool sameMesh = batch.meshIdentity == identity && batch.meshVersion == mesh.version;
  const bool sameCount = batch.instances.size() == run.count;
  // A run whose mesh and instances are as they were is drawn from what is already there.
  if (!sameMesh || !sameCount ||
      std::memcmp(batch.instances.data(), instances, run.count * sizeof(MeshInstance)) != 0) {
    const size_t count = mesh.vertices.size();
    const bool hasNormals = mesh.normals.size() == count;
    std::vector<BatchVertex>& out = batchScratch_;
    out.resize(count * run.count);
    BatchVertex* v = out.data();
    for (uint32_t i = 0; i < run.count; ++i) {
      const float* m = instances[i].model;
      const float* n = instances[i].normal;
      const uint8_t color[4] = {Unorm(instances[i].color[0]), Unorm(instances[i].color[1]),
                                Unorm(instances[i].color[2]), Unorm(instances[i].color[3])};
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
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(out.size() * sizeof(BatchVertex)), out.data(),
                 GL_DYNAMIC_DRAW);
    if (!sameMesh || !sameCount) {
      // Each copy's indices point at its own vertices; ones outside the mesh draw nothing.
      bool indicesValid = mesh.triangles.size() % 3 == 0;
      for (uint32_t index : mesh.triangles) indicesValid = indicesValid && index < count;
      std::vector<uint32_t> indices;
      if (indicesValid) {
        indices.reserve(mesh.triangles.size() * run.count);
        for (uint32_t i = 0; i < run.count; ++i) {
          for (uint32_t index : mesh.triangles) indices.push_back(index + i * static_cast<uint32_t>(count));
        }
      }
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_DYNAMIC_DRAW);
      batch.indexCount = static_cast<GLsizei>(indices.size());
    }
    batch.meshIdentity = identity;
    batch.meshVersion = mesh.version;
    batch.instances.assign(instances, instances + run.count);
  }
  if (batch.indexCount == 0) return;
  glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

unsigned GlDevice::TextureFor(const OverlayDrawList& overlay, int id) {
  if (id == 0) return kPlainQuads;
  const OverlayTexture* texture = overlay.FindTexture(id);
  if (!texture) return 0;
  std::unique_ptr<GpuTexture>& slot = textures_[id];
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    glGenTextures(1, &slot->texture);
    slot->version = texture->version + 1;
  }
  if (slot->version != texture->version) {
    slot->version = texture->version;
    const size_t expected = static_cast<size_t>(std::max(texture->width, 0)) *
                            static_cast<size_t>(std::max(texture->height, 0)) * texture->BytesPerTexel();
    slot->usable = texture->width > 0 && texture->height > 0 && texture->texels.size() == expected;
    if (!slot->usable) {
      log_.Error("overlay texture " + std::to_string(id) + " is " + std::to_string(texture->width) + "x" +
                 std::to_string(texture->height) + " but holds " + std::to_string(texture->texels.size()) +
                 " bytes; its quads are not drawn");
    } else {
      glBindTexture(GL_TEXTURE_2D, slot->texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      UploadTexels(*texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
  }
  return slot->usable ? slot->texture : 0;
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
    const unsigned texture = TextureFor(overlay, q.texture);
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
      textureRuns_.push_back({texture, 0, 0, x0, y0, x1, y1});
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
  if (textureRuns_.empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(plainOverlayProgram_);
  glUniform2f(uPlainScreenSize_, static_cast<float>(width), static_cast<float>(height));
  glUseProgram(overlayProgram_);
  glUniform2f(uScreenSize_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  unsigned program = overlayProgram_;
  glBindVertexArray(overlayArray_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  for (const TextureRun& run : textureRuns_) {
    const bool plain = run.texture == kPlainQuads;
    const unsigned runProgram = plain ? plainOverlayProgram_ : overlayProgram_;
    if (std::exchange(program, runProgram) != runProgram) glUseProgram(runProgram);
    if (!plain) glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlDevice::DrawLines(const Matrix4x4& viewProjection, const std::vector<DebugLine>& lines) {
  if (lines.empty()) return;
  scratch_.clear();
  for (const DebugLine& line : lines) {
    for (const Vector3& p : {line.from, line.to})
      scratch_.insert(scratch_.end(), {p.x, p.y, p.z, line.color.r, line.color.g, line.color.b, line.color.a});
  }
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(lineProgram_);
  glUniformMatrix4fv(uLineViewProjection_, 1, GL_FALSE, viewProjection.m);
  glBindVertexArray(lineArray_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
  ++drawCalls_;
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlDevice::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The screen shows no alpha; blending may have left some in the buffer.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

void GlDevice::EndFrame() {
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

int GlDevice::TakeDrawCalls() {
  int calls = drawCalls_;
  drawCalls_ = 0;
  return calls;
}

void GlDevice::ForgetUnused() {
  std::erase_if(meshes_, [&](const auto& entry) { return entry.second->lastUsed + kUnusedFrames < frame_; });
}

}  // namespace chimera
