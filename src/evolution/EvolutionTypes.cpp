/*
 * Pairs members of the evolution components, and of the plain struct one of them stores, with text
 * names for the reflection. One function holds a separate chain per type, and no component
 * instance is read or changed by it. The compiler checks the member pointers but not the strings:
 * a renamed member stops the build here, while a mistyped string goes through unnoticed.
 */
#include "evolution/EvolutionTypes.h"

#include "evolution/EvolutionLogic.h"
#include "evolution/EvolutionObjects.h"
#include "evolution/EvolveData.h"
#include "platform/core/Reflection.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera {

void RegisterEvolutionTypes() {
  // There is no Base call because PrefabData is a plain struct, held by value in
  // EvolveData::prefabDatas, and not a component.
  Reflect<PrefabData>("PrefabData")
      .Field<&PrefabData::objectToEnable>("objectToEnable")
      .Field<&PrefabData::scale>("scale");
  // Switches and tables are described separately because Evolve needs both: sizeChart, for
  // example, has no effect while updateSize is false.
  Reflect<EvolveData>("EvolveData")
      .Base<Component>()
      .Field<&EvolveData::updateBlendShape>("updateBlendShape")
      .Field<&EvolveData::blendIndex>("blendIndex")
      .Field<&EvolveData::blendShapeData>("blendShapeData")
      .Field<&EvolveData::skinnedMesh>("skinnedMesh")
      .Field<&EvolveData::updatePrefab>("updatePrefab")
      .Field<&EvolveData::prefabDatas>("prefabDatas")
      .Field<&EvolveData::updatePosition>("updatePosition")
      .Field<&EvolveData::targetPosition>("targetPosition")
      .Field<&EvolveData::updateSize>("updateSize")
      .Field<&EvolveData::sizeChart>("sizeChart")
      .Method<&EvolveData::Evolve>("Evolve");
  // The cast on EVOLVE_COUNT selects the overload that takes an int and returns void; keep it in
  // step with that signature.
  Reflect<EvolutionLogic>("EvolutionLogic")
      .Base<Component>()
      .Field<&EvolutionLogic::evolveDatas>("evolveDatas")
      .Field<&EvolutionLogic::scaleData>("scaleData")
      .Field<&EvolutionLogic::scaleObjectOnEvolve>("scaleObjectOnEvolve")
      .Field<&EvolutionLogic::objectToScale>("objectToScale")
      .Field<&EvolutionLogic::tweenScale>("tweenScale")
      .Field<&EvolutionLogic::tweenTime>("tweenTime")
      .Field<&EvolutionLogic::tweenEase>("tweenEase")
      .Field<&EvolutionLogic::evolveStages>("evolveStages")
      .Field<&EvolutionLogic::pointCollected>("pointCollected")
      .Field<&EvolutionLogic::prevLevel>("prevLevel")
      .Field<&EvolutionLogic::level>("level")
      .Field<&EvolutionLogic::OnEvolutionComplete>("OnEvolutionComplete")
      .Field<&EvolutionLogic::maxScale>("maxScale")
      .Field<&EvolutionLogic::maxEvoPoint>("maxEvoPoint")
      .Field<&EvolutionLogic::minEvoPoint>("minEvoPoint")
      .Method<static_cast<void (EvolutionLogic::*)(int)>(&EvolutionLogic::EVOLVE_COUNT)>("EVOLVE_COUNT")
      .Method<&EvolutionLogic::GetAllData>("GetAllData")
      .Method<&EvolutionLogic::Evolve>("Evolve");
  // OnPicked goes through Field, not Method, because it is a data member despite its verb-like
  // name.
  Reflect<EvolutionObjects>("EvolutionObjects")
      .Base<Component>()
      .Field<&EvolutionObjects::numberAdded>("numberAdded")
      .Field<&EvolutionObjects::pickEffect>("pickEffect")
      .Field<&EvolutionObjects::OnPicked>("OnPicked");
}

}  // namespace chimera
