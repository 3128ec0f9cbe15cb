#pragma once
// The overlay interface of one engine. Every frame, after the late updates, it lays out the
// enabled canvases and fills the overlay draw list, which the renderer draws over the 3D scene.
// It also routes the pointer to the overlay's controls: a press whose topmost raycast target
// belongs to an interactable control is that control's, and the input service is told so that
// colliders behind the overlay do not get the press as well.
//
// Add it after the Input service (its press filter goes there) and, for pictures, the Screen and
// OverlayDrawList services.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/ui/RectTransform.h"

namespace chimera {

class Canvas;
class Font;
class Graphic;
class Selectable;
struct GlyphAtlas;

class Overlay : public Service {
 public:
  /// Hooks into the frame and the input service's press filters; labels use the system font.
  explicit Overlay(Engine& engine);
  /// The same, with the labels' font read from fontFile.
  Overlay(Engine& engine, std::string fontFile);
  ~Overlay() override;

  /// Clears the draw list's quads and adds those of every enabled canvas, in draw order.
  void Draw();
  /// The topmost raycast target under a screen point, or null.
  Graphic* Raycast(Vector2 screenPoint) const;
  /// The interactable control a press at this screen point goes to, or null.
  Selectable* ControlAt(Vector2 screenPoint) const;

  /// Appends a quad to the pass being drawn.
  void AddQuad(const OverlayQuad& quad);
  /// The draw-list id of a texture, registered on first use; 0 when there is no draw list.
  int TextureId(const std::shared_ptr<const OverlayTexture>& texture);
  /// The font's glyph atlas for a pixel size, or null when the font cannot be read or proves
  /// damaged; that is reported once, as a warning, and no text is drawn after. Atlases are built
  /// for the sizes the labels of a scene have when it loads, and for a ladder of sizes, one a
  /// frame from then on; any other size (text that grows or shrinks, text in the world) is drawn
  /// from a near atlas already built, so that no frame stops to build one. Only a size with no
  /// atlas near it is built at once.
  const GlyphAtlas* Atlas(int pixelSize);

 private:
  friend class Canvas;
  /// A canvas of this pass: where it is, and its depth for the order of world-space canvases.
  struct Placed {
    Canvas* canvas;
    RectFrame frame;
    float depth;
  };
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  /// The live, enabled, visible canvases in draw order.
  const std::vector<Placed>& PlacedCanvases() const;
  /// Visits the graphics of every canvas drawn, in draw order.
  template <class Visit>
  void Walk(Visit&& visit) const;
  /// The same over the canvases placed last, without placing them again.
  template <class Visit>
  void WalkPlaced(Visit&& visit) const;
  /// Fades each decluttering canvas of the pass toward hidden while a nearer one overlaps it on
  /// the screen, and toward shown once clear.
  void Declutter(float deltaTime);
  bool TakePress(Vector2 screenPoint);
  /// The font, read on first use; null once it proved unusable (reported then).
  Font* LoadedFont();
  /// Builds an atlas now; a damaged font is reported and used no more.
  const GlyphAtlas* BuildAtlas(Font& font, int pixelSize);
  /// Queues the sizes of the labels of a scene that has just loaded, inactive ones included.
  void QueueSceneSizes();
  /// Builds the next queued atlas, if any.
  void BuildQueuedAtlas();
  void RoutePointer();

  Engine& engine_;
  // In the order they were enabled.
  std::vector<Ref<Canvas>> canvases_;
  mutable std::vector<Placed> placed_;
  std::vector<Placed*> decluttering_;  // this pass's decluttering canvases, the nearest first
  std::vector<Rect> keptClear_;        // the screen rectangles of those that keep their place
  Ref<Selectable> pressed_;
  bool pressBegins_ = false;
  std::map<const OverlayTexture*, int> textureIds_;
  std::string fontFile_;
  std::unique_ptr<Font> font_;
  bool fontFailed_ = false;
  int scenesSeen_ = 0;            // the engine's scene loads, when sizes were last queued
  std::vector<int> queuedSizes_;  // pixel sizes to build atlases for, the next one last
};

}  // namespace chimera
