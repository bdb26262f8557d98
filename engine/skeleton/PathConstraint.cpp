// Depends on: skeleton/Constraints.
//
// The path is a chain of cubic bezier curves in skeleton space. A distance along it is found curve by
// curve: with constant speed the curves are measured where they lie now (sampled into straight pieces)
// and a distance inside a curve is an arc length; without, the curves end at the file's `lengths` and a
// distance inside a curve is the curve's own parameter, in proportion. An open path goes on past its
// ends in straight lines along its end tangents; a closed one wraps around.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/skeleton/Constraints.h"

namespace engine {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr int kSamplesPerCurve = 32;  // straight pieces a curve is measured in
constexpr int kRefineSteps = 16;      // halvings of a piece to find a distance inside it
constexpr double kTiny = 1e-9;

struct Point {
    double x = 0, y = 0;
};

Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

double lengthOf(Point p) {
    return std::hypot(p.x, p.y);
}

struct Curve {
    Point p0, c1, c2, p3;

    Point at(double t) const {
        const double u = 1 - t, uu = u * u, tt = t * t;
        const double w0 = uu * u, w1 = 3 * uu * t, w2 = 3 * u * tt, w3 = tt * t;
        return {w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p3.x, w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p3.y};
    }
    // The direction of travel at t; where a handle sits on its point, the way the curve leaves it.
    Point direction(double t) const {
        const double u = 1 - t;
        const Point d{3 * u * u * (c1.x - p0.x) + 6 * u * t * (c2.x - c1.x) + 3 * t * t * (p3.x - c2.x),
                      3 * u * u * (c1.y - p0.y) + 6 * u * t * (c2.y - c1.y) + 3 * t * t * (p3.y - c2.y)};
        if (lengthOf(d) > kTiny) return d;
        const Point chord = at(std::min(1.0, t + 1e-3)) - at(std::max(0.0, t - 1e-3));
        return lengthOf(chord) > kTiny ? chord : p3 - p0;
    }
};

double angleOf(Point direction) {
    return std::atan2(direction.y, direction.x) / kRadians;
}

// A place on the path: position and direction of travel (degrees).
struct Place {
    Point point;
    double angle = 0;
};

class PathWalker {
public:
    // scratch holds the path's vertices in skeleton space, 3 per point (in, point, out); the walker
    // appends its measures of the curves after them.
    PathWalker(const PathAttachment& path, std::vector<float>& scratch)
        : path_(path), scratch_(scratch), vertexCount_(scratch.size() / 2) {
        const size_t points = vertexCount_ / 3;
        curves_ = path.closed() ? points : (points > 0 ? points - 1 : 0);
        if (curves_ == 0) return;
        if (!path.constantSpeed()) {
            total_ = path.lengths().empty() ? 0 : path.lengths().back();
            return;
        }
        // Cumulative length at every sample of every curve, the first sample of each at its start.
        scratch_.resize(2 * vertexCount_ + curves_ * (kSamplesPerCurve + 1));
        double length = 0;
        for (size_t k = 0; k < curves_; ++k) {
            const Curve c = curve(k);
            Point previous = c.p0;
            sample(k, 0) = static_cast<float>(length);
            for (int s = 1; s <= kSamplesPerCurve; ++s) {
                const Point next = c.at(static_cast<double>(s) / kSamplesPerCurve);
                length += lengthOf(next - previous);
                previous = next;
                sample(k, s) = static_cast<float>(length);
            }
        }
        total_ = length;
    }

    // Length of the whole path, skeleton units; 0 when it has no curve (nothing can be placed).
    double total() const { return total_; }

