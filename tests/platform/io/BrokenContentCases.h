/*
 * Builds small assets folders on disk from a table of texts and pairs each with the messages its
 * load must give. BrokenContentCases makes the table, with Scene and NestedObjects supplying the
 * repeated JSON; a test hands a case and an empty folder to WriteBrokenContent and then loads
 * scene 0. Line numbers, columns and byte counts in the messages depend on the exact JSON, spacing
 * included, so an edit to an input or to Scene can change what must be expected.
 */
#pragma once
// Broken content, one case per kind of fault, for any test that loads scenes: in process or
// through the game's executable. Header-only so that tests of other folders can include it.
//
// Each case is a small assets folder whose scene list names one scene. Loading it must fail,
// report exactly the expected problems (each once) and leave no object behind. Cases marked
// needsTestTypes use the component and asset types of the file-format tests (Widget, PartData);
// the others use only the engine's own (GameObject, Camera).

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ContentFiles.h"

namespace chimera::testing {

/// One broken assets folder and what loading its scene reports.
struct BrokenContentCase {
  /// What is wrong, for the test's trace.
  std::string name;
  /// Files by path under the assets root ("../" reaches beside it).
  std::vector<std::pair<std::string, std::string>> files;
  /// Symbolic links by path under the assets root, to paths under the root's parent folder.
  std::vector<std::pair<std::string, std::string>> links;
  /// The problems loading reports, word for word.
  std::vector<std::string> expected;
  /// Uses Widget, PartData and Mood of the file-format tests.
  bool needsTestTypes = false;
  /// The scene to load, scene 0 of the scene list.
  std::string scene = "scenes/Broken.json";
};

/// Writes the case into an empty assets folder, with a scene list naming its scene as scene 0.
inline void WriteBrokenContent(const BrokenContentCase& brokenCase, const std::filesystem::path& assetsRoot) {
  for (const auto& [path, text] : brokenCase.files) WriteContentFile(assetsRoot, path, text);
  // Links come after the files, so a target that the case itself supplies already exists.
  for (const auto& [path, target] : brokenCase.links) {
    // create_symlink makes no folders, and a link may be the only entry in its folder, as with
    // prefabs/Secret.json below.
    std::filesystem::create_directories((assetsRoot / path).parent_path());
    // The target is made absolute because a relative one would be resolved from the link's own
    // folder. It starts at the root's parent, so "outside/Secret.json" here is the file that the
    // case lists as "../outside/Secret.json".
    std::filesystem::create_symlink(std::filesystem::absolute(assetsRoot.parent_path() / target), assetsRoot / path);
  }
  // The scene path goes into the JSON unescaped, so it must hold no quotes or backslashes.
  WriteContentFile(assetsRoot, "scenes/scenes.json", "{ \"scenes\": [\"" + brokenCase.scene + "\"] }");
}

namespace broken_content_detail {

// Adds 15 characters before the objects and 4 after them; the column and the file size expected
// further down include these.
inline std::string Scene(const std::string& objects) { return "{ \"objects\": [ " + objects + " ] }"; }

// Gives a chain of levels objects, the outermost counted as level 1. The innermost one is made
// first and wrapped levels - 1 times, so 65 yields 65 objects with 64 "children" lists. Values
// below 1 still give one object.
inline std::string NestedObjects(int levels) {
  std::string json = "{ \"name\": \"Deep\" }";
  for (int i = 1; i < levels; ++i) json = "{ \"name\": \"Deep\", \"children\": [ " + json + " ] }";
  return json;
}

}  // namespace broken_content_detail

/// Every kind of broken content the loader reports.
inline std::vector<BrokenContentCase> BrokenContentCases() {
  using broken_content_detail::NestedObjects;
  using broken_content_detail::Scene;
  // Must equal the default of BrokenContentCase::scene, since the cases below leave that member
  // alone and the scene list is written from it.
  const std::string scene = "scenes/Broken.json";
  // A valid prefab, shared by cases whose fault lies in how it is reached or used. Its single
  // child gives them one child path that exists.
  const std::string goodPrefab = R"({ "root": { "name": "Good", "children": [ { "name": "Child" } ] } })";
  std::vector<BrokenContentCase> cases;

  // The third line has four spaces of indent, and the brace after the trailing comma is its 23rd
  // character.
  cases.push_back({"syntax error",
                   {{scene, "{\n  \"objects\": [\n    { \"name\": \"Root\", }\n  ]\n}\n"}},
                   {},
                   {"scenes/Broken.json: line 3, column 23: syntax error while parsing object key - unexpected '}'; "
                    "expected string literal"}});
  // Two faults in one component list: both are expected, so reading must go on after the first.
  // Transform is a known type, which is why it gets a message of its own.
  cases.push_back(
      {"unknown component type",
       {{scene, Scene(R"({ "name": "Root", "components": [ { "type": "Jetpack" }, { "type": "Transform" } ] })")}},
       {},
       {"scenes/Broken.json: Root: components[0].type: unknown component type \"Jetpack\"",
        "scenes/Broken.json: Root: components[1].type: Transform is not a component that data can add (abstract, or "
        "the node every object has)"}});
  cases.push_back({"unknown field",
                   {{scene, Scene(R"({ "name": "Root", "components": [ { "type": "Camera", "zoom": 2 } ] })")}},
                   {},
                   {"scenes/Broken.json: Root: Camera.zoom: Camera has no field \"zoom\""}});
  // The duplicate id is charged to the later object, and the message names the earlier one that
  // holds it. The unknown property of Root doesn't stop Root's id from being recorded.
  cases.push_back(
      {"unknown object property and duplicate id",
       {{scene, Scene(R"({ "id": "a", "name": "Root", "colour": "red" }, { "id": "a", "name": "Other" })")}},
       {},
       {"scenes/Broken.json: Root: colour: an object has no property \"colour\"",
        "scenes/Broken.json: Other: id: the id \"a\" is already used by Root"}});
  // Four independent faults on one object, each with its own message. The position is a list but
  // has two numbers instead of three, and layer 40 is a number but lies above 31, so kind and
  // range are both covered.
  cases.push_back(
      {"values of the wrong kind",
       {{scene,
         Scene(
             R"({ "name": "Root", "position": [1, 2], "layer": 40, "components": [ { "type": "Camera", "fieldOfView": "wide", "enabled": 1 } ] })")}},
       {},
       {"scenes/Broken.json: Root: position: expected [x, y, z], got a list",
        "scenes/Broken.json: Root: layer: a layer is a number from 0 to 31, got 40",
        "scenes/Broken.json: Root: Camera.enabled: expected true or false, got 1",
        "scenes/Broken.json: Root: Camera.fieldOfView: expected a number, got \"wide\""}});
  // The values in the message follow the order in which RegisterTestTypes lists them for Mood.
  cases.push_back({"unknown enumeration value",
                   {{scene, Scene(R"({ "name": "Root", "components": [ { "type": "Widget", "mood": "Furious" } ] })")}},
                   {},
                   {"scenes/Broken.json: Root: Widget.mood: \"Furious\" is not a value of Mood (Calm, Angry, Sleepy)"},
                   true});
  // The place names the list index and the member inside it, so a fault within a nested struct can
  // be found.
  cases.push_back(
      {"dangling id",
       {{scene,
         Scene(R"({ "name": "Root", "components": [ { "type": "Widget", "slots": [ { "holder": "#nobody" } ] } ] })")}},
       {},
       {"scenes/Broken.json: Root: Widget.slots[0].holder: \"#nobody\": no object of this file has the id \"nobody\""},
       true});
  // The first target resolves, so only index 1 is reported. References use the id "good", while
  // the message uses the object's name, Good.
  cases.push_back(
      {"child path that does not exist",
       {{"prefabs/Good.json", goodPrefab},
        {scene,
         Scene(
             R"({ "prefab": "prefabs/Good.json", "id": "good" }, { "name": "Root", "components": [ { "type": "Widget", "targets": ["#good/Child", "#good/Child/Nope"] } ] })")}},
       {},
       {"scenes/Broken.json: Root: Widget.targets[1]: \"#good/Child/Nope\": Good has no child path \"Child/Nope\""},
       true});
  // The id resolves, but peer is a Ref<Widget> and the object it names carries no such component.
  cases.push_back(
      {"component the object lacks",
       {{scene,
         Scene(
             R"({ "id": "plain", "name": "Plain" }, { "name": "Root", "components": [ { "type": "Widget", "peer": "#plain" } ] })")}},
       {},
       {"scenes/Broken.json: Root: Widget.peer: Plain has no Widget"},
       true});
  cases.push_back(
      {"missing asset file",
       {{scene,
         Scene(R"({ "name": "Root", "components": [ { "type": "Widget", "part": "data/parts/Nope.json" } ] })")}},
       {},
       {"scenes/Broken.json: Root: Widget.part: the file data/parts/Nope.json does not exist"},
       true});
  // The instance has no name in the scene and its prefab can't be read, so its place uses the file
  // name without extension: Root/Nope.
  cases.push_back({"missing prefab file",
                   {{scene, Scene(R"({ "name": "Root", "children": [ { "prefab": "prefabs/Nope.json" } ] })")}},
                   {},
                   {"scenes/Broken.json: Root/Nope: prefab: the file prefabs/Nope.json does not exist"}});
  cases.push_back({"absolute path",
                   {{scene, Scene(R"({ "prefab": "/etc/hostname" })")}},
                   {},
                   {"scenes/Broken.json: hostname: prefab: \"/etc/hostname\" is absolute; content paths are relative "
                    "to the assets folder, with '/'"}});
  // The file outside really exists, so the load must fail because of where the path leads and not
  // because nothing is there.
  cases.push_back(
      {"path that leaves the assets folder",
       {{"../outside/Secret.json", goodPrefab}, {scene, Scene(R"({ "prefab": "prefabs/../../outside/Secret.json" })")}},
       {},
       {"scenes/Broken.json: Secret: prefab: \"prefabs/../../outside/Secret.json\" leaves the assets folder"}});
  // The path text stays inside the assets folder; only following the link shows that it leads out.
  // The message therefore differs from the one for a path with "..".
  cases.push_back({"symbolic link out of the assets folder",
                   {{"../outside/Secret.json", goodPrefab}, {scene, Scene(R"({ "prefab": "prefabs/Secret.json" })")}},
                   {{"prefabs/Secret.json", "outside/Secret.json"}},
                   {"scenes/Broken.json: Secret: prefab: \"prefabs/Secret.json\" leaves the assets folder through a "
                    "symbolic link"}});
  // The problem belongs to the prefab file holding the repeated reference, not to the scene that
  // started the load.
  cases.push_back(
      {"prefab that contains itself",
       {{"prefabs/Loop.json", R"({ "root": { "name": "Loop", "children": [ { "prefab": "prefabs/Loop.json" } ] } })"},
        {scene, Scene(R"({ "prefab": "prefabs/Loop.json" })")}},
       {},
       {"prefabs/Loop.json: Loop/Loop: prefab: prefabs/Loop.json contains itself (prefabs/Loop.json -> "
        "prefabs/Loop.json)"}});
  // The chain starts at the first prefab entered and ends at its repeat. It closes while B is
  // being read, so B's file and the place B/A are named.
  cases.push_back(
      {"prefabs that contain each other",
       {{"prefabs/A.json", R"({ "root": { "name": "A", "children": [ { "prefab": "prefabs/B.json" } ] } })"},
        {"prefabs/B.json", R"({ "root": { "name": "B", "children": [ { "prefab": "prefabs/A.json" } ] } })"},
        {scene, Scene(R"({ "prefab": "prefabs/A.json" })")}},
       {},
       {"prefabs/B.json: B/A: prefab: prefabs/A.json contains itself (prefabs/A.json -> prefabs/B.json -> "
        "prefabs/A.json)"}});
  {
    // Twenty small prefabs, each holding the next twice: a million objects from a few lines.
    BrokenContentCase doubling{"prefabs that each hold the next twice", {}, {}, {}};
    // Prefab i comes to 2^(21 - i) - 1 objects: P20 is 1, P19 is 1 + 2 * 1 = 3, and P1 is 1048575.
    for (int i = 1; i <= 20; ++i) {
      const std::string next = "{ \"prefab\": \"prefabs/P" + std::to_string(i + 1) + ".json\" }";
      // The last prefab has an empty child list, so P21.json is never referred to and no
      // missing-file problem joins the expected one.
      doubling.files.push_back(
          {"prefabs/P" + std::to_string(i) + ".json", "{ \"root\": { \"name\": \"P\", \"children\": [ " +
                                                          (i == 20 ? std::string() : next + ", " + next) + " ] } }"});
    }
    doubling.files.push_back({scene, Scene(R"({ "prefab": "prefabs/P1.json" })")});
    // P5 alone would be 65535 objects, under the limit, yet the load stops inside it. The count
    // therefore runs over the whole load and not per prefab, and a change to how objects are
    // counted can move the place named here.
    doubling.expected = {
        "prefabs/P5.json: P/P6: the load builds more than 100000 objects (prefab instances counted "
        "with all their objects)"};
    cases.push_back(doubling);
  }
  // One bad shape in each of two objects, so a fault in the first must not hide the second. The
  // segments break an upper bound and the flat box breaks a lower one that excludes zero itself.
  cases.push_back(
      {"mesh shapes out of range",
       {{scene,
         Scene(
             R"({ "name": "Ball", "components": [ { "type": "MeshFilter", "shape": { "kind": "Sphere", "segments": 5000 } } ] },
                  { "name": "Slab", "components": [ { "type": "MeshFilter", "shape": { "kind": "Box", "size": [1, 0, 1] } } ] })")}},
       {},
       {"scenes/Broken.json: Ball: MeshFilter.shape: a Sphere: its segments must be between 3 and 128 (got 5000)",
        "scenes/Broken.json: Slab: MeshFilter.shape: a Box: its size.y must be above zero (got 0)"}});
  // One level more than allowed. The expected place is "Deep" plus 64 times "/Deep", which is the
  // 65th object, the first one too deep.
  cases.push_back({"objects nested deeper than 64 levels",
                   {{scene, Scene(NestedObjects(65))}},
                   {},
                   {"scenes/Broken.json: Deep" +
                    [] {
                      std::string path;
                      for (int i = 1; i < 65; ++i) path += "/Deep";
                      return path;
                    }() +
                    ": objects nest deeper than 64 levels"}});
  // The text before the brackets takes 84 columns and has five values open: the file's object, its
  // list, Root, the component list and the Camera. The bracket in column 336 is the 252nd, which
  // opens level 257. The brackets are balanced, so depth is the only fault.
  cases.push_back({"values nested too deep",
                   {{scene, Scene(R"({ "name": "Root", "components": [ { "type": "Camera", "fieldOfView": )" +
                                  std::string(300, '[') + std::string(300, ']') + " } ] }")}},
                   {},
                   {"scenes/Broken.json: line 1, column 336: values nest deeper than 256 levels"}});
  // Scene("") is 19 bytes and the padding is 8388608, giving the 8388627 in the message. Trailing
  // spaces keep the JSON valid, so size alone is at fault.
  cases.push_back({"file larger than 8 MiB",
                   {{scene, Scene("") + std::string(8u * 1024u * 1024u, ' ')}},
                   {},
                   {"scenes/Broken.json: the file is larger than 8 MiB (8388627 bytes)"}});
  // The target resolves to Root itself and the component type is right, which leaves the operation
  // name as the one fault.
  cases.push_back(
      {"event entry whose operation does not exist",
       {{scene,
         Scene(
             R"({ "id": "root", "name": "Root", "components": [ { "type": "Widget", "onUse": [ { "target": "#root", "call": "Widget.Fly" } ] } ] })")}},
       {},
       {"scenes/Broken.json: Root: Widget.onUse: entry 0: Widget has no operation \"Fly\""},
       true});
  // Each of the four entries fails in its own way and all are reported. A given but unsuitable
  // argument is placed at onUse[i].arg, while a missing one has no such place and is reported as
  // "entry 2". The last is a reference that doesn't resolve, not a wrong kind of value.
  cases.push_back({"event entries whose operation does not take the argument",
                   {{scene, Scene(R"({ "id": "root", "name": "Root", "components": [ { "type": "Widget", "onUse": [
                       { "target": "#root", "call": "Widget.Ping", "arg": 3 },
                       { "target": "#root", "call": "Widget.Add", "arg": "two" },
                       { "target": "#root", "call": "Widget.Add" },
                       { "target": "#root", "call": "Widget.Take", "arg": "#root/Nope" } ] } ] })")}},
                   {},
                   {"scenes/Broken.json: Root: Widget.onUse[0].arg: Ping takes no argument",
                    "scenes/Broken.json: Root: Widget.onUse[1].arg: expected an integer, got \"two\"",
                    "scenes/Broken.json: Root: Widget.onUse: entry 2: Add takes int, given no argument",
                    "scenes/Broken.json: Root: Widget.onUse[3].arg: \"#root/Nope\": Root has no child path \"Nope\""},
                   true});
  // The fault is charged to the asset's own file, with no second problem for the Widget field that
  // refers to it.
  cases.push_back(
      {"unknown asset type",
       {{"data/Odd.json", R"({ "type": "Spaceship", "size": 1 })"},
        {scene, Scene(R"({ "name": "Root", "components": [ { "type": "Widget", "part": "data/Odd.json" } ] })")}},
       {},
       {"data/Odd.json: type: unknown asset type \"Spaceship\""},
       true});
  // The place starts at the prefab's root, Bad, because the problem lies in the prefab file and
  // holds wherever it is used.
  cases.push_back(
      {"fault inside a prefab",
       {{"prefabs/Bad.json",
         R"({ "root": { "name": "Bad", "children": [ { "name": "Eye", "components": [ { "type": "Camera", "nearClipPlane": true } ] } ] } })"},
        {scene, Scene(R"({ "prefab": "prefabs/Bad.json" })")}},
       {},
       {"prefabs/Bad.json: Bad/Eye: Camera.nearClipPlane: expected a number, got true"}});
  // Override keys are paths below the prefab's root, so the child is "Child" and not "Good/Child".
  // One key names no object; the other finds its object but not the component. The scene is named
  // for both, since the prefab itself is sound.
  cases.push_back(
      {"override of an object the prefab lacks",
       {{"prefabs/Good.json", goodPrefab},
        {scene,
         Scene(
             R"({ "prefab": "prefabs/Good.json", "overrides": { "Child/Nope": { "active": false }, "Child": { "Camera": { "fieldOfView": 1 } } } })")}},
       {},
       {"scenes/Broken.json: Good: overrides[\"Child/Nope\"]: the prefab prefabs/Good.json has no object "
        "\"Child/Nope\"",
        "scenes/Broken.json: Good/Child: Camera: Good/Child has no component \"Camera\""}});
  return cases;
}

}  // namespace chimera::testing
