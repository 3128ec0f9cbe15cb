/*
 * Loads scenes, writes them back and loads the result to see that nothing changes on the way.
 * Three helpers walk two object trees side by side; since each load makes its own objects,
 * references are compared by a description of their target and not by address. The tests read the
 * sample scene field by field, repeat the cycle of writing and loading, and compare canonical text
 * character by character. The last two build objects in code, to check generated ids and the
 * problems reported for values that a file cannot hold.
 */
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "SampleContent.h"
#include "platform/io/SceneWriter.h"
#include "platform/render/Camera.h"

namespace chimera::testing {
namespace {

// A reference's target in words that two loads of the same content share.
std::string Describe(const Object* target) {
  // What is neither null, an Asset nor a GameObject is taken to be a Component without a check.
  // Another kind of Object needs its own branch ahead of the static_cast.
  if (!target) return "none";
  if (auto* asset = dynamic_cast<const Asset*>(target)) return "asset " + asset->path;
  if (auto* object = dynamic_cast<const GameObject*>(target)) return "object " + object->Path();
  auto& component = static_cast<const Component&>(*target);
  // The index tells apart two components of one type on the same object, such as the two Widgets
  // of the torso.
  return component.Type().name + " #" + std::to_string(component.gameObject().ComponentIndex(component)) + " of " +
         component.gameObject().Path();
}

// Recurses through lists and records down to single values. The text in where grows at each step,
// for example to "slots[1].marks[0]", so that a failure names the exact value.
void ExpectSameValue(const ValueType& type, const void* a, const void* b, const std::string& where) {
  // Dropping const lets the pointers be cast to RefBase* and EventList* below; nothing here
  // assigns through them.
  auto* x = const_cast<void*>(a);
  auto* y = const_cast<void*>(b);
  switch (type.kind) {
    case ValueKind::Reference:
      EXPECT_EQ(Describe(static_cast<RefBase*>(x)->GetObject()), Describe(static_cast<RefBase*>(y)->GetObject()))
          << where;
      return;
    case ValueKind::List:
      // A failed ASSERT returns from this call only. It keeps the loop from indexing past the end
      // of a shorter list, while the caller goes on with the next field.
      ASSERT_EQ(type.size(x), type.size(y)) << where;
      for (size_t i = 0; i < type.size(x); ++i)
        ExpectSameValue(*type.element(), type.at(x, i), type.at(y, i), where + "[" + std::to_string(i) + "]");
      return;
    case ValueKind::Record:
      type.record()->ForEachField(
          [&](const FieldInfo& f) { ExpectSameValue(*f.type(), f.address(x), f.address(y), where + "." + f.name); });
      return;
    case ValueKind::EventList: {
      auto& first = static_cast<EventList*>(x)->entries;
      auto& second = static_cast<EventList*>(y)->entries;
      ASSERT_EQ(first.size(), second.size()) << where;
      for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(Describe(first[i].target.Get()), Describe(second[i].target.Get())) << where << "[" << i << "]";
        EXPECT_EQ(first[i].operation, second[i].operation) << where;
        // The mode has to be compared by itself: the first two onPick entries of the sample scene
        // share their target and call, and differ only in having no "arg" or a null one.
        EXPECT_EQ(first[i].argument.mode, second[i].argument.mode) << where << "[" << i << "]";
        EXPECT_EQ(first[i].argument.Resolve(nullptr).intValue, second[i].argument.Resolve(nullptr).intValue) << where;
        EXPECT_EQ(first[i].argument.Resolve(nullptr).floatValue, second[i].argument.Resolve(nullptr).floatValue)
            << where;
        EXPECT_EQ(first[i].argument.Resolve(nullptr).boolValue, second[i].argument.Resolve(nullptr).boolValue) << where;
        EXPECT_EQ(first[i].argument.stringValue, second[i].argument.stringValue) << where;
        EXPECT_EQ(Describe(first[i].argument.objectValue.Get()), Describe(second[i].argument.objectValue.Get()))
            << where;
      }
      return;
    }
    default:
      // Kinds without a case above rely on their type's own equality, so a new kind that contains
      // references to scene objects needs a case that goes through Describe.
      EXPECT_TRUE(type.equal(a, b)) << where;
  }
}

// Compares the object itself, then its components, then its children, depth first and by position,
// so the same components in another order count as a difference. The fileId is left out: the
// writer can generate an id, so a reloaded object may have one that the original lacked.
void ExpectSameHierarchy(const GameObject& a, const GameObject& b) {
  const std::string where = a.Path();
  EXPECT_EQ(a.name, b.name) << where;
  EXPECT_EQ(a.tag, b.tag) << where;
  EXPECT_EQ(a.layer, b.layer) << where;
  EXPECT_EQ(a.activeSelf(), b.activeSelf()) << where;
  EXPECT_EQ(a.prefabSource, b.prefabSource) << where;
  EXPECT_TRUE(a.transform().localPosition().Identical(b.transform().localPosition())) << where;
  EXPECT_TRUE(a.transform().localRotation().Identical(b.transform().localRotation())) << where;
  EXPECT_TRUE(a.transform().localScale().Identical(b.transform().localScale())) << where;
  ASSERT_EQ(a.components().size(), b.components().size()) << where;
  for (size_t i = 0; i < a.components().size(); ++i) {
    const Component& x = *a.components()[i];
    const Component& y = *b.components()[i];
    // Types are compared by address. The loop below reads y through the fields of x's type, so a
    // mismatch must stop here.
    ASSERT_EQ(&x.Type(), &y.Type()) << where;
    EXPECT_EQ(x.enabled(), y.enabled()) << where;
    x.Type().ForEachField([&](const FieldInfo& f) {
      ExpectSameValue(*f.type(), f.address(const_cast<Component*>(&x)), f.address(const_cast<Component*>(&y)),
                      where + ": " + x.Type().name + "." + f.name);
    });
  }
  // Checked before the loop, which uses a's child count to index b's children.
  ASSERT_EQ(a.transform().childCount(), b.transform().childCount()) << where;
  for (int i = 0; i < a.transform().childCount(); ++i)
    ExpectSameHierarchy(a.transform().GetChild(i)->gameObject(), b.transform().GetChild(i)->gameObject());
}

class RoundTripTest : public ContentTest {
 protected:
  // The prefabs written here also serve the canonical scene, which places an instance of the
  // torso.
  void SetUp() override { WriteSampleGame(assets); }
};

TEST_F(RoundTripTest, EveryKindOfFieldIsRead) {
  std::vector<GameObject*> roots = Build("scenes/Game.json");
  // Roots keep the order of the file: camera, torso, fancy. The checks below rely on these
  // indices.
  ASSERT_EQ(roots.size(), 3u);
  GameObject& camera = *roots[0];
  GameObject& torso = *roots[1];
  Widget& w = *camera.GetComponent<Widget>();
  EXPECT_EQ(camera.name, "Main Camera");
  EXPECT_EQ(camera.tag, "MainCamera");
  EXPECT_EQ(camera.layer, 3);
  EXPECT_EQ(camera.fileId, "camera");
  EXPECT_TRUE(camera.transform().localRotation() == Quaternion::Euler(30, 45, 0));
  EXPECT_TRUE(camera.isTemplate());

  EXPECT_TRUE(w.flag);
  // The scene spells this field "amount", so a 7 here shows that the alias was followed.
  EXPECT_EQ(w.count, 7);
  EXPECT_EQ(w.speed, 0.1f);
  EXPECT_EQ(w.label, "eye \"quoted\"");
  EXPECT_EQ(w.size, Vector2(3, 4));
  EXPECT_TRUE(w.offset.Identical({1, 2, 3}));
  EXPECT_EQ(w.tint, Color(0.25f, 0.5f, 1, 0.75f));
  EXPECT_TRUE(w.turn == Quaternion::Euler(0, 90, 10));
  EXPECT_EQ(w.mood, Mood::Sleepy);
  EXPECT_EQ(w.ease, Ease::InOutBack);
  // The file lists bit numbers: [8, 9] becomes 256 + 512 = 768.
  EXPECT_EQ(w.mask.value, (1u << 8) | (1u << 9));
  // The file has "#102030", two hex digits for each channel, scaled so that 255 becomes 1.
  EXPECT_EQ(camera.GetComponent<Camera>()->backgroundColor, Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f));

