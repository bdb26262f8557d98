// Depends on: skeleton/Constraints.
#include "engine/skeleton/Constraints.h"

namespace engine {

void applyPathConstraint(const PathConstraint&, const std::vector<Slot>&, std::vector<Bone>&,
                         std::vector<float>&) {}

}  // namespace engine
