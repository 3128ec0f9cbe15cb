#include "platform/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/GlShaders.h"
#include "platform/render/OverlayDrawList.h"

namespace chimera {

namespace {

// A mesh's GPU copy is dropped after this many frames without being drawn.
constexpr uint64_t kUnusedFrames = 120;

constexpr GLsizei kInstanceStride = sizeof(MeshInstance);
constexpr int kOverlayFloats = 8;  // x, y, u, v, r, g, b, a
constexpr int kLineFloats = 7;     // x, y, z, r, g, b, a

std::string ShaderLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.c_str();
}

GLuint Compile(GLenum stage, const char* body, std::string& error) {
  const char* header = epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
  const char* sources[] = {header, body};
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 2, sources, nullptr);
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

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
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

std::unique_ptr<GlDevice> GlDevice::Create(Log& log, std::string& error) {
  std::unique_ptr<GlDevice> device(new GlDevice(log));
  if (!device->Init(error)) return nullptr;
  return device;
}

GlDevice::GlDevice(Log& log) : log_(log) {}

GlDevice::~GlDevice() {
  meshes_.clear();
  textures_.clear();
  glDeleteProgram(meshProgram_);
  glDeleteProgram(lineProgram_);
  glDeleteProgram(overlayProgram_);
  GLuint buffers[] = {instanceBuffer_, lineBuffer_, overlayBuffer_};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {lineArray_, overlayArray_};
  glDeleteVertexArrays(2, arrays);
  glDeleteTextures(1, &whiteTexture_);
}

bool GlDevice::Init(std::string& error) {
  if (epoxy_gl_version() < (epoxy_is_desktop_gl() ? 33 : 30)) {
    error = "the GL context is version " + std::to_string(epoxy_gl_version()) + "; 3.3 (or GLES 3.0) is needed";
    return false;
  }
  meshProgram_ = Link(shaders::kMeshVertex, shaders::kMeshFragment, error);
  if (meshProgram_) lineProgram_ = Link(shaders::kLineVertex, shaders::kLineFragment, error);
  if (lineProgram_) overlayProgram_ = Link(shaders::kOverlayVertex, shaders::kOverlayFragment, error);
  if (!overlayProgram_) return false;
  uMeshViewProjection_ = glGetUniformLocation(meshProgram_, "uViewProjection");
  uLit_ = glGetUniformLocation(meshProgram_, "uLit");
  uTowardLight_ = glGetUniformLocation(meshProgram_, "uTowardLight");
  uLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
  uAmbient_ = glGetUniformLocation(meshProgram_, "uAmbient");
  uLineViewProjection_ = glGetUniformLocation(lineProgram_, "uViewProjection");
  uScreenSize_ = glGetUniformLocation(overlayProgram_, "uScreenSize");
  uTexture_ = glGetUniformLocation(overlayProgram_, "uTexture");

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

  // Plain-colour quads sample this.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void GlDevice::BeginFrame(int width, int height, const Color& background) {
  ++frame_;
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ForgetUnused();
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_DYNAMIC_DRAW);
    // Indices past the vertices would read outside the buffer; such a mesh draws nothing.
    bool indicesValid = mesh.triangles.size() % 3 == 0;
    for (uint32_t index : mesh.triangles) indicesValid = indicesValid && index < mesh.vertices.size();
    gpu.indexCount = indicesValid ? static_cast<GLsizei>(mesh.triangles.size()) : 0;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.indexCount * sizeof(uint32_t)), mesh.triangles.data(), GL_STATIC_DRAW);
  }
  return gpu;
}

void GlDevice::DrawMeshes(const MeshPass& pass) {
  if (pass.runs.empty()) return;
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(uMeshViewProjection_, 1, GL_FALSE, pass.viewProjection.m);
  glUniform3f(uTowardLight_, pass.towardLight.x, pass.towardLight.y, pass.towardLight.z);
  glUniform3f(uLightColor_, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
  glUniform3f(uAmbient_, pass.ambient.r, pass.ambient.g, pass.ambient.b);

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(pass.instances.size() * sizeof(MeshInstance));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // a fresh buffer: no wait on the last frame's
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, pass.instances.data());

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  if (pass.onTop) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    // Further materials of a renderer paint over its first at the same depth.
    glDepthFunc(GL_LEQUAL);
  }
  for (const DrawRun& run : pass.runs) {
    GpuMesh& gpu = Upload(*run.mesh);
    if (gpu.indexCount == 0) continue;
    // Left-handed: what faces the viewer winds clockwise on screen, unless the model mirrors it.
    glFrontFace(run.mirrored ? GL_CCW : GL_CW);
    glUniform1i(uLit_, run.lit && pass.hasLight ? 1 : 0);
    if (run.transparent) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    glBindVertexArray(gpu.array);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = static_cast<size_t>(run.first) * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
    }
    for (GLuint column = 0; column < 3; ++column) {
      glVertexAttribPointer(6 + column, 3, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(MeshInstance, normal) + column * 3 * sizeof(float)));
    }
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(MeshInstance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

unsigned GlDevice::TextureFor(const OverlayDrawList& overlay, int id) {
  if (id == 0) return whiteTexture_;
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
    const size_t expected = static_cast<size_t>(std::max(texture->width, 0)) * static_cast<size_t>(std::max(texture->height, 0)) * 4;
    slot->usable = texture->width > 0 && texture->height > 0 && texture->rgba.size() == expected;
    if (!slot->usable) {
      log_.Error("overlay texture " + std::to_string(id) + " is " + std::to_string(texture->width) + "x" + std::to_string(texture->height) + " but holds " +
                 std::to_string(texture->rgba.size()) + " bytes; its quads are not drawn");
    } else {
      glBindTexture(GL_TEXTURE_2D, slot->texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->rgba.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
  }
  return slot->usable ? slot->texture : 0;
}

void GlDevice::DrawOverlay(const OverlayDrawList& overlay, int width, int height) {
  // Textures the overlay no longer has are freed.
  std::erase_if(textures_, [&](const auto& entry) { return overlay.FindTexture(entry.first) == nullptr; });
  if (overlay.quads.empty()) return;

  scratch_.clear();
  struct Batch {
    unsigned texture;
    GLint first;
    GLsizei count;
  };
  std::vector<Batch> batches;
  for (const OverlayQuad& q : overlay.quads) {
    unsigned texture = TextureFor(overlay, q.texture);
    if (!texture) continue;
    const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1},
                                 {q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
    GLint first = static_cast<GLint>(scratch_.size() / kOverlayFloats);
    for (const auto& c : corners) scratch_.insert(scratch_.end(), {c[0], c[1], c[2], c[3], q.color.r, q.color.g, q.color.b, q.color.a});
    if (!batches.empty() && batches.back().texture == texture) batches.back().count += 6;
    else batches.push_back({texture, first, 6});
  }
  if (batches.empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlayProgram_);
  glUniform2f(uScreenSize_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(overlayArray_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
  for (const Batch& batch : batches) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlDevice::DrawLines(const Matrix4x4& viewProjection, const std::vector<DebugLine>& lines) {
  if (lines.empty()) return;
  scratch_.clear();
  for (const DebugLine& line : lines) {
    for (const Vector3& p : {line.from, line.to}) scratch_.insert(scratch_.end(), {p.x, p.y, p.z, line.color.r, line.color.g, line.color.b, line.color.a});
  }
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(lineProgram_);
  glUniformMatrix4fv(uLineViewProjection_, 1, GL_FALSE, viewProjection.m);
  glBindVertexArray(lineArray_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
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