  // The scene's override renames the left hand to "Paw". The override is keyed by the prefab's
  // name, "LeftArm/Hand", but references in the scene and this lookup use the new name.
  Transform* paw = torso.transform().Find("LeftArm/Paw");
  ASSERT_NE(paw, nullptr);
  // The camera comes first in the file yet refers to the torso and fancy objects after it, so
  // references cannot be resolved while their objects are still being read in order.
  EXPECT_EQ(w.target.Get(), &torso);
  EXPECT_EQ(w.node.Get(), paw);
  // The file names only an object, "#torso/RightArm"; the type of the field decides that the
  // Widget on it is meant.
  EXPECT_EQ(w.peer.Get(), torso.transform().Find("RightArm")->gameObject().GetComponent<Widget>());
  EXPECT_EQ(w.anything.Get(), &camera);
  ASSERT_NE(w.part.Get(), nullptr);
  EXPECT_EQ(w.part->path, "data/parts/Claw.json");
  EXPECT_EQ(w.prefab.Get(), engine.FindLoadedAsset("prefabs/Arm.json"));
  EXPECT_EQ(w.numbers, (std::vector<int>{1, -2, 3}));
  ASSERT_EQ(w.targets.size(), 3u);
  // A null in the list keeps its place, so the entry after it stays at index 2.
  EXPECT_EQ(w.targets[1].Get(), nullptr);
  EXPECT_EQ(w.targets[2].Get(), &torso.transform().Find("LeftArm")->gameObject());
  EXPECT_EQ(w.slot.label, "main");
  EXPECT_EQ(w.slot.holder.Get(), &camera);
  ASSERT_EQ(w.slot.marks.size(), 1u);
  EXPECT_EQ(w.slot.marks[0].Get(), torso.transform().Find("RightArm/Hand"));
  ASSERT_EQ(w.slots.size(), 2u);
  EXPECT_EQ(w.slots[0].weight, 2);
  // The second slot gives no weight in the file, so this is the default.
  EXPECT_EQ(w.slots[1].weight, 1);
  EXPECT_EQ(w.slots[1].marks[1].Get(), &torso.transform());

