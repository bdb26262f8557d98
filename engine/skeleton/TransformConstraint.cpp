// Depends on: skeleton/Constraints.
#include <cmath>
#include <numbers>

#include "engine/skeleton/Constraints.h"

namespace engine {

namespace {

// Pulls a list of bones towards a target bone, with separate mixes for rotation, translation,
// scale and shear. applyTransformConstraint() picks one of two ways for the whole constraint:
// applyLocal() blends the applied local values and computes the world transform from them, while
// applyWorld() edits the world matrix and derives the applied values back. In both, the absolute
// form closes part of the gap to the target, and the relative form adds the target's own values on
// top of the bone's. Angles are in degrees and converted only for the trigonometry.
constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kTiny = 1e-5;

double wrapDegrees(double angle) {
    // Yields -180 to 180, so that a mix turns the short way: 350 becomes -10.
    return std::remainder(angle, 360.0);
}

double angleOf(double x, double y) {
    return std::atan2(y, x) / kRadians;
}

// Turns both axes of a world matrix by an angle in degrees.
Matrix2 turned(const Matrix2& m, double degrees) {
    const double cosine = std::cos(degrees * kRadians), sine = std::sin(degrees * kRadians);
    // Multiplying from the left turns the axes in world space and keeps their lengths and the
    // angle between them.
    return Matrix2{cosine, -sine, sine, cosine} * m;
}

// Sets the y axis of a world matrix to a direction, keeping its length.
void pointYAxis(Matrix2& m, double degrees) {
    // The y axis is the column (b, d); its length must be taken before b is overwritten.
    const double length = std::hypot(m.b, m.d);
    m.b = std::cos(degrees * kRadians) * length;
    m.d = std::sin(degrees * kRadians) * length;
}

void scaleAxis(double& x, double& y, double factor) {
    x *= factor;
    y *= factor;
}

void applyWorld(const TransformConstraint& constraint, const Bone& target, Bone& bone) {
    const TransformConstraintData& data = *constraint.data;
    const Matrix2 t = target.worldMatrix();
    // A mirrored target turns and shears the other way.
    const double sign = t.determinant() < 0 ? -1.0 : 1.0;
    const double offsetRotation = data.offsetRotation * sign, offsetShear = data.offsetShearY * sign;
    const double targetRotation = angleOf(t.a, t.c);
    const double targetLean = angleOf(t.b, t.d) - targetRotation;  // 90 for an unsheared target
    // Matrix and position are copies, written back at the end. Each step sees the result of the
    // one before, so the shear step measures axes that are already turned.
    Matrix2 m = bone.worldMatrix();
    double x = bone.worldX(), y = bone.worldY();
    const bool relative = data.relative;

    if (constraint.rotateMix != 0) {
        // Absolute: with the target at 170 and the bone at -170, the gap of 340 wraps to -20, and
        // a mix of 0.5 turns the bone by -10.
        const double turn =
            relative ? targetRotation + offsetRotation : targetRotation + offsetRotation - angleOf(m.a, m.c);
        m = turned(m, wrapDegrees(turn) * constraint.rotateMix);
    }
    if (constraint.translateMix != 0) {
        // The offset lies in the target's own space, so it turns and scales with the target.
        const Vec2 point = target.localToWorld({data.offsetX, data.offsetY});
        // For x = 10, a point at 30 and a mix of 0.5, absolute gives 20 and relative gives 25.
        x += (relative ? point.x : point.x - x) * constraint.translateMix;
        y += (relative ? point.y : point.y - y) * constraint.translateMix;
    }
    if (constraint.scaleMix > 0) {
        const double targetX = std::hypot(t.a, t.c), targetY = std::hypot(t.b, t.d);
        const double scaleX = std::hypot(m.a, m.c), scaleY = std::hypot(m.b, m.d);
        if (relative) {
            // A target scale of 1 is neutral here: 1.5 at a mix of 0.5 gives a factor of 1.25.
            scaleAxis(m.a, m.c, (targetX - 1 + data.offsetScaleX) * constraint.scaleMix + 1);
            scaleAxis(m.b, m.d, (targetY - 1 + data.offsetScaleY) * constraint.scaleMix + 1);
        } else {
            // An axis of almost no length is left alone, as the factor divides by that length.
            // Length 2 towards 4 at a mix of 0.5 gives the factor 1.5, so length 3.
            if (scaleX > kTiny)
                scaleAxis(m.a, m.c,
                          (scaleX + (targetX - scaleX + data.offsetScaleX) * constraint.scaleMix) / scaleX);
            if (scaleY > kTiny)
                scaleAxis(m.b, m.d,
                          (scaleY + (targetY - scaleY + data.offsetScaleY) * constraint.scaleMix) / scaleY);
        }
    }
    if (constraint.shearMix > 0) {
        const double yAngle = angleOf(m.b, m.d);
        const double lean = yAngle - angleOf(m.a, m.c);
        // Relative counts only the target's departure from a right angle. The lean is a difference
        // of two angles and can be off by a full turn, such as -270 for 90, hence the wrap below.
        const double change = relative ? targetLean - 90.0 : targetLean - lean;
        pointYAxis(m, yAngle + (wrapDegrees(change) + offsetShear) * constraint.shearMix);
    }
    bone.setWorld(m, static_cast<float>(x), static_cast<float>(y));
    // The world values were set directly; without this the applied values, which applyLocal()
    // reads, would still describe the old pose.
    bone.updateAppliedFromWorld();
}

void applyLocal(const TransformConstraint& constraint, const Bone& target, Bone& bone) {
    const TransformConstraintData& data = *constraint.data;
    const BoneLocal& t = target.applied();
    BoneLocal pose = bone.applied();
    // No mix needs a test here: at 0 each sum adds nothing and each scale factor is 1.
    if (data.relative) {
        pose.rotation += (t.rotation + data.offsetRotation) * constraint.rotateMix;
        pose.x += (t.x + data.offsetX) * constraint.translateMix;
        pose.y += (t.y + data.offsetY) * constraint.translateMix;
        pose.scaleX *= (t.scaleX - 1 + data.offsetScaleX) * constraint.scaleMix + 1;
        pose.scaleY *= (t.scaleY - 1 + data.offsetScaleY) * constraint.scaleMix + 1;
        pose.shearY += (t.shearY + data.offsetShearY) * constraint.shearMix;
    } else {
        // Wrapped so that the bone takes the short way round, as in applyWorld().
        pose.rotation += static_cast<float>(wrapDegrees(t.rotation + data.offsetRotation - pose.rotation)) *
                         constraint.rotateMix;
        pose.x += (t.x + data.offsetX - pose.x) * constraint.translateMix;
        pose.y += (t.y + data.offsetY - pose.y) * constraint.translateMix;
        pose.scaleX += (t.scaleX + data.offsetScaleX - pose.scaleX) * constraint.scaleMix;
        pose.scaleY += (t.scaleY + data.offsetScaleY - pose.scaleY) * constraint.scaleMix;
        pose.shearY += (t.shearY + data.offsetShearY - pose.shearY) * constraint.shearMix;
    }
    bone.updateWorldTransform(pose);
}

}  // namespace

void applyTransformConstraint(const TransformConstraint& constraint, std::vector<Bone>& bones) {
    // The target and bone numbers index this vector without a range check, so they must be valid,
    // and the target's transform must be up to date before the call.
    const Bone& target = bones[static_cast<size_t>(constraint.data->target)];
    for (int index : constraint.data->bones) {
        Bone& bone = bones[static_cast<size_t>(index)];
        if (constraint.data->local) {
            applyLocal(constraint, target, bone);
        } else {
            applyWorld(constraint, target, bone);
        }
    }
}

}  // namespace engine
