/*
 * Registers the core tests' components and their record with the reflection, giving the names by
 * which their fields and methods are found.
 */
#include "TestTypes.h"

#include "testing/TestRegistration.h"

namespace chimera::testing {

void RegisterTestTypes() {
  Reflect<Recorder>("Recorder").Base<Component>().Field<&Recorder::label>("label");
  // A plain struct, not a component, so it names no base.
  Reflect<LinkRecord>("LinkRecord").Field<&LinkRecord::object>("object").Field<&LinkRecord::nodes>("nodes");
  // lastText and lastObject are left out: the tests read them directly to see what a call
  // delivered.
  Reflect<Linker>("Linker")
      .Base<Component>()
      .Field<&Linker::self>("self")
      .Field<&Linker::child>("child")
      .Field<&Linker::outside>("outside")
      .Field<&Linker::list>("list")
      .Field<&Linker::record>("record")
      .Field<&Linker::records>("records")
      .Field<&Linker::onFire>("onFire")
      .Field<&Linker::counter>("counter")
      .Field<&Linker::value>("value")
      .Method<&Linker::Bump>("Bump")
      .Method<&Linker::Add>("Add")
      .Method<&Linker::Named>("Named")
      .Method<&Linker::Take>("Take");
  Reflect<Spinner>("Spinner").Base<Component>().Field<&Spinner::degreesPerFrame>("degreesPerFrame");
}

}  // namespace chimera::testing