  ASSERT_EQ(w.onUse.entries.size(), 6u);
  EXPECT_EQ(w.onUse.entries[0].target.Get(), torso.GetComponent<Widget>());
  EXPECT_EQ(w.onUse.entries[0].argument, EventArgument::Int(2));
  EXPECT_EQ(w.onUse.entries[1].target.Get(), &torso.transform().Find("LeftArm")->gameObject());
  EXPECT_EQ(w.onUse.entries[1].argument, EventArgument::Bool(false));
  EXPECT_EQ(w.onUse.entries[2].argument.objectValue.Get(), &torso.transform().Find("RightArm/Hand")->gameObject());
  EXPECT_EQ(w.onUse.entries[3].argument, EventArgument::String("hi"));
  EXPECT_EQ(w.onUse.entries[4].argument, EventArgument::Float(0.5f));
  EXPECT_EQ(w.onUse.entries[5].target.Get(), roots[2]->GetComponent<FancyWidget>());
  // Ping has no "arg" and ends up with mode None. The first onPick entry has none either but reads
  // as Dynamic, whereas an explicit null, as in the second, is a fixed argument.
  EXPECT_EQ(w.onUse.entries[5].argument.mode, EventArgument::Mode::None);
  ASSERT_EQ(w.onPick.entries.size(), 3u);
  EXPECT_EQ(w.onPick.entries[0].argument.mode, EventArgument::Mode::Dynamic);
  EXPECT_EQ(w.onPick.entries[1].argument, EventArgument::Of(nullptr));

  FancyWidget& fancy = *camera.GetComponent<FancyWidget>();
  EXPECT_FALSE(fancy.enabled());
  EXPECT_EQ(fancy.sparkle, 5);
  EXPECT_EQ(fancy.count, 0);
  EXPECT_EQ(ComponentAt<Widget>(torso, "Extra").peer.Get(), roots[2]->GetComponent<FancyWidget>());
}

TEST_F(RoundTripTest, WritingAndLoadingAgainGivesTheSameObjectsAndFields) {
  std::vector<GameObject*> first = Build("scenes/Game.json");
  std::string text = Write(first);
  // Stored under another path, so the second load reads the written text and not the handmade
  // scene.
  assets.Write("scenes/Again.json", text);
  std::vector<GameObject*> second = Build("scenes/Again.json");
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ExpectSameHierarchy(*first[i], *second[i]);
  // Also covers what ExpectSameHierarchy leaves out, such as the ids in the text.
  EXPECT_EQ(Write(second), text);
  EXPECT_EQ(second[1]->prefabSource, "prefabs/Torso.json");
  EXPECT_EQ(second[1]->fileId, "torso");
}

