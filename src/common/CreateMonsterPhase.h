#pragma once

namespace chimera {

/// The kind of part an assembly phase offers; also the limb kind of a limb position.
enum class CreateMonsterPhase : int { HEAD = 0, LEG = 1, HAND = 2, BODY = 3, OTHER_PARTS = 4 };

}  // namespace chimera
