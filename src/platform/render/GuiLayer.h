#pragma once
// An immediate-mode interface drawn over the whole picture (Dear ImGui): the inspector. The
// graphics service builds and draws it last in each frame's render phase, so pictures written
// that frame show it; the window owner feeds it events and switches it with F1.

namespace chimera {

class GuiLayer {
 public:
  virtual ~GuiLayer() = default;
  /// Whether it shows; a hidden layer is neither built nor drawn and takes no events.
  virtual bool visible() const = 0;
  virtual void SetVisible(bool value) = 0;
  /// Builds this frame's widgets, between the interface library's frame begin and end.
  virtual void Build() = 0;
};

}  // namespace chimera
