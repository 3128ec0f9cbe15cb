/*
 * Describes the drawing components, the material asset and the plain values they hold to the
 * reflection, under text names. One function does it all, on its first call only. Each description
 * ties names to member pointers, and may add a base type, a method or a check. Enums come ahead of
 * the types that use them, and Renderer ahead of the two renderers built on it.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/FlashTint.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera {

void RegisterRenderTypes() {
  // Set before the work, not after it, so a repeated call returns at once and nothing is described
  // twice.
  static bool done = false;
  if (done) return;
  done = true;
  // The compiler checks the member pointer but not the string: renaming a member in C++ leaves its
  // registered name as it was until the text is changed too.
  Reflect<Camera>("Camera")
      .Base<Component>()
      .Field<&Camera::fieldOfView>("fieldOfView")
      .Field<&Camera::nearClipPlane>("nearClipPlane")
      .Field<&Camera::farClipPlane>("farClipPlane")
      .Field<&Camera::backgroundColor>("backgroundColor");

  // The pairs are listed by hand, so a new enumerator has no name here until it gets its own
  // entry.
  ReflectEnum<MaterialPattern>("MaterialPattern", {{"None", MaterialPattern::None},
                                                   {"Gradient", MaterialPattern::Gradient},
                                                   {"Belly", MaterialPattern::Belly},
                                                   {"Stripes", MaterialPattern::Stripes},
                                                   {"Spots", MaterialPattern::Spots}});
  Reflect<Material>("Material")
      .Base<Asset>()
      .Field<&Material::color>("color")
      .Field<&Material::lit>("lit")
      .Field<&Material::transparent>("transparent")
      .Field<&Material::toon>("toon")
      .Field<&Material::rim>("rim")
      .Field<&Material::outlineWidth>("outlineWidth")
      .Field<&Material::pattern>("pattern")
      .Field<&Material::patternColor>("patternColor")
      .Field<&Material::patternScale>("patternScale");

  ReflectEnum<ShapeKind>("ShapeKind", {{"Box", ShapeKind::Box},
                                       {"Sphere", ShapeKind::Sphere},
                                       {"Capsule", ShapeKind::Capsule},
                                       {"Cylinder", ShapeKind::Cylinder},
                                       {"Cone", ShapeKind::Cone},
                                       {"Plane", ShapeKind::Plane},
                                       {"Tube", ShapeKind::Tube},
                                       {"RoundedBox", ShapeKind::RoundedBox}});
  // A plain value held inside its owner, so it names no base. CheckShape is attached to the type
  // as a whole, not to one field.
  Reflect<MeshShape>("MeshShape")
      .Field<&MeshShape::kind>("kind")
      .Field<&MeshShape::size>("size")
      .Field<&MeshShape::radius>("radius")
      .Field<&MeshShape::endRadius>("endRadius")
      .Field<&MeshShape::radii>("radii")
      .Field<&MeshShape::height>("height")
      .Field<&MeshShape::segments>("segments")
      .Field<&MeshShape::rings>("rings")
      .Field<&MeshShape::chain>("chain")
      .Field<&MeshShape::offset>("offset")
      .Field<&MeshShape::rotation>("rotation")
      .Check<&CheckShape>();

  ReflectEnum<BlendShapeKind>("BlendShapeKind",
                              {{"Inflate", BlendShapeKind::Inflate}, {"Stretch", BlendShapeKind::Stretch}});
  // Inflate reads amount; Stretch reads axis and factor. Those are turned into offsets by Rebuild,
  // so changing them shows only after it runs again, while weight is read at each deformation.
  // With factor 1.5, a vertex 2 along the axis has an offset of 1, and weight 50 moves it to 2.5.
  Reflect<BlendShapeDescription>("BlendShapeDescription")
      .Field<&BlendShapeDescription::name>("name")
      .Field<&BlendShapeDescription::kind>("kind")
      .Field<&BlendShapeDescription::amount>("amount")
      .Field<&BlendShapeDescription::axis>("axis")
      .Field<&BlendShapeDescription::factor>("factor")
      .Field<&BlendShapeDescription::weight>("weight");

  // Abstract, since MeshToDraw is pure virtual: it is described for the fields its derived
  // renderers share.
  Reflect<Renderer>("Renderer")
      .Base<Component>()
      .Field<&Renderer::sharedMaterials>("sharedMaterials", {"materials"})
      .Field<&Renderer::renderOrder>("renderOrder")
      .Field<&Renderer::castShadows>("castShadows");
  Reflect<MeshFilter>("MeshFilter")
      .Base<Component>()
      .Field<&MeshFilter::shape>("shape")
      .Method<&MeshFilter::Rebuild>("Rebuild");
  Reflect<MeshRenderer>("MeshRenderer").Base<Renderer>();
  // Bone weights refer to bones by index, so reordering the list calls for Rebuild, which also
  // takes new bind poses from where the bones stand then.
  Reflect<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Base<Renderer>()
      .Field<&SkinnedMeshRenderer::shape>("shape")
      .Field<&SkinnedMeshRenderer::bones>("bones")
      .Field<&SkinnedMeshRenderer::blendShapes>("blendShapes")
      .Method<&SkinnedMeshRenderer::Rebuild>("Rebuild");

  Reflect<Light>("Light")
      .Base<Component>()
      .Field<&Light::color>("color")
      .Field<&Light::intensity>("intensity")
      .Field<&Light::ambientColor>("ambientColor")
      .Field<&Light::shadows>("shadows")
      .Field<&Light::shadowDistance>("shadowDistance")
      .Field<&Light::shadowStrength>("shadowStrength");
  Reflect<FlashTint>("FlashTint")
      .Base<Component>()
      .Field<&FlashTint::color>("color")
      .Field<&FlashTint::duration>("duration")
      .Method<&FlashTint::Play>("Play");
  Reflect<Environment>("Environment")
      .Base<Component>()
      .Field<&Environment::skyTop>("skyTop")
      .Field<&Environment::skyHorizon>("skyHorizon")
      .Field<&Environment::skyBottom>("skyBottom")
      .Field<&Environment::fog>("fog")
      .Field<&Environment::fogColor>("fogColor")
      .Field<&Environment::fogStart>("fogStart")
      .Field<&Environment::fogEnd>("fogEnd");
}

}  // namespace chimera
