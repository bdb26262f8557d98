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

// Places the bones along the path shown in the target slot, one after another at the spacing (length:
// the bone's length plus the spacing, both scaled with the bone; fixed units; or a fraction of the
// path), from the position on. Tangent turns each bone along the path where it stands. Chain turns each
// bone toward the place of the next and starts the next at its tip (chain scale instead stretches the
// bone's x axis to reach that place, and the next starts there). The rotation offset is added (mirrored
// with a mirrored path) and the mixes blend between the pose and all that. Open paths continue straight
// past their ends, closed ones wrap. Does nothing while the slot shows no usable path or the path has
// no length.
void applyPathConstraint(const PathConstraint& constraint, const std::vector<Slot>& slots,
                         std::vector<Bone>& bones, PathScratch& scratch);

}  // namespace engine
