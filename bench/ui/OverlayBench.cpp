// The overlay's per-frame pass over a screen of panels, each a rounded image with a label that
// holds an inline icon: layout, sliced images, cached text and the hit test of a held pointer.
// Reported per panel.

#include <memory>

#include <benchmark/benchmark.h>

#include "platform/core/CoreTypes.h"
#include "platform/core/GameObject.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTypes.h"

namespace chimera {
namespace {

// A ready screen shared by both benchmarks. The engine holds the overlay service, so the pointer
// is good only as long as this object lives.
struct PanelScreen {
  Engine engine;
  Overlay* overlay = nullptr;

  explicit PanelScreen(int panels) {
    RegisterCoreTypes();
    RegisterUiTypes();
    engine.EmplaceService<Screen>(1080, 1920);
    engine.EmplaceService<OverlayDrawList>();
    overlay = &engine.EmplaceService<Overlay>();
    auto* rounded = static_cast<Sprite*>(&engine.AdoptAsset("ui/rounded", std::make_unique<Sprite>()));
    auto icon = std::make_unique<Sprite>();
    icon->shape = SpriteShape::Plus;
    auto* plus = static_cast<Sprite*>(&engine.AdoptAsset("ui/plus", std::move(icon)));
    auto set = std::make_unique<SpriteSet>();
    // Both entries are the same icon; with two of them, the 1 in each label's sprite tag has an
    // entry to name.
    set->sprites = {plus, plus};
    auto* icons = static_cast<SpriteSet*>(&engine.AdoptAsset("ui/icons", std::move(set)));

    GameObject& root = engine.CreateObject("canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    for (int i = 0; i < panels; ++i) {
      GameObject& panel = engine.CreateObject("panel", &root.transform());
      RectTransform& rect = panel.AddComponent<RectTransform>();
      // Ten panels to a row, on a pitch of 90 by 60 that leaves gaps of 10 between panels of 80 by
      // 50. Panel 0 sits at (-450, -900), panel 19 at (360, -840) and panel 199 at (360, 240).
      rect.SetAnchoredPosition({static_cast<float>(i % 10) * 90 - 450, static_cast<float>(i / 10) * 60 - 900});
      rect.sizeDelta = {80, 50};
      panel.AddComponent<Image>().sprite = rounded;
      GameObject& caption = engine.CreateObject("caption", &panel.transform());
      RectTransform& captionRect = caption.AddComponent<RectTransform>();
      // Anchors at opposite corners of the parent with no added size stretch the caption over its
      // whole panel.
      captionRect.anchorMin = {0, 0};
      captionRect.anchorMax = {1, 1};
      captionRect.sizeDelta = {0, 0};
      TextLabel& label = caption.AddComponent<TextLabel>();
      label.spriteSet = icons;
      // The number makes each label's text different, so no two panels hold the same string.
      label.SetText("<sprite=1>" + std::to_string(i));
    }
    overlay->Draw();  // builds the atlas and the layouts once
  }
};

void BM_OverlayDraw(benchmark::State& state) {
  const auto panels = static_cast<int>(state.range(0));
  PanelScreen screen(panels);
  for (auto _ : state) {
    // Nothing changes between draws, so this times the settled state, after the constructor's
    // first draw has done the one-time work.
    screen.overlay->Draw();
    benchmark::ClobberMemory();
  }
  // Elapsed time divided by iterations times panels, in seconds, so 20 and 200 panels can be
  // compared.
  state.counters["ns_per_panel"] = benchmark::Counter(static_cast<double>(state.iterations()) * panels,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OverlayRaycast(benchmark::State& state) {
  const auto panels = static_cast<int>(state.range(0));
  PanelScreen screen(panels);
  // The point is the middle of the 1080 by 1920 screen. Nothing is drawn in the loop: the hit test
  // works on what the constructor's draw left, and its result is kept so that the call isn't
  // removed.
  for (auto _ : state) benchmark::DoNotOptimize(screen.overlay->Raycast({540, 960}));
  state.counters["ns_per_panel"] = benchmark::Counter(static_cast<double>(state.iterations()) * panels,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_OverlayDraw)->Arg(20)->Arg(200);
BENCHMARK(BM_OverlayRaycast)->Arg(20)->Arg(200);

}  // namespace
}  // namespace chimera
