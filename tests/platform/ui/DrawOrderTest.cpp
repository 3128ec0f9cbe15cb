/*
 * Checks the order in which the overlay emits its quads, that it finds canvases older than itself,
 * and that the UI types can be configured and called by name. Order is read back through colour:
 * each panel gets its own red value, and the sequence of reds in the draw list is compared with
 * the expected one. The type checks use the registry alone first, and then build components from
 * it to call their operations.
 */
#include "UiFixture.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace chimera::testing {
namespace {

class DrawOrderTest : public UiFixture {
 protected:
  Image& Panel(Component& parent, const std::string& name, float red) {
    Image& image = MakeRect(name, parent, {}).gameObject().AddComponent<Image>();
    image.color = Color(red, 0, 0, 1);
    return image;
  }
  // The reds are compared exactly, which works because an untinted image passes its colour to its
  // quad unchanged.
  std::vector<float> DrawnReds() {
    std::vector<float> reds;
    for (const OverlayQuad& q : drawList.quads) reds.push_back(q.color.r);
    return reds;
  }
};

TEST_F(DrawOrderTest, HierarchyOrderInsideACanvasAndSortOrderBetweenCanvases) {
  Canvas& back = MakeCanvas("back", 0);
  Canvas& front = MakeCanvas("front", 1);
  Image& a = Panel(back, "a", 0.1f);
  Panel(a, "a-child", 0.2f);
  Image& hidden = Panel(a, "hidden", 0.9f);
  Panel(back, "b", 0.3f);
  Panel(front, "c", 0.5f);
  Image& nested = Panel(a, "nested", 0.8f);
  // A canvas on a nested object takes its whole subtree out of the parent's order: 0.8 and 0.7
  // come after 0.5 although their object is a child of the first panel.
  nested.gameObject().AddComponent<Canvas>().sortOrder = 2;  // drawn on its own, above both
  Panel(nested, "inside-nested", 0.7f);
  hidden.gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(DrawnReds(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.5f, 0.8f, 0.7f}));

  // From 1 to -1 moves this canvas ahead of the one at 0, so 0.5 is now drawn first.
  front.sortOrder = -1;
  a.SetEnabled(false);  // a disabled graphic is not drawn; its children still are
  Frame();
  EXPECT_EQ(DrawnReds(), (std::vector<float>{0.5f, 0.2f, 0.3f, 0.8f, 0.7f}));

  // Disabling a canvas removes the graphics it draws itself, 0.2 and 0.3, but not the nested
  // canvas below it, which still draws 0.8 and 0.7.
  back.SetEnabled(false);
  Frame();
  EXPECT_EQ(DrawnReds(), (std::vector<float>{0.5f, 0.8f, 0.7f}));
}

TEST_F(DrawOrderTest, AnOverlayAddedAfterTheCanvasesStillFindsThem) {
  Engine world;
  world.EmplaceService<Screen>(540, 960);
  OverlayDrawList& list = world.EmplaceService<OverlayDrawList>();
  GameObject& root = world.CreateObject("canvas");
  root.AddComponent<Canvas>();
  root.AddComponent<Image>();
  // Added last on purpose: the canvas already exists, so the overlay has to pick it up by itself.
  // The image on the canvas's own object then fills the window.
  world.EmplaceService<Overlay>();
  world.Frame(0.016f);
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_EQ((std::array{list.quads[0].x0, list.quads[0].y0, list.quads[0].x1, list.quads[0].y1}),
            (std::array{0.0f, 0.0f, 540.0f, 960.0f}));
}

TEST(UiTypesTest, DataConfiguresEveryFieldAndCallsTheOperationsByName) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> operations;
  };
  const Case cases[] = {
      {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}, {}},
      {"Canvas", {"renderMode", "sortOrder", "referenceResolution", "worldUnitsPerUnit"}, {}},
      {"Image", {"color", "raycastTarget", "sprite", "fillMethod", "fillAmount"}, {"SetFillAmount"}},
      {"TextLabel", {"color", "raycastTarget", "text", "fontSize", "alignment", "spriteSet"}, {"SetText"}},
      {"Button", {"interactable", "targetGraphic", "pressedColor", "onClick"}, {"SetInteractable"}},
      {"Slider",
       {"interactable", "minValue", "maxValue", "value", "fillRect", "handleRect", "onValueChanged"},
       {"SetValue", "SetInteractable"}},
      {"Sprite", {"shape", "size", "cornerRadius", "strokeWidth", "pixelsPerUnit"}, {}},
      {"SpriteSet", {"sprites"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeInfo* type = TypeRegistry::Find(c.type);
    // Stops the test at a missing type, since the checks below dereference the pointer.
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->create, nullptr);
    for (const char* field : c.fields) EXPECT_NE(type->FindField(field), nullptr) << field;
    for (const char* operation : c.operations) EXPECT_NE(type->FindMethod(operation), nullptr) << operation;
  }

  Engine engine;
  GameObject& object = engine.CreateObject("object");
  // The cast relies on the registry creating exactly the type that was asked for by name.
  auto* label = static_cast<TextLabel*>(object.AddComponent(*TypeRegistry::Find("TextLabel")));
  auto* slider = static_cast<Slider*>(object.AddComponent(*TypeRegistry::Find("Slider")));
  auto* image = static_cast<Image*>(object.AddComponent(*TypeRegistry::Find("Image")));
  ASSERT_TRUE(CallOperation(*label, "SetText", Argument::String("<sprite=1>4")));
  EXPECT_EQ(label->text(), "<sprite=1>4");
  ASSERT_TRUE(CallOperation(*slider, "SetValue", Argument::Float(3)));
  // A new slider has an upper bound of 1 until data sets another, so 3 is cut to 1; a call by name
  // goes through the same clamping as a direct one.
  EXPECT_EQ(slider->value(), 1);
  ASSERT_TRUE(CallOperation(*image, "SetFillAmount", Argument::Float(-1)));
  EXPECT_EQ(image->fillAmount(), 0);

  // A button bound in data to a label's SetText.
  auto* button = static_cast<Button*>(object.AddComponent(*TypeRegistry::Find("Button")));
  button->onClick.AddEntry(*label, "SetText", EventArgument::String("pressed"));
  // An empty result means that the check found nothing wrong with the entry's target, method and
  // argument.
  EXPECT_TRUE(button->onClick.Check().empty());
  button->onClick.Invoke();
  EXPECT_EQ(label->text(), "pressed");
}

}  // namespace
}  // namespace chimera::testing
