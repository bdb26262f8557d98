// The constraint solvers Skeleton::updateWorldTransform runs in its update order. Each reads the world
// transforms of its target and bones (already up to date) and writes the world and applied transforms
// of the bones it moves; the bones' local transforms, which animations write, are left alone.
// Depends on: skeleton/Skeleton.
#pragma once

#include <vector>

#include "engine/skeleton/Skeleton.h"

namespace engine {

// One bone: turns it so that its x axis points at the target (then compress or stretch it to end on
// the target). Two bones: turns parent and child so that the child's tip (its length along its x axis)
// lands on the target when in reach, the joint bending to the constraint's side; out of reach the
// chain points straight at it (or stretches to it). Softness eases the last stretch of reach. The mix
// blends between the pose and the solution.
void applyIkConstraint(const IkConstraint& constraint, std::vector<Bone>& bones);

// Moves each bone's rotation, position, scale and y shear toward the target's (plus the offsets) by the
// mixes; relative adds the target's values instead; local works on the local transforms.
void applyTransformConstraint(const TransformConstraint& constraint, std::vector<Bone>& bones);

// Places the bones along the path shown in the target slot, one after another at the spacing, from the
// position on; turns them along the path (tangent) or toward the next bone (chain, chain scale also
// stretching each bone to reach the next). Does nothing while the slot shows no path.
void applyPathConstraint(const PathConstraint& constraint, const std::vector<Slot>& slots,
                         std::vector<Bone>& bones, std::vector<float>& scratch);

}  // namespace engine
