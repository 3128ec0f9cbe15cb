#include <random>

#include "UiFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLabel.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Each damaged copy is rasterised twice; under the sanitizers a third of the copies keeps the test
// within its time on a two-core machine and still covers every kind of damage.
constexpr int kMutations = 100;
#else
constexpr int kMutations = 300;
#endif

// The font is a system file the game does not vouch for: any damage to it ends in a reason,
// never in a signal.
TEST(FontTest, DamagedCopiesOfTheFontGiveAReasonOrGlyphsNeverASignal) {
  const std::string original = ReadBytes(CHIMERA_FONT_FILE);
  ASSERT_GT(original.size(), 100000u);
  TempDirectory folder;
  const std::string path = (folder.path() / "damaged.ttf").string();
  std::mt19937 random(18);
  auto anywhere = [&](size_t end) { return std::uniform_int_distribution<size_t>(0, end - 1)(random); };
  int refused = 0;
  for (int mutation = 0; mutation < kMutations; ++mutation) {
    std::string bytes = original;
    switch (mutation % 3) {
      case 0:  // cut short
        bytes.resize(anywhere(bytes.size()));
        break;
      case 1:  // one byte flipped among the tables' directory and headers
        bytes[anywhere(4096)] ^= static_cast<char>(1 + anywhere(255));
        break;
      default:  // a few bytes flipped anywhere
        for (int i = 0; i < 8; ++i) bytes[anywhere(bytes.size())] = static_cast<char>(anywhere(256));
        break;
    }
    WriteBytes(path, bytes);
    std::string error;
    std::unique_ptr<Font> font = Font::Load(path, error);
    const GlyphAtlas* atlas = font ? font->Atlas(24, error) : nullptr;
    if (atlas) atlas = font->Atlas(48, error);
    if (!atlas) {
      ++refused;
      EXPECT_NE(error.find(path), std::string::npos) << "mutation " << mutation << ": " << error;
    }
  }
  EXPECT_GT(refused, 0) << "no damage was noticed at all";
}

TEST(FontTest, ADamagedFontIsOneWarningAndLabelsDrawNothing) {
  TempDirectory folder;
  const std::string path = (folder.path() / "cut.ttf").string();
  WriteBytes(path, ReadBytes(CHIMERA_FONT_FILE).substr(0, 3000));
  Engine engine;
  LogCapture log(engine.log());
  engine.EmplaceService<Screen>(540, 960);
  OverlayDrawList& drawList = engine.EmplaceService<OverlayDrawList>();
  Overlay& overlay = engine.EmplaceService<Overlay>(path);
  GameObject& canvas = engine.CreateObject("canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  for (const char* name : {"first", "second"}) {
    GameObject& label = engine.CreateObject(name, &canvas.transform());
    label.AddComponent<RectTransform>().sizeDelta = {400, 100};
    label.AddComponent<TextLabel>().SetText("Level 3");
  }
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(overlay.Atlas(36), nullptr);
  EXPECT_TRUE(drawList.quads.empty());
  ASSERT_EQ(log.Warnings(), 1);
  EXPECT_NE(log.lines()[0].text.find(path), std::string::npos) << log.lines()[0].text;
  EXPECT_NE(log.lines()[0].text.find("text labels are not drawn"), std::string::npos) << log.lines()[0].text;
}

}  // namespace
}  // namespace chimera::testing
