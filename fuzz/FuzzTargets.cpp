/*
 * Feeds one input of raw bytes to a reader of outside data and checks what must hold afterwards.
 * Each target clears the shared fault string, hands the bytes over (through a file in a temporary
 * folder, except for the command line) and notes a broken rule in that string. The return value is
 * 0 either way, so a caller has to ask LastFault after the call and before the next one. The
 * string and the files are shared by the whole process without a lock, so targets must run one at
 * a time.
 */
#include "FuzzTargets.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshShape.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/settings/Settings.h"

namespace chimera::fuzz {

namespace {

// Checks assign to it and carry on, so when several fail in one call the last one is kept.
std::string fault;

// The stream is a temporary that closes at the end of the statement, so the whole file is on disk
// before a loader opens it. Truncating drops the tail of a longer earlier input.
void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A folder of this process's own, made once and left for the system's temporary-file cleaning.
const std::filesystem::path& Workspace() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "chimera-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, which is why the pattern is a writable string and
    // holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// The game's assets copied once, so that the input may name any committed prefab or asset.
const std::filesystem::path& AssetsCopy() {
  static const std::filesystem::path root = [] {
    // Types must be registered before the first load. Every loader here takes its root from this
    // function, so doing it in the one-time initialiser covers them all.
    RegisterAllTypes();
    std::filesystem::path copy = Workspace() / "assets";
    std::filesystem::copy(CHIMERA_SOURCE_DIR "/assets", copy, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(copy / "fuzz");
    return copy;
  }();
  return root;
}

// A quiet engine's loader over the copy of the assets.
JsonContentLoader& LoaderOf(Engine& engine) {
  engine.log().SetEcho(false);
  auto owned = std::make_unique<JsonContentLoader>(AssetsCopy().string());
  // Taken before the move: the engine owns the loader from the next line on, and the reference
  // must not outlive it.
  JsonContentLoader& loader = *owned;
  engine.SetContentLoader(std::move(owned));
  return loader;
}

// Loads the file with a fresh engine; a failed load must report where and leave nothing behind.
void Load(const std::string& path, bool asScene) {
  Engine engine;
  JsonContentLoader& loader = LoaderOf(engine);
  std::vector<std::string> problems;
  bool loaded = false;
  if (asScene) {
    std::vector<GameObject*> roots;
    loaded = loader.BuildScene(engine, path, roots, problems);
    if (!loaded && !roots.empty()) fault = "a failed scene handed back objects";
  } else {
    loaded = engine.LoadAsset(path, &problems) != nullptr;
  }
  // Result and problem list must agree: success with an empty list, or failure with at least one
  // entry.
  if (loaded && !problems.empty()) fault = "a load that succeeded reported " + problems.front();
  if (!loaded && problems.empty()) fault = "a load failed without saying why";
  if (!loaded && engine.ObjectCount() != 0) fault = "a failed load left objects behind";
}

}  // namespace

// Refers to the shared string itself, so copy it to keep it past the next target call.
const std::string& LastFault() { return fault; }

int ContentFile(const uint8_t* data, size_t size) {
  fault.clear();
  const std::string path = "fuzz/Input.json";
  Write(AssetsCopy() / path, data, size);
  Load(path, true);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A plain text search, so malformed JSON can reach the asset loader too. The quotes are part of
  // the match: "root" counts, "roots" does not. The second load gets an engine of its own.
  if (text.find("\"root\"") != std::string_view::npos || text.find("\"type\"") != std::string_view::npos)
    Load(path, false);
  return 0;
}

int SettingsFile(const uint8_t* data, size_t size) {
  fault.clear();
  const std::filesystem::path folder = Workspace() / "settings";
  std::error_code ignored;
  // Clears whatever the last input left in the folder, so each run depends on its own bytes alone.
  // The error code keeps a failed removal from throwing.
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  Write(folder / "settings.db", data, size);
  Engine engine;
  engine.log().SetEcho(false);
  {
    Settings settings(engine, folder);
    const int level = settings.GetInt("level");
    // The stored level may be any int: 7 becomes 8, but 2147483647 goes to 0 because adding one
    // would overflow.
    settings.SetInt("level", level == 2147483647 ? 0 : level + 1);
    settings.SetInt("Horn", 1);
    if (!settings.Save() && settings.persistent()) fault = "a save failed on a store that calls itself persistent";
    if (settings.persistent()) {
      // A second store on the same folder, so the value has to come from what was saved and not
      // from the first object's memory.
      Settings reopened(engine, folder);
      if (reopened.GetInt("Horn") != 1) fault = "a saved value was not there on the next start";
    }
  }
  return 0;
}

int Recording(const uint8_t* data, size_t size) {
  fault.clear();
  const std::filesystem::path path = Workspace() / "recording.txt";
  Write(path, data, size);
  ReplayInput replay;
  std::string error;
  if (!replay.Load(path.string(), error)) {
    if (error.empty()) fault = "a refused recording gave no reason";
    return 0;
  }
  for (size_t frame = 0; frame < replay.frameCount(); ++frame) {
    // Frames are counted from 1 here: the first pass asks for frame 1, the last for frameCount().
    const InputFrame next = replay.Next(static_cast<int>(frame) + 1);
    if (!std::isfinite(next.pointer.x) || !std::isfinite(next.pointer.y)) fault = "a pointer position is not finite";
  }
  return 0;
}

int MeshShape(const uint8_t* data, size_t size) {
  fault.clear();
  // Eight nodes on a bent line, named by the input as it likes; the shape goes in as it is.
  std::string scene = "{\"objects\": [";
  std::string bones;
  for (int n = 0; n < 8; ++n) {
    scene += "{\"name\": \"N" + std::to_string(n) + "\", \"id\": \"n" + std::to_string(n) + "\", \"position\": [" +
             std::to_string(n) + ", " + std::to_string(n % 3) + ", 0]},";
    bones += std::string(n ? ", " : "") + "\"#n" + std::to_string(n) + "\"";
  }
  // The input is pasted unparsed into both components. Bytes that break the JSON spoil the whole
  // scene, and the run then ends at the refused load with no fault.
  const std::string shape(reinterpret_cast<const char*>(data), size);
  scene += "{\"name\": \"Filter\", \"components\": [{\"type\": \"MeshFilter\", \"shape\": " + shape +
           "}]}, {\"name\": \"Skin\", \"components\": [{\"type\": \"SkinnedMeshRenderer\", \"bones\": [" + bones +
           "], \"shape\": " + shape + "}]}]}";
  const std::string path = "fuzz/Shape.json";
  Write(AssetsCopy() / path, reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
  Engine engine;
  JsonContentLoader& loader = LoaderOf(engine);
  std::vector<std::string> problems;
  std::vector<GameObject*> roots;
  if (!loader.BuildScene(engine, path, roots, problems)) return 0;
  for (GameObject* root : roots) {
    const MeshFilter* filter = root->GetComponent<MeshFilter>();
    const SkinnedMeshRenderer* skin = root->GetComponent<SkinnedMeshRenderer>();
    if (!filter && !skin) continue;
    // The qualified name is needed because the function MeshShape hides the type inside this
    // namespace.
    const chimera::MeshShape& read = filter ? filter->shape : skin->shape;
    std::vector<Vector3> points;
    // Only a tube gets points: a filter's from its chain, a skin's from its bones. An unset
    // reference counts as the origin, so the number of points still matches the list.
    if (read.kind == ShapeKind::Tube) {
      if (filter) {
        for (const Ref<Transform>& node : filter->shape.chain) points.push_back(node ? node->position() : Vector3());
      } else {
        for (const Ref<Transform>& bone : skin->bones) points.push_back(bone ? bone->position() : Vector3());
      }
    }
    Mesh mesh;
    const std::string problem = BuildShapeMesh(read, points, mesh);
    const ContentCost cost = ShapeCost(read, points.size());
    if (cost.vertices > kMeshCostLimit.vertices || cost.triangles > kMeshCostLimit.triangles)
      fault = "a load accepted a mesh over the limit of one mesh";
    // A tube may still be refused for where its nodes are; every other accepted shape builds.
    if (!problem.empty()) {
      if (read.kind != ShapeKind::Tube) fault = "a shape the load accepted does not build: " + problem;
      continue;
    }
    // Vertices must match the cost exactly, while triangles may fall short of it. Three indices
    // make a triangle, so 36 indices count as 12.
    if (mesh.vertices.size() != cost.vertices || mesh.triangles.size() / 3 > cost.triangles)
      fault = "a shape built into other counts than its cost: " + std::to_string(mesh.vertices.size()) + " vertices, " +
              std::to_string(mesh.triangles.size() / 3) + " triangles";
    for (const Vector3& vertex : mesh.vertices) {
      if (!vertex.IsFinite()) fault = "a built vertex is not finite";
    }
    for (uint32_t index : mesh.triangles) {
      if (index >= mesh.vertices.size()) fault = "a triangle names a vertex the mesh does not have";
    }
  }
  return 0;
}

int CommandLine(const uint8_t* data, size_t size) {
  fault.clear();
  // Starts with one empty argument so that back() is valid from the first byte. The bytes a, NUL,
  // b give "a" and "b"; a trailing NUL adds an empty argument.
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      arguments.emplace_back();
    else
      arguments.back().push_back(static_cast<char>(data[i]));
  }
  GameOptions options;
  std::string error;
  if (!ParseGameOptions(arguments, options, error)) {
    if (error.empty()) fault = "a refused command line gave no reason";
    return 0;
  }
  // Written as !(dt > 0) so that NaN is caught too, which dt <= 0 would let through.
  if (options.frames < 0 || options.width < 16 || options.height < 16 || (options.dt && !(*options.dt > 0)))
    fault = "an accepted command line holds a value out of range";
  // Relies on screenshots being ordered by frame, so the last entry has the highest. With frames
  // at 0 the check is skipped.
  if (options.frames > 0 && !options.screenshots.empty() && options.screenshots.rbegin()->first > options.frames)
    fault = "an accepted command line asks for a picture beyond its last frame";
  return 0;
}

}  // namespace chimera::fuzz
