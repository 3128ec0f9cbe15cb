/*
 * Checks that instantiating a hierarchy copies its values and redirects its references: those into
 * the source hierarchy point into the copy, while those to other objects stay as they are. The
 * fixture builds a root, its child and an unrelated object, and fills the root's Linker with
 * single, listed, nested and event references to them. Later tests reuse the same objects to
 * invoke event lists and to check their entries.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"

namespace chimera::testing {
namespace {

class CloneTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* outside = nullptr;
  GameObject* root = nullptr;
  GameObject* child = nullptr;
  Linker* linker = nullptr;
  Linker* childLinker = nullptr;

  void SetUp() override {
    outside = &engine.CreateObject("outside");
    root = &engine.CreateObject("root");
    root->tag = "Player";
    root->layer = 7;
    child = &engine.CreateObject("child", &root->transform());
    child->transform().SetLocalPosition({0, 1, 0});
    linker = &root->AddComponent<Linker>();
    childLinker = &child->AddComponent<Linker>();
    linker->self = root;
    linker->child = &child->transform();
    linker->outside = outside;
    linker->list = {root, outside, child};
    // References nested in a record, and in a list of records, have to be remapped too. Inside and
    // outside targets are mixed so that a blanket replacement would show.
    linker->record = {child, {&root->transform(), &outside->transform()}};
    linker->records = {{root, {}}, {outside, {&child->transform()}}};
    // The three entries cover a target inside the hierarchy, a target outside it, and an inside
    // object passed as an argument, which needs remapping just as a target does.
    linker->onFire.AddEntry(*childLinker, "Bump");
    linker->onFire.AddEntry(*outside, "SetActive", EventArgument::Bool(false));
    linker->onFire.AddEntry(*linker, "Take", EventArgument::Of(child));
    linker->counter = 5;
    linker->value = 2.5f;
    childLinker->SetEnabled(false);
  }
};

TEST_F(CloneTest, ReferencesIntoTheHierarchyPointAtTheCopy) {
  GameObject& copy = engine.Instantiate(*root);
  GameObject& copyChild = copy.transform().GetChild(0)->gameObject();
  Linker& c = *copy.GetComponent<Linker>();
  Linker& cc = *copyChild.GetComponent<Linker>();

  EXPECT_NE(&copy, root);
  EXPECT_EQ(copy.name, "root");
  EXPECT_EQ(copy.tag, "Player");
  EXPECT_EQ(copy.layer, 7);
  EXPECT_EQ(c.counter, 5);
  EXPECT_EQ(c.value, 2.5f);
  EXPECT_FALSE(cc.enabled());

  EXPECT_EQ(c.self.Get(), &copy);
  EXPECT_EQ(c.child.Get(), &copyChild.transform());
  EXPECT_EQ(c.outside.Get(), outside);
  ASSERT_EQ(c.list.size(), 3u);
  EXPECT_EQ(c.list[0].Get(), &copy);
  EXPECT_EQ(c.list[1].Get(), outside);
  EXPECT_EQ(c.list[2].Get(), &copyChild);
  EXPECT_EQ(c.record.object.Get(), &copyChild);
  EXPECT_EQ(c.record.nodes[0].Get(), &copy.transform());
  EXPECT_EQ(c.record.nodes[1].Get(), &outside->transform());
  EXPECT_EQ(c.records[1].nodes[0].Get(), &copyChild.transform());

  ASSERT_EQ(c.onFire.entries.size(), 3u);
  EXPECT_EQ(c.onFire.entries[0].target.Get(), &cc);
  EXPECT_EQ(c.onFire.entries[1].target.Get(), outside);
  EXPECT_EQ(c.onFire.entries[2].argument.objectValue.Get(), &copyChild);
  // The original is untouched.
  EXPECT_EQ(linker->self.Get(), root);
  EXPECT_EQ(linker->onFire.entries[0].target.Get(), childLinker);
}

TEST_F(CloneTest, PlacementWithAPoseOrKeepingLocalValues) {
  GameObject& parent = engine.CreateObject("parent");
  parent.transform().SetPosition({5, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  root->transform().SetLocalPosition({1, 0, 0});
  root->transform().SetLocalScale({3, 3, 3});

  GameObject& kept = engine.Instantiate(*root, &parent.transform());
  EXPECT_EQ(kept.transform().parent(), &parent.transform());
  EXPECT_TRUE(kept.transform().localPosition() == Vector3(1, 0, 0));
  // World x is 5 + 2 * 1 = 7: the local position is kept, and the parent's scale and offset apply
  // on top of it.
  EXPECT_TRUE(kept.transform().position() == Vector3(7, 0, 0));

  // A given pose is in world space even under a parent. The local scale still comes from the
  // source, 3 here, and is not divided by the parent's 2.
  GameObject& placed = engine.Instantiate(*root, {0, 2, 0}, Quaternion::Euler(0, 90, 0), &parent.transform());
  EXPECT_TRUE(placed.transform().position() == Vector3(0, 2, 0));
  EXPECT_TRUE(placed.transform().forward() == Vector3(1, 0, 0));
  EXPECT_TRUE(placed.transform().localScale() == Vector3(3, 3, 3));
  EXPECT_EQ(parent.transform().childCount(), 2);
}

TEST_F(CloneTest, CloneCallbacksRunAsForANewObject) {
  std::vector<std::string> journal;
  GameObject& prefab = engine.CreateTemplateObject("prefab");
  Recorder& templateRecorder = prefab.AddComponent<Recorder>();
  templateRecorder.label = "t";
  GameObject& copy = engine.Instantiate(prefab);
  // Awake and OnEnable have run by the time Instantiate returns, before the copy has a journal, so
  // the record begins with Start.
  copy.GetComponent<Recorder>()->journal = &journal;
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_EQ(copy.GetComponent<Recorder>()->label, "t");
  engine.Frame(0.016f);
  EXPECT_EQ(journal, (std::vector<std::string>{"t:Start", "t:Update", "t:LateUpdate"}));
  // The journal is a local that dies before the fixture's engine, so the pointer is cleared before
  // teardown can report through it.
  copy.GetComponent<Recorder>()->journal = nullptr;
}

TEST_F(CloneTest, EventListsCallTheirEntriesInOrderAndSkipDeadTargets) {
  linker->onFire.Invoke();
  // The call reaches the child's component although SetUp disabled it.
  EXPECT_EQ(childLinker->counter, 1);
  EXPECT_FALSE(outside->activeSelf());
  EXPECT_EQ(linker->lastObject, child);

  engine.DestroyImmediate(*child);
  // Switched back on so that the second Invoke has something to change.
  outside->SetActive(true);
  linker->onFire.Invoke();  // the first entry's target is gone, the others still run
  EXPECT_FALSE(outside->activeSelf());
  // The third entry still calls Take, but its argument was the destroyed child and now arrives as
  // null.
  EXPECT_EQ(linker->lastObject, nullptr);
}

TEST_F(CloneTest, EventArgumentsFixedOrFromTheInvoker) {
  ObjectEvent event;
  event.AddEntry(*linker, "Add", EventArgument::Int(3));
  event.AddEntry(*linker, "Named", EventArgument::String("hello"));
  event.AddEntry(*linker, "Take", EventArgument::Dynamic());
  // The passed object goes to the Dynamic entry alone; the two fixed entries keep their own
  // arguments.
  event.Invoke(outside);
  // SetUp left the counter at 5, and the fixed argument adds 3.
  EXPECT_EQ(linker->counter, 8);
  EXPECT_EQ(linker->lastText, "hello");
  EXPECT_EQ(linker->lastObject, outside);
  // A wrong argument or operation is caught when the list is checked.
  EventList broken;
  broken.AddEntry(*linker, "Add", EventArgument::String("x"));
  broken.AddEntry(*linker, "Missing");
  // One problem is reported for each entry: a string given to Add, and an operation name that is
  // not found.
  EXPECT_EQ(broken.Check().size(), 2u);
  EXPECT_TRUE(event.Check().empty());
}

TEST_F(CloneTest, AnErrorInAHandlerReachesTheCaller) {
  struct Thrower : Component {
    void Fail() { throw std::runtime_error("handler failed"); }
  };
  // The flag keeps the type from being registered twice when the test is repeated within one
  // process.
  static bool registered = false;
  if (!registered) {
    Reflect<Thrower>("Thrower").Base<Component>().Method<&Thrower::Fail>("Fail");
    registered = true;
  }
  Thrower& thrower = outside->AddComponent<Thrower>();
  EventList event;
  event.AddEntry(thrower, "Fail");
  EXPECT_THROW(event.Invoke(), std::runtime_error);
}

}  // namespace
}  // namespace chimera::testing