    Place place(double distance) const {
        if (path_.closed()) {
            distance = std::fmod(distance, total_);
            if (distance < 0) distance += total_;
        } else if (distance < 0 || distance > total_) {
            const bool before = distance < 0;
            const Curve end = curve(before ? 0 : curves_ - 1);
            const Point direction = end.direction(before ? 0 : 1);
            const double length = lengthOf(direction), beyond = before ? distance : distance - total_;
            const Point from = before ? end.p0 : end.p3;
            if (!(length > kTiny)) return {from, 0};
            return {{from.x + direction.x / length * beyond, from.y + direction.y / length * beyond},
                    angleOf(direction)};
        }
        size_t k = 0;
        double t = 0;
        if (path_.constantSpeed()) {
            // The curve whose samples hold the distance, then the sample piece inside it.
            while (k + 1 < curves_ && sample(k, kSamplesPerCurve) < distance) ++k;
            const float* first = &sample(k, 0);
            const float* last = first + kSamplesPerCurve;
            const auto upper = std::upper_bound(first + 1, last, static_cast<float>(distance));
            const auto piece = std::min(upper, last) - 1;
            // Inside the piece, the t whose straight distance from the piece's start is what is left.
            const Curve c = curve(k);
            double low = static_cast<double>(piece - first) / kSamplesPerCurve;
            double high = low + 1.0 / kSamplesPerCurve;
            const Point from = c.at(low);
            const double left = distance - *piece;
            for (int step = 0; step < kRefineSteps; ++step) {
                const double middle = (low + high) / 2;
                (lengthOf(c.at(middle) - from) < left ? low : high) = middle;
            }
            t = (low + high) / 2;
        } else {
            const std::vector<float>& lengths = path_.lengths();
            while (k + 1 < curves_ && lengths[k] < distance) ++k;
            const double start = k == 0 ? 0 : lengths[k - 1], span = lengths[k] - start;
            t = span > 0 ? std::clamp((distance - start) / span, 0.0, 1.0) : 0;
        }
        const Curve c = curve(k);
        return {c.at(t), angleOf(c.direction(t))};
    }

private:
    Point vertex(size_t index) const {
        index %= vertexCount_;
        return {scratch_[2 * index], scratch_[2 * index + 1]};
    }
    // Length of the path from its start to sample s of curve k.
    float& sample(size_t k, int s) const {
        return scratch_[2 * vertexCount_ + k * (kSamplesPerCurve + 1) + static_cast<size_t>(s)];
    }
    // Curve k runs from point k (vertex 3k + 1) by its out handle and the next point's in handle.
    Curve curve(size_t k) const {
        return {vertex(3 * k + 1), vertex(3 * k + 2), vertex(3 * k + 3), vertex(3 * k + 4)};
    }

    const PathAttachment& path_;
    std::vector<float>& scratch_;
    size_t vertexCount_;
    size_t curves_ = 0;
    double total_ = 0;
};

Matrix2 turned(const Matrix2& m, double degrees) {
    const double cosine = std::cos(degrees * kRadians), sine = std::sin(degrees * kRadians);
    return Matrix2{cosine, -sine, sine, cosine} * m;
}

}  // namespace

void applyPathConstraint(const PathConstraint& constraint, const std::vector<Slot>& slots,
                         std::vector<Bone>& bones, std::vector<float>& scratch) {
    const PathConstraintData& data = *constraint.data;
    const Slot& slot = slots[static_cast<size_t>(data.targetSlot)];
    const Attachment* attachment = slot.attachment();
    if (!attachment || attachment->type() != AttachmentType::Path || data.bones.empty()) return;
    if (constraint.rotateMix == 0 && constraint.translateMix == 0) return;
    const auto& path = static_cast<const PathAttachment&>(*attachment);

    computeWorldVertices(slot, path, bones, scratch);
    const PathWalker walker(path, scratch);
    const double total = walker.total();
    if (!(total > 0) || !std::isfinite(total)) return;

    const bool percentSpacing = data.spacingMode == PathSpacingMode::Percent;
    const double spacing = percentSpacing ? constraint.spacing * total : constraint.spacing;
    double distance =
        data.positionMode == PathPositionMode::Percent ? constraint.position * total : constraint.position;
    const bool chain = data.rotateMode != PathRotateMode::Tangent;
    Place here = walker.place(distance);
    for (const int index : data.bones) {
        Bone& bone = bones[static_cast<size_t>(index)];
        const double boneLength = bone.data().length * bone.worldScaleX();
        distance += data.spacingMode == PathSpacingMode::Length ? boneLength + spacing : spacing;
        const Place next = chain ? walker.place(distance) : Place{};

        Matrix2 m = bone.worldMatrix();
        double angle = here.angle;
        if (chain) {
            const Point chord = next.point - here.point;
            const double reach = lengthOf(chord);
            if (reach > kTiny) angle = angleOf(chord);
            if (data.rotateMode == PathRotateMode::ChainScale && boneLength > kTiny) {
                const double stretch = 1 + (reach / boneLength - 1) * constraint.rotateMix;
                m.a *= stretch;
                m.c *= stretch;
            }
        }
        const double current = std::atan2(m.c, m.a) / kRadians;
        m = turned(m, std::remainder(angle + data.offsetRotation - current, 360.0) * constraint.rotateMix);
        const double x = bone.worldX() + (here.point.x - bone.worldX()) * constraint.translateMix;
        const double y = bone.worldY() + (here.point.y - bone.worldY()) * constraint.translateMix;
        bone.setWorld(m, static_cast<float>(x), static_cast<float>(y));
        bone.updateAppliedFromWorld();
        here = chain ? next : walker.place(distance);
    }
}

}  // namespace engine