TEST_F(RoundTripTest, ACanonicalFileIsWrittenIdentically) {
  // Shows the writer's choices: an opaque colour as hex, an uneven scale as a list, and a record
  // in full, so that "slot" keeps its default weight and its null holder while the Widget's unset
  // fields are absent. References into a prefab instance are paths that start at the instance's
  // id.
  const std::string canonical = R"({
  "objects": [
    {
      "id": "camera",
      "name": "Camera",
      "rotation": [30, 45, 10],
      "scale": [1, 2, 1],
      "components": [
        {
          "type": "Widget",
          "speed": 0.1,
          "tint": "#ff8000",
          "turn": [90, 30, 60],
          "mood": "Angry",
          "mask": [0, 31],
          "target": "#torso/LeftArm/Hand",
          "slot": {
            "label": "s",
            "weight": 1,
            "holder": null,
            "marks": ["#camera"]
          },
          "onUse": [
            {
              "target": "#torso",
              "call": "Widget.Add",
              "arg": 2
            },
            {
              "target": "#camera",
              "call": "GameObject.SetActive",
              "arg": false
            }
          ],
          "onPick": [
            {
              "target": "#camera",
              "call": "Widget.Take"
            }
          ]
        }
      ]
    },
    {
      "prefab": "prefabs/Torso.json",
      "id": "torso",
      "position": [0, 0, 5],
      "overrides": {
        "": {
          "Widget#1": {
            "label": "overridden"
          }
        },
        "LeftArm/Hand": {
          "active": false,
          "Widget": {
            "count": 9
          }
        }
      },
      "children": [
        {
          "name": "Extra"
        }
      ]
    }
  ]
}
)";
  assets.Write("scenes/Canonical.json", canonical);
  EXPECT_EQ(BuildAndWrite("scenes/Canonical.json"), canonical);
}

TEST_F(RoundTripTest, ObjectsReferredToWithoutAnIdGetAUniqueOne) {
  GameObject& first = engine.CreateTemplateObject("Box");
  GameObject& second = engine.CreateTemplateObject("Box");
  second.fileId = "Box";  // kept, so the generated one must differ
  GameObject& pointer = engine.CreateTemplateObject("Pointer");
  GameObject& inner = engine.CreateTemplateObject("Inner");
  // Inner is now reached through its parent and so is not passed to Write as a root.
  inner.transform().SetParent(&first.transform(), false);
  Widget& w = pointer.AddComponent<Widget>();
  // A reference needs an id to name. The object's own name is tried, but "Box" is already the id
  // of the second object, so this one becomes "Box-2".
  w.target = &first;
  w.targets = {&second, &inner};
  std::string text = Write({&first, &second, &pointer});
  EXPECT_NE(text.find(R"("target": "#Box-2")"), std::string::npos) << text;
  // Inner's name is free, so it becomes the id as it stands, and the reference uses that id and
  // not a path through its parent.
  EXPECT_NE(text.find(R"("targets": ["#Box", "#Inner"])"), std::string::npos) << text;

  assets.Write("scenes/Made.json", text);
  std::vector<GameObject*> loaded = Build("scenes/Made.json");
  ASSERT_EQ(loaded.size(), 3u);
  Widget& read = *loaded[2]->GetComponent<Widget>();
  EXPECT_EQ(read.target.Get(), loaded[0]);
  EXPECT_EQ(read.targets[0].Get(), loaded[1]);
  EXPECT_EQ(read.targets[1].Get(), &loaded[0]->transform().GetChild(0)->gameObject());
  // The ids generated by the first writing were read back with the objects, so the second has
  // nothing new to invent.
  EXPECT_EQ(Write(loaded), text);
}

TEST_F(RoundTripTest, WhatAFileCannotNameIsReportedNotWritten) {
  GameObject& holder = engine.CreateTemplateObject("Holder");
  Widget& first = holder.AddComponent<Widget>();
  Widget& second = holder.AddComponent<Widget>();
  GameObject& elsewhere = engine.CreateTemplateObject("Elsewhere");
  first.peer = &second;  // a Widget reference reads back as the first Widget
  first.anything = &second;
  // Elsewhere is not among the roots given to WriteScene below, so the file would have no object
  // for this reference to name.
  first.target = &elsewhere;
  first.speed = std::nanf("");
  // A marker that shows whether a failed write touches its output.
  std::string text = "unchanged";
  EXPECT_FALSE(SceneWriter(*loader).WriteScene("scenes/Out.json", {&holder}, text, problems));
  EXPECT_EQ(text, "unchanged");
  // One call reports all four problems and does not stop at the first. They come as speed, target,
  // peer, anything, which is not the order in which the fields were set above.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "scenes/Out.json: Holder: Widget.speed: is not a finite number",
                          "scenes/Out.json: Holder: Widget.target: refers to Elsewhere, which is neither in this file "
                          "nor the root of a prefab",
                          "scenes/Out.json: Holder: Widget.peer: refers to a Widget of Holder that is not the first "
                          "Widget there, so the file cannot name it",
                          "scenes/Out.json: Holder: Widget.anything: refers to a Widget of Holder, but a reference to "
                          "any object names whole objects",
                      }));
}

}  // namespace
}  // namespace chimera::testing
