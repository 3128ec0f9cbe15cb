#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace chimera::testing {
namespace {

using Action = ScriptedInput::Action;
const Vector2 kOnButton{100, 100};  // the button covers pixels 50..150 by 75..125
const Vector2 kElsewhere{400, 700};

// The members build on each other and are initialised in the order they are declared: the canvas
// must exist before the rectangle, and the rectangle before its components.
class ButtonTest : public UiFixture {
 protected:
  Canvas& canvas = MakeCanvas();
  // Centred at 200, 200 with size 200 x 100, it spans 100..300 by 150..250 units, which halves to
  // the pixels given for kOnButton.
  RectTransform& rect = MakeRect("button", canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 100}});
  Image& face = rect.gameObject().AddComponent<Image>();
  Button& button = rect.gameObject().AddComponent<Button>();
  // The counter sits on an object of its own outside the canvas, so hiding or disabling the button
  // leaves it untouched.
  ClickCounter& counter = engine.CreateObject("counter").AddComponent<ClickCounter>();

  ButtonTest() { button.onClick.AddEntry(counter, "Count"); }
};

TEST_F(ButtonTest, ClicksOnlyOnAReleaseOverTheButtonAfterAPressOnIt) {
  struct Case {
    const char* name;
    std::vector<std::vector<Action>> frames;
    int clicks;
  };
  const Case cases[] = {
      {"press and release on it", {{ScriptedInput::Press(kOnButton)}, {}, {ScriptedInput::Release()}}, 1},
      {"a tap within one frame", {{ScriptedInput::Press(kOnButton), ScriptedInput::Release()}}, 1},
      {"press on it, release elsewhere",
       {{ScriptedInput::Press(kOnButton)}, {ScriptedInput::Move(kElsewhere)}, {ScriptedInput::Release()}},
       0},
      {"press elsewhere, release on it",
       {{ScriptedInput::Press(kElsewhere)}, {ScriptedInput::Move(kOnButton)}, {ScriptedInput::Release()}},
       0},
      {"press on it, wander off and come back",
       {{ScriptedInput::Press(kOnButton)},
        {ScriptedInput::Move(kElsewhere)},
        {ScriptedInput::Move({60, 80})},
        {ScriptedInput::Release()}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter is shared by the cases, so each one starts from zero.
    counter.clicks = 0;
    for (const auto& frame : c.frames) {
      for (const Action& action : frame) script->Queue(action);
      Frame();
    }
    // One more frame without input, so that a click delivered late or twice would show up in the
    // count.
    Frame();
    EXPECT_EQ(counter.clicks, c.clicks);
  }
}

TEST_F(ButtonTest, APressOnAnInteractableButtonIsTheOverlays) {
  Frame({ScriptedInput::Press(kOnButton)});
  EXPECT_TRUE(input.pressOnOverlay());
  Frame({ScriptedInput::Release()});
  Frame({ScriptedInput::Press(kElsewhere)});
  EXPECT_FALSE(input.pressOnOverlay());
  // Ends the press that began elsewhere; the single click counted next comes from the first press
  // and release.
  Frame({ScriptedInput::Release()});
  EXPECT_EQ(counter.clicks, 1);
  counter.clicks = 0;

  // Not interactable, disabled or hidden: the press goes through to the scene, and no click.
  for (auto setUp : std::initializer_list<void (*)(Button&)>{[](Button& b) { b.interactable = false; },
                                                             [](Button& b) { b.SetEnabled(false); },
                                                             [](Button& b) { b.gameObject().SetActive(false); }}) {
    setUp(button);
    Frame({ScriptedInput::Press(kOnButton), ScriptedInput::Release()});
    EXPECT_FALSE(input.pressOnOverlay());
    // All three switches are restored whichever one was changed, so each round tests one cause
    // alone.
    button.interactable = true;
    button.SetEnabled(true);
    button.gameObject().SetActive(true);
  }
  EXPECT_EQ(counter.clicks, 0);
}

// A press on a button is the button's alone from its press to its release: the game's own
// pointer queries never see it (no tap, drag or steering behind a button), while the overlay
// still reads the whole pointer. Frames where one press ends and the next begins split it right.
TEST_F(ButtonTest, TheGameNeverSeesAPressThatAButtonTakes) {
  struct Step {
    std::vector<Action> actions;
    const char* game;  // what the game sees: down, held, up
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int clicks;
  };
  const Case cases[] = {
      {"a press held on the button",
       {{{ScriptedInput::Press(kOnButton)}, "---"},
        {{ScriptedInput::Move(kElsewhere)}, "---"},
        {{ScriptedInput::Release()}, "---"}},
       0},
      {"a tap on it within one frame", {{{ScriptedInput::Press(kOnButton), ScriptedInput::Release()}, "---"}}, 1},
      {"a press elsewhere moved onto it",
       {{{ScriptedInput::Press(kElsewhere)}, "dh-"},
        {{ScriptedInput::Move(kOnButton)}, "-h-"},
        {{ScriptedInput::Release()}, "--u"}},
       0},
      {"the game's press ends and the button's begins in one frame",
       {{{ScriptedInput::Press(kElsewhere)}, "dh-"},
        {{ScriptedInput::Release(), ScriptedInput::Press(kOnButton)}, "--u"},
        {{ScriptedInput::Release()}, "---"}},
       1},
      // The frame's one pointer position is the new press's, so the button is let go away from it.
      {"the button's press ends and the game's begins in one frame",
       {{{ScriptedInput::Press(kOnButton)}, "---"},
        {{ScriptedInput::Release(), ScriptedInput::Press(kElsewhere)}, "dh-"},
        {{ScriptedInput::Release()}, "--u"}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    counter.clicks = 0;
    for (const Step& step : c.steps) {
      for (const Action& action : step.actions) script->Queue(action);
      engine.Frame(1.0f / 60.0f);
      const std::string seen = std::string(input.GetPointerDown() ? "d" : "-") + (input.GetPointer() ? "h" : "-") +
                               (input.GetPointerUp() ? "u" : "-");
      EXPECT_EQ(seen, step.game);
    }
    EXPECT_EQ(counter.clicks, c.clicks);
  }
}

// A button that has just come up (a result panel at the end of a fight) ignores the presses of
// its first moments and a press that began before it showed; it still keeps them from the scene.
TEST_F(ButtonTest, AButtonIgnoresPressesBeforeItIsArmed) {
  button.armDelay = 0.5f;
  button.gameObject().SetActive(false);
  Frame();
  Frame({ScriptedInput::Press(kOnButton)});  // the finger is down before the button shows
  button.gameObject().SetActive(true);
  Frame();
  Frame({ScriptedInput::Release()});
  EXPECT_EQ(counter.clicks, 0);
  for (int i = 0; i < 20; ++i) Frame();  // a third of a second shown
  Frame({ScriptedInput::Press(kOnButton), ScriptedInput::Release()});
  EXPECT_TRUE(input.pressOnOverlay()) << "an unarmed button still keeps the press from the scene";
  EXPECT_EQ(counter.clicks, 0);
  for (int i = 0; i < 20; ++i) Frame();
  Frame({ScriptedInput::Press(kOnButton)});
  Frame({ScriptedInput::Release()});
  EXPECT_EQ(counter.clicks, 1);
  // Hidden and shown again, it waits again.
  button.gameObject().SetActive(false);
  Frame();
  button.gameObject().SetActive(true);
  Frame({ScriptedInput::Press(kOnButton), ScriptedInput::Release()});
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(ButtonTest, TheTopmostRaycastTargetDecidesWhoGetsThePress) {
  // A label inside the button is part of it; a panel drawn over it takes the press away.
  RectTransform& caption = MakeRect("caption", rect, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  caption.gameObject().AddComponent<TextLabel>().SetText("OK");
  Frame({ScriptedInput::Press(kOnButton), ScriptedInput::Release()});
  EXPECT_EQ(counter.clicks, 1);

  // Stretched over the whole canvas and created after the button, so as a later sibling it lies on
  // top of it.
  RectTransform& cover = MakeRect("cover", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Image& veil = cover.gameObject().AddComponent<Image>();
  Frame({ScriptedInput::Press(kOnButton), ScriptedInput::Release()});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_FALSE(input.pressOnOverlay());
  EXPECT_EQ(overlay.Raycast(kOnButton), &veil);

  // A graphic that is no raycast target lets the press through to what lies beneath, here the
  // button, and the count goes from 1 to 2.
  veil.raycastTarget = false;
  Frame({ScriptedInput::Press(kOnButton), ScriptedInput::Release()});
  EXPECT_EQ(counter.clicks, 2);

  // A canvas of higher sort order is on top, wherever it is in the hierarchy.
  Canvas& front = MakeCanvas("front", 5);
  // With 10 against 5 the button's canvas wins although the other was created later; raising the
  // other to 11 below reverses that.
  canvas.sortOrder = 10;
  RectTransform& other = MakeRect("other", front, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 100}});
  Image& otherFace = other.gameObject().AddComponent<Image>();
  EXPECT_EQ(overlay.ControlAt(kOnButton), &button);
  front.sortOrder = 11;
  EXPECT_EQ(overlay.Raycast(kOnButton), &otherFace);
  // The graphic now on top belongs to no control, so the answer is null and not the button covered
  // by it.
  EXPECT_EQ(overlay.ControlAt(kOnButton), nullptr);
}

TEST_F(ButtonTest, TheButtonIsTintedWhileHeldWithThePointerOverIt) {
  face.color = Color(1, 0.5f, 1, 1);
  button.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  Frame();
  EXPECT_EQ(drawList.quads[0].color, Color(1, 0.5f, 1, 1));
  Frame({ScriptedInput::Press(kOnButton)});
  // The tint multiplies the face colour channel by channel: 1 * 0.5, 0.5 * 0.5 and 1 * 0.5 give
  // 0.5, 0.25, 0.5.
  EXPECT_EQ(drawList.quads[0].color, Color(0.5f, 0.25f, 0.5f, 1));
  Frame({ScriptedInput::Move(kElsewhere)});
  EXPECT_EQ(drawList.quads[0].color, Color(1, 0.5f, 1, 1));
  Frame({ScriptedInput::Move(kOnButton)});
  EXPECT_EQ(drawList.quads[0].color, Color(0.5f, 0.25f, 0.5f, 1));
  Frame({ScriptedInput::Release()});
  EXPECT_EQ(drawList.quads[0].color, Color(1, 0.5f, 1, 1));
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(ButtonTest, AFailingHandlerIsReportedAndTheRestOfTheFrameGoesOn) {
  // Drops the fixture's "Count" entry, leaving the failing handler as the only one.
  button.onClick.entries.clear();
  button.onClick.AddEntry(counter, "Fail");
  LogCapture log(engine.log());
  Frame({ScriptedInput::Press(kOnButton), ScriptedInput::Release()});
  EXPECT_TRUE(log.Contains("Overlay control 'canvas/button': a handler failed: the handler broke"));
  EXPECT_FALSE(drawList.quads.empty());  // the overlay was still drawn
}

TEST_F(ButtonTest, AnInteractableSliderFollowsThePointerAlongItsTrack) {
  // Track 400 x 40 units at the lower-left: pixels 0..200.
  RectTransform& track = MakeRect("track", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 600}, {400, 40}});
  track.gameObject().AddComponent<Image>();
  RectTransform& fill = MakeRect("fill", track, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Slider& slider = track.gameObject().AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.fillRect = &fill;
  Frame({ScriptedInput::Press({50, 310}), ScriptedInput::Release()});
  EXPECT_EQ(slider.value(), 0);  // a meter by default: presses do not move it
  EXPECT_FALSE(input.pressOnOverlay());

  slider.interactable = true;
  // Pixel 50 of a track 200 pixels wide is a quarter of the way, so the value is 0 + 0.25 * 10 =
  // 2.5.
  Frame({ScriptedInput::Press({50, 310})});
  EXPECT_TRUE(input.pressOnOverlay());
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  Frame({ScriptedInput::Move({150, 500})});  // dragging off the track still steers it
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);
  // The move is applied before the release of the same frame, and a pointer far past the end is
  // held at the maximum.
  Frame({ScriptedInput::Move({900, 500}), ScriptedInput::Release()});
  EXPECT_FLOAT_EQ(slider.value(), 10);
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 1);
  // Had the slider still followed, pixel 20 would have set it to 1.
  Frame({ScriptedInput::Move({20, 310})});
  EXPECT_FLOAT_EQ(slider.value(), 10);  // released: no longer follows
}

}  // namespace
}  // namespace chimera::testing
