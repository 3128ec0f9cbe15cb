#include <gtest/gtest.h>

#include "InspectorTestTypes.h"
#include "platform/inspector/SceneEditor.h"

namespace chimera::testing {
namespace {

std::vector<std::string> CommandNames(const TypeInfo& type) {
  std::vector<std::string> names;
  for (const MethodInfo* command : type.DebugCommands()) names.push_back(command->name);
  return names;
}

TEST(DebugCommandTest, CommandsAreFoundAndCalledThroughTheReflection) {
  Engine engine;
  auto& lamp = engine.CreateObject("Lamp").AddComponent<BlinkingLamp>();
  // Only the commands are offered, the inherited ones first; plain operations are not buttons.
  EXPECT_EQ(CommandNames(lamp.Type()), (std::vector<std::string>{"SWITCH ON", "SWITCH OFF", "Blink"}));

  EXPECT_TRUE(SceneEditor::RunCommand(lamp, "SWITCH ON"));
  EXPECT_TRUE(lamp.lit);
  EXPECT_TRUE(SceneEditor::RunCommand(lamp, "Blink"));
  EXPECT_FALSE(lamp.lit);
  // An operation that is not a command, and a name nothing has, are not run.
  EXPECT_FALSE(SceneEditor::RunCommand(lamp, "SwitchOn"));
  EXPECT_FALSE(SceneEditor::RunCommand(lamp, "SWITCH"));
  EXPECT_EQ(lamp.switches, 1);
  // Data may still call a command by its name.
  EXPECT_TRUE(CallOperation(lamp, "SWITCH ON"));
  EXPECT_EQ(lamp.switches, 2);
}

class FieldEditTest : public ::testing::Test {
 protected:
  FieldEditTest() : editor(engine), tally(engine.CreateObject("Gate").AddComponent<Tally>()) {
    tally.steps = {0.5f, 1.5f};
    tally.badge.text = "LEG";
  }

  Engine engine;
  SceneEditor editor;
  Tally& tally;
  std::string error;
};

TEST_F(FieldEditTest, AnEditRunsTheDerivationAtOnce) {
  ASSERT_TRUE(editor.SetField(tally, "a", 5, error)) << error;
  EXPECT_EQ(tally.total, 7);
  EXPECT_EQ(tally.label, "+7 LEG");
  ASSERT_TRUE(editor.SetField(tally, "badge/text", std::string("HAND"), error)) << error;
  ASSERT_TRUE(editor.SetField(tally, "sign", static_cast<int>(Sign::Minus), error)) << error;
  EXPECT_EQ(tally.label, "-7 HAND");
  ASSERT_TRUE(editor.SetField(tally, "steps/1", 4.0f, error)) << error;
  EXPECT_EQ(tally.steps, (std::vector<float>{0.5f, 4.0f}));
  // Editing the same field again replaces the edit that waits to be saved.
  ASSERT_TRUE(editor.SetField(tally, "a", 6, error)) << error;
  EXPECT_EQ(editor.pendingEdits(), 4u);
}

TEST_F(FieldEditTest, AnEditThatCannotBeMadeChangesNothing) {
  struct Case {
    std::string path;
    EditValue value;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"nothing", 1, "Tally has no field \"nothing\""},
      {"a", 1.5f, "the field is of kind int"},
      {"steps/2", 1.0f, "index 2 is past the end of a list of 2"},
      {"steps/x", 1.0f, "\"x\" is not an index of a list"},
      {"badge/colour", std::string("red"), "Badge has no field \"colour\""},
      {"a/b", 1, "a value of kind int has nothing named \"b\" inside"},
      {"badge//text", std::string("x"), "the field path \"badge//text\" has an empty step"},
      {"sign", 7, "7 is not a value of Sign"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(editor.SetField(tally, c.path, c.value, error)) << c.path;
    EXPECT_EQ(error, c.problem) << c.path;
  }
  // Nothing was written, no derivation ran and nothing waits to be saved.
  EXPECT_EQ(tally.a, 1);
  EXPECT_EQ(tally.total, 0);
  EXPECT_EQ(tally.steps, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(editor.pendingEdits(), 0u);
}

}  // namespace
}  // namespace chimera::testing
