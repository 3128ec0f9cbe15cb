#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Overlay.h"

namespace chimera {

namespace {

// One axis of a sliced image: the cell edges in local units and their texture coordinates.
struct Slices {
  float edges[4];
  float uvs[4];
  int cells;
};

// A bordered sprite keeps its border at full size on each side; a rectangle too small for two
// borders shrinks them alike, so corners never overlap.
Slices Slice(float start, float length, float border, float borderUv) {
  if (border <= 0) return {{start, start + length}, {0, 1}, 1};
  float b = std::min(border, length * 0.5f);
  float uv = borderUv * (b / border);
  return {{start, start + b, start + length - b, start + length}, {0, uv, 1 - uv, 1}, 3};
}

// Cuts the cell [a0, a1] (texture [t0, t1]) down to [lo, hi]; false when nothing is left.
bool Clip(float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
  float c0 = std::max(a0, lo), c1 = std::min(a1, hi);
  if (c1 <= c0) return false;
  float span = a1 - a0;
  float n0 = t0 + (t1 - t0) * (c0 - a0) / span;
  float n1 = t0 + (t1 - t0) * (c1 - a0) / span;
  a0 = c0;
  a1 = c1;
  t0 = n0;
  t1 = n1;
  return true;
}

}  // namespace

void Image::SetFillAmount(float value) {
  if (std::isnan(value)) {
    engine().log().Warning("Image '" + gameObject().Path() + "': a fill amount that is not a number was refused");
    return;
  }
  fillAmount_ = Mathf::Clamp01(value);
}

void Image::Awake() {
  // Data writes the stored fill directly; bring it into range before anyone reads it.
  fillAmount_ = std::isnan(fillAmount_) ? 1.0f : Mathf::Clamp01(fillAmount_);
}

void Image::Draw(Overlay& overlay, const RectFrame& frame) {
  const Rect& r = frame.rect;
  Rect shown = r;
  if (fillMethod == FillMethod::Horizontal) shown.width *= fillAmount_;
  if (fillMethod == FillMethod::Vertical) shown.height *= fillAmount_;
  // A rectangle turned inside out by its size delta shows nothing.
  if (shown.width <= 0 || shown.height <= 0) return;

  const Sprite* s = sprite.Get();
  int texture = s ? overlay.TextureId(s->texture()) : 0;
  float border = s ? s->border() : 0.0f;
  float borderUv = s ? s->borderFraction() : 0.0f;
  Slices xs = Slice(r.x, r.width, border, borderUv);
  Slices ys = Slice(r.y, r.height, border, borderUv);
  Color tint = drawColor();
  tint.a *= frame.alpha;
  if (!(tint.a > 0)) return;

  for (int j = 0; j < ys.cells; ++j) {
    for (int i = 0; i < xs.cells; ++i) {
      float x0 = xs.edges[i], x1 = xs.edges[i + 1], u0 = xs.uvs[i], u1 = xs.uvs[i + 1];
      float y0 = ys.edges[j], y1 = ys.edges[j + 1], v0 = ys.uvs[j], v1 = ys.uvs[j + 1];
      if (!Clip(x0, x1, u0, u1, shown.x, shown.xMax()) || !Clip(y0, y1, v0, v1, shown.y, shown.yMax())) continue;
      Vector2 a = frame.LocalToScreen({x0, y0});
      Vector2 b = frame.LocalToScreen({x1, y1});
      overlay.AddQuad({a.x, a.y, b.x, b.y, u0, v0, u1, v1, tint, texture});
    }
  }
}

}  // namespace chimera
