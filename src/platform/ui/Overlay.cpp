#include "platform/ui/Overlay.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"

namespace chimera {

namespace {

// Depth first, parent before children, in child order: the draw order. Nested canvases are
// drawn on their own and are left out of their parent canvas.
template <class Visit>
void WalkNode(const GameObject& object, const RectFrame& frame, Visit& visit) {
  for (const auto& component : object.components()) {
    if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->enabled()) visit(*graphic, frame);
  }
  for (const Transform* child : object.transform().children()) {
    const GameObject& next = child->gameObject();
    if (!next.activeInHierarchy() || next.GetComponent<Canvas>()) continue;
    WalkNode(next, frame.Child(*child), visit);
  }
}

// The control a graphic belongs to, interactable or not.
Selectable* OwnerOf(const Graphic* graphic) {
  return graphic ? graphic->gameObject().GetComponentInParent<Selectable>() : nullptr;
}

}  // namespace

Overlay::Overlay(Engine& engine) : Overlay(engine, CHIMERA_FONT_FILE) {}

Overlay::Overlay(Engine& engine, std::string fontFile) : engine_(engine), fontFile_(std::move(fontFile)) {
  if (Input* input = engine.FindService<Input>())
    input->AddPressFilter([this](Vector2 point) { return TakePress(point); });
  engine.AddHook(
      FramePhase::PointerEvents, [this] { RoutePointer(); }, this);
  engine.AddHook(
      FramePhase::LoadScenes, [this] { QueueSceneSizes(); }, this);
  engine.AddHook(
      FramePhase::LateUpdate, [this] { Draw(); }, this);
  // Canvases that were enabled before the overlay existed register now.
  for (GameObject* root : engine.Roots()) {
    for (Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
      if (canvas->isActiveAndEnabled()) Register(*canvas);
    }
  }
}

Overlay::~Overlay() = default;

void Overlay::Register(Canvas& canvas) {
  Unregister(canvas);
  canvases_.emplace_back(canvas);
}

void Overlay::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& entry) { return entry.Get() == &canvas || !entry; });
}

const std::vector<Overlay::Placed>& Overlay::PlacedCanvases() const {
  placed_.clear();
  const Camera* camera = nullptr;
  bool cameraFound = false;
  for (const Ref<Canvas>& entry : canvases_) {
    Canvas* canvas = entry.Get();
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    // A sign faded out still takes up its place among the decluttering ones.
    if (!(canvas->alpha > 0) && !canvas->declutter) continue;
    float depth = -std::numeric_limits<float>::infinity();
    if (canvas->renderMode == CanvasRenderMode::WorldSpace) {
      // The main camera is looked up once per pass, and only when a world-space canvas needs it.
      if (!std::exchange(cameraFound, true)) camera = Camera::main(engine_);
      if (!camera) continue;
      depth = camera->WorldToScreenPoint(canvas->transform().position()).z;
    }
    RectFrame frame = canvas->rootFrame(camera);
    if (frame.scale.x == 0 || frame.scale.y == 0) continue;
    placed_.push_back({canvas, frame, depth});
  }
  // Canvases are kept in enabling order, so a stable sort leaves equal keys in that order.
  std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.depth > b.depth;
  });
  return placed_;
}

template <class Visit>
void Overlay::Walk(Visit&& visit) const {
  PlacedCanvases();
  WalkPlaced(visit);
}

template <class Visit>
void Overlay::WalkPlaced(Visit&& visit) const {
  for (const Placed& placed : placed_) {
    if (placed.frame.alpha > 0) WalkNode(placed.canvas->gameObject(), placed.frame, visit);
  }
}

void Overlay::Draw() {
  auto timing = engine_.frameStats().Time(FramePart::Overlay);
  OverlayDrawList* list = engine_.FindService<OverlayDrawList>();
  if (!list) return;
  list->quads.clear();
  if (const Graphics* graphics = engine_.FindService<Graphics>(); graphics && !graphics->buildsPicture()) return;
  BuildQueuedAtlas();
  PlacedCanvases();
  Declutter(engine_.time().unscaledDeltaTime);
  WalkPlaced([this](Graphic& graphic, const RectFrame& frame) { graphic.Draw(*this, frame); });
}

void Overlay::Declutter(float deltaTime) {
  decluttering_.clear();
  for (Placed& placed : placed_) {
    if (placed.canvas->declutter && placed.canvas->renderMode == CanvasRenderMode::WorldSpace)
      decluttering_.push_back(&placed);
  }
  if (decluttering_.empty()) return;
  std::stable_sort(decluttering_.begin(), decluttering_.end(),
                   [](const Placed* a, const Placed* b) { return a->depth < b->depth; });
  // Rectangles that only touch (a pair of gates side by side) leave each other alone.
  constexpr float kTouching = 1;
  auto overlaps = [](const Rect& a, const Rect& b) {
    return a.x < b.xMax() - kTouching && b.x < a.xMax() - kTouching && a.y < b.yMax() - kTouching &&
           b.y < a.yMax() - kTouching;
  };
  const float step = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime / Canvas::kDeclutterFade : 0.0f;
  keptClear_.clear();
  for (Placed* placed : decluttering_) {
    const Rect rect = placed->frame.ScreenRect();
    const bool covered =
        std::any_of(keptClear_.begin(), keptClear_.end(), [&](const Rect& kept) { return overlaps(rect, kept); });
    Canvas& canvas = *placed->canvas;
    canvas.declutterShown_ = Mathf::MoveTowards(canvas.declutterShown_, covered ? 0.0f : 1.0f, step);
    placed->frame.alpha = canvas.drawnAlpha();
    if (!covered) keptClear_.push_back(rect);
  }
}

