// Depends on: skeleton/Constraints.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/skeleton/Constraints.h"

namespace engine {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kTiny = 1e-4;

double wrapDegrees(double angle) {
    return std::remainder(angle, 360.0);
}

// The angle of a skeleton-space direction seen in the bone's inherited frame, degrees.
double inheritedAngle(const Bone& bone, double worldX, double worldY) {
    const Matrix2 toInherited = bone.inheritedMatrix().inverse();
    const double x = toInherited.a * worldX + toInherited.b * worldY;
    const double y = toInherited.c * worldX + toInherited.d * worldY;
    return std::atan2(y, x) * kDegrees;
}

// The local rotation that turns a bone's x axis toward a direction given in skeleton space.
double rotationToward(const Bone& bone, const BoneLocal& pose, double worldX, double worldY) {
    double rotation = inheritedAngle(bone, worldX, worldY) - pose.shearX;
    if (pose.scaleX < 0) rotation += 180.0;  // the x axis points backwards
    return rotation;
}

void turnBy(BoneLocal& pose, double fullRotation, float mix) {
    pose.rotation += static_cast<float>(wrapDegrees(fullRotation - pose.rotation) * mix);
}

void solveOne(Bone& bone, double targetX, double targetY, const IkConstraint& constraint) {
    BoneLocal pose = bone.applied();
    const double toX = targetX - bone.worldX(), toY = targetY - bone.worldY();
    if (std::hypot(toX, toY) > kTiny) turnBy(pose, rotationToward(bone, pose, toX, toY), constraint.mix);
    const bool compress = constraint.compress, stretch = constraint.stretch;
    const double length = bone.data().length * std::fabs(pose.scaleX);
    if ((compress || stretch) && length > kTiny) {
        // Distances measured in the inherited frame, where the bone's tip lies `length` from its origin.
        const Matrix2 toInherited = bone.inheritedMatrix().inverse();
        const double distance =
            std::hypot(toInherited.a * toX + toInherited.b * toY, toInherited.c * toX + toInherited.d * toY);
        if ((compress && distance < length) || (stretch && distance > length)) {
            const auto scale = static_cast<float>((distance / length - 1) * constraint.mix + 1);
            pose.scaleX *= scale;
            if (constraint.data->uniform) pose.scaleY *= scale;
        }
    }
    bone.updateWorldTransform(pose);
}

void solveTwo(Bone& parent, Bone& child, double targetX, double targetY, const IkConstraint& constraint) {
    const double parentX = parent.worldX(), parentY = parent.worldY();
    const Vec2 tip = child.localToWorld({child.data().length, 0});
    const double upper = std::hypot(child.worldX() - parentX, child.worldY() - parentY);
    const double lower = std::hypot(tip.x - child.worldX(), tip.y - child.worldY());
    if (upper < kTiny || lower < kTiny) {
        // No joint to bend: the parent aims alone and carries the child along.
        solveOne(parent, targetX, targetY, constraint);
        child.updateWorldTransform(child.applied());
        return;
    }
    const double reach = upper + lower;
    double toX = targetX - parentX, toY = targetY - parentY;
    const double distance = std::hypot(toX, toY);
    double aimDistance = distance;
    const double softness = constraint.softness;
    if (softness > 0 && distance > reach - softness) {
        // Approach full reach smoothly: the first derivative matches where softening starts.
        const double into = (distance - (reach - softness)) / softness;
        aimDistance = reach - softness + softness * (1 - std::exp(-into));
    }
    const bool stretching = constraint.stretch && distance > reach;
    const double solved = std::clamp(aimDistance, std::fabs(upper - lower), reach);
    // The joint's angle at the parent from the law of cosines; the bend side flips in a mirrored pose.
    const double cosine =
        solved > kTiny
            ? std::clamp((upper * upper + solved * solved - lower * lower) / (2 * upper * solved), -1.0, 1.0)
            : 1.0;
    const double bend = constraint.bendDirection * (parent.worldMatrix().determinant() < 0 ? -1.0 : 1.0);
    const double segmentAngle = std::atan2(toY, toX) - bend * std::acos(cosine);

    // Turn the parent so that the segment from it to the child's origin lies along segmentAngle.
    BoneLocal parentPose = parent.applied();
    const BoneLocal& childPose = child.applied();
    BoneLocal unturned = parentPose;
    unturned.rotation = 0;
    const Matrix2 shape = localMatrix(unturned);
    const double segmentX = shape.a * childPose.x + shape.b * childPose.y;
    const double segmentY = shape.c * childPose.x + shape.d * childPose.y;
    // The turned segment's angle is the rotation plus the unturned one's.
    const double segmentTurn = std::atan2(segmentY, segmentX) * kDegrees;
    const double inheritedSegment = inheritedAngle(parent, std::cos(segmentAngle), std::sin(segmentAngle));
    turnBy(parentPose, inheritedSegment - segmentTurn, constraint.mix);
    if (stretching) {
        const auto scale = static_cast<float>((distance / reach - 1) * constraint.mix + 1);
        parentPose.scaleX *= scale;
        if (constraint.data->uniform) parentPose.scaleY *= scale;
        aimDistance = distance;
    }
    parent.updateWorldTransform(parentPose);

    // The child then aims its tip at the (softened) target from where it now sits.
    const double scale = distance > kTiny ? aimDistance / distance : 1.0;
    toX = parentX + toX * scale;
    toY = parentY + toY * scale;
    BoneLocal pose = child.applied();
    child.updateWorldTransform(pose);
    const double fromChildX = toX - child.worldX(), fromChildY = toY - child.worldY();
    if (std::hypot(fromChildX, fromChildY) > kTiny)
        turnBy(pose, rotationToward(child, pose, fromChildX, fromChildY), constraint.mix);
    child.updateWorldTransform(pose);
}

}  // namespace

void applyIkConstraint(const IkConstraint& constraint, std::vector<Bone>& bones) {
    const IkConstraintData& data = *constraint.data;
    if (constraint.mix == 0 || data.bones.empty()) return;
    const Bone& target = bones[static_cast<size_t>(data.target)];
    const double targetX = target.worldX(), targetY = target.worldY();
    if (data.bones.size() == 1) {
        solveOne(bones[static_cast<size_t>(data.bones[0])], targetX, targetY, constraint);
    } else {
        solveTwo(bones[static_cast<size_t>(data.bones[0])], bones[static_cast<size_t>(data.bones[1])],
                 targetX, targetY, constraint);
    }
}

}  // namespace engine