Graphic* Overlay::Raycast(Vector2 screenPoint) const {
  Graphic* hit = nullptr;
  // The last hit in draw order is the one drawn on top.
  Walk([&](Graphic& graphic, const RectFrame& frame) {
    Vector2 local;
    if (graphic.raycastTarget && frame.ScreenToLocal(screenPoint, local) && frame.rect.Contains(local)) hit = &graphic;
  });
  return hit;
}

Selectable* Overlay::ControlAt(Vector2 screenPoint) const {
  Selectable* owner = OwnerOf(Raycast(screenPoint));
  return owner && owner->IsInteractable() ? owner : nullptr;
}

void Overlay::AddQuad(const OverlayQuad& quad) {
  if (OverlayDrawList* list = engine_.FindService<OverlayDrawList>()) list->quads.push_back(quad);
}

int Overlay::TextureId(const std::shared_ptr<const OverlayTexture>& texture) {
  OverlayDrawList* list = engine_.FindService<OverlayDrawList>();
  if (!texture || !list) return 0;
  // The draw list holds the texture from here on, so its address is never reused while the id lives.
  auto [it, added] = textureIds_.try_emplace(texture.get(), 0);
  if (added) it->second = list->AddTexture(texture);
  return it->second;
}

Font* Overlay::LoadedFont() {
  if (fontFailed_) return nullptr;
  if (font_) return font_.get();
  std::string error;
  font_ = Font::Load(fontFile_, error);
  if (!font_) {
    fontFailed_ = true;
    engine_.log().Warning("Overlay: " + error + "; text labels are not drawn");
  }
  return font_.get();
}

const GlyphAtlas* Overlay::Atlas(int pixelSize) {
  Font* font = LoadedFont();
  if (!font) return nullptr;
  if (const GlyphAtlas* near = font->NearBuilt(pixelSize)) return near;
  return BuildAtlas(*font, pixelSize);
}

const GlyphAtlas* Overlay::BuildAtlas(Font& font, int pixelSize) {
  std::string error;
  const GlyphAtlas* atlas = font.Atlas(pixelSize, error);
  if (!atlas) {
    fontFailed_ = true;
    font_.reset();
    engine_.log().Warning("Overlay: " + error + "; text labels are not drawn");
  }
  return atlas;
}

void Overlay::QueueSceneSizes() {
  if (engine_.sceneLoads() == scenesSeen_) return;
  scenesSeen_ = engine_.sceneLoads();
  std::vector<int> sizes;
  for (GameObject* root : engine_.Roots()) {
    for (TextLabel* label : root->GetComponentsInChildren<TextLabel>(true)) {
      // Text in the world changes size with the camera: it has no size of its own to build for.
      const Canvas* canvas = label->gameObject().GetComponentInParent<Canvas>();
      if (!canvas || canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
      float pixels = label->fontSize * canvas->scaleFactor();
      for (const Transform* node = &label->transform(); node && node != &canvas->transform(); node = node->parent())
        pixels *= std::fabs(node->localScale().y);
      if (!(pixels >= 1) || !std::isfinite(pixels)) continue;
      sizes.push_back(static_cast<int>(std::lround(pixels)));
    }
  }
  // The queue's back is built first: the scene's own sizes, then what was queued before, and
  // after the first scene's, once, a ladder of sizes half as large again as the one before,
  // from which any other size is drawn with little loss.
  if (scenesSeen_ == 1) queuedSizes_.insert(queuedSizes_.begin(), {128, 90, 60, 40, 27, 18, 12, 8});
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  queuedSizes_.insert(queuedSizes_.end(), sizes.begin(), sizes.end());
}

void Overlay::BuildQueuedAtlas() {
  Font* font = queuedSizes_.empty() ? nullptr : LoadedFont();
  while (font && !queuedSizes_.empty()) {
    const int size = queuedSizes_.back();
    queuedSizes_.pop_back();
    if (font->Built(size)) continue;
    BuildAtlas(*font, size);
    return;
  }
}

bool Overlay::TakePress(Vector2 screenPoint) {
  Selectable* control = ControlAt(screenPoint);
  // A control shown only a moment ago keeps the press from the world behind it, but does not
  // take it: the finger was aimed at what was there before.
  pressed_ = control && control->IsArmed() ? control : nullptr;
  pressBegins_ = static_cast<bool>(pressed_);
  return control != nullptr;
}

void Overlay::RoutePointer() {
  auto timing = engine_.frameStats().Time(FramePart::Overlay);
  Selectable* control = pressed_.Get();
  const Input* input = engine_.FindService<Input>();
  if (!control || !input) return;
  // A control switched off while held has dropped its press.
  if (!pressBegins_ && !control->isPressed()) {
    pressed_ = nullptr;
    return;
  }
  Vector2 point = input->pointerPosition();
  bool over = OwnerOf(Raycast(point)) == control;
  bool begins = std::exchange(pressBegins_, false);
  bool released = input->frame().pointerReleased;
  if (released) pressed_ = nullptr;
  // A failing handler is reported and the game goes on, as with any event list bound in data.
  try {
    if (begins)
      control->BeginPress(point);
    else
      control->ContinuePress(point, over);
    if (released) control->EndPress(point, over);
  } catch (const std::exception& error) {
    engine_.log().Error("Overlay control '" + control->gameObject().Path() + "': a handler failed: " + error.what());
  }
}

}  // namespace chimera
