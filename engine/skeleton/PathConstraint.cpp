// Depends on: skeleton/Constraints.
//
// The path is a chain of cubic bezier curves in skeleton space. A distance along it is found curve by
// curve: with constant speed the curves are measured where they lie now and a distance inside a curve
// is a true arc length; without, the curves end at the file's `lengths` and a distance inside a curve
// is the curve's own parameter, in proportion. An open path goes on past its ends in straight lines
// along its end tangents; a closed one wraps around.
//
// Measuring is done once per solve, not per bone: each curve in kPieces equal steps of its parameter,
// each step's arc length by Gauss-Legendre quadrature of the speed |B'(t)|. A place inside a step is
// then two Newton steps on the arc length from the step's start, from the straight-line guess.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/skeleton/Constraints.h"

namespace engine {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr int kPieces = 8;  // measured steps of each curve's parameter
constexpr double kTiny = 1e-9;

// Five-point Gauss-Legendre nodes and weights on [0, 1].
constexpr double kNodes[5] = {0.046910077030668, 0.230765344947158, 0.5, 0.769234655052842,
                              0.953089922969332};
constexpr double kWeights[5] = {0.118463442528095, 0.239314335249683, 0.284444444444444, 0.239314335249683,
                                0.118463442528095};

struct Point {
    double x = 0, y = 0;
};

Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

double lengthOf(Point p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

struct Curve {
    Point p0, c1, c2, p3;

    Point at(double t) const {
        const double u = 1 - t, uu = u * u, tt = t * t;
        const double w0 = uu * u, w1 = 3 * uu * t, w2 = 3 * u * tt, w3 = tt * t;
        return {w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p3.x, w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p3.y};
    }
    Point derivative(double t) const {
        const double u = 1 - t, w0 = 3 * u * u, w1 = 6 * u * t, w2 = 3 * t * t;
        return {w0 * (c1.x - p0.x) + w1 * (c2.x - c1.x) + w2 * (p3.x - c2.x),
                w0 * (c1.y - p0.y) + w1 * (c2.y - c1.y) + w2 * (p3.y - c2.y)};
    }
    // The direction of travel at t; where a handle sits on its point, the way the curve leaves it.
    Point direction(double t) const {
        const Point d = derivative(t);
        if (lengthOf(d) > kTiny) return d;
        const Point chord = at(std::min(1.0, t + 1e-3)) - at(std::max(0.0, t - 1e-3));
        return lengthOf(chord) > kTiny ? chord : p3 - p0;
    }
    // Arc length from t0 to t1: five points for a measured step, three inside one.
    double arcLength(double t0, double t1) const {
        double sum = 0;
        for (int i = 0; i < 5; ++i) sum += kWeights[i] * lengthOf(derivative(t0 + (t1 - t0) * kNodes[i]));
        return sum * (t1 - t0);
    }
    double shortArcLength(double t0, double t1) const {
        const double middle = (t0 + t1) / 2, half = (t1 - t0) / 2, side = half * 0.774596669241483;
        return half *
               (5.0 / 9 * lengthOf(derivative(middle - side)) + 8.0 / 9 * lengthOf(derivative(middle)) +
                5.0 / 9 * lengthOf(derivative(middle + side)));
    }
};

// A place on the path: position and direction of travel (a unit vector).
struct Place {
    Point point;
    Point direction{1, 0};
};

Point unit(Point p) {
    const double length = lengthOf(p);
    return length > kTiny ? Point{p.x / length, p.y / length} : Point{1, 0};
}

class PathWalker {
public:
    // world: the path's vertices in skeleton space, 2 floats each, 3 per point (in, point, out).
    // measures: where the walker keeps its measure of the curves.
    PathWalker(const PathAttachment& path, const std::vector<float>& world, std::vector<double>& measures)
        : path_(path), world_(world), measures_(measures), curves_(path.curveCount()) {
        if (curves_ == 0 || world.size() < 6 * path.lengths().size()) {
            curves_ = 0;
            return;
        }
        if (!path.constantSpeed()) {
            total_ = path.lengths()[curves_ - 1];
            return;
        }
        // The length from the path's start to the end of every step of every curve.
        measures_.resize(curves_ * kPieces);
        double length = 0;
        for (size_t k = 0; k < curves_; ++k) {
            const Curve c = curve(k);
            for (int s = 0; s < kPieces; ++s) {
                length += c.arcLength(static_cast<double>(s) / kPieces, static_cast<double>(s + 1) / kPieces);
                measures_[k * kPieces + static_cast<size_t>(s)] = length;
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
            if (!(length > kTiny)) return {from};
            const Point along{direction.x / length, direction.y / length};
            return {{from.x + along.x * beyond, from.y + along.y * beyond}, along};
        }
        size_t k = 0;
        double t = 0;
        if (path_.constantSpeed()) {
            // The step that holds the distance, then the t inside it whose arc length is what is left.
            const auto end = measures_.begin() + static_cast<std::ptrdiff_t>(curves_ * kPieces);
            const size_t step = static_cast<size_t>(
                std::min(std::lower_bound(measures_.begin(), end, distance), end - 1) - measures_.begin());
            k = step / kPieces;
            const Curve c = curve(k);
            const double start = step == 0 ? 0 : measures_[step - 1], span = measures_[step] - start;
            const double low = static_cast<double>(step % kPieces) / kPieces, high = low + 1.0 / kPieces;
            const double left = std::clamp(distance - start, 0.0, span);
            t = span > kTiny ? low + (high - low) * left / span : low;
            for (int newton = 0; newton < 2; ++newton) {
                const double speed = lengthOf(c.derivative(t));
                if (!(speed > kTiny)) break;
                t = std::clamp(t - (c.shortArcLength(low, t) - left) / speed, low, high);
            }
        } else {
            const std::vector<float>& lengths = path_.lengths();
            const auto end = lengths.begin() + static_cast<std::ptrdiff_t>(curves_);
            k = static_cast<size_t>(std::min(std::lower_bound(lengths.begin(), end, distance), end - 1) -
                                    lengths.begin());
            const double start = k == 0 ? 0 : lengths[k - 1], span = lengths[k] - start;
            t = span > 0 ? std::clamp((distance - start) / span, 0.0, 1.0) : 0;
        }
        const Curve c = curve(k);
        return {c.at(t), unit(c.direction(t))};
    }

private:
    Point vertex(size_t index) const {
        index %= world_.size() / 2;
        return {world_[2 * index], world_[2 * index + 1]};
    }
    // Curve k runs from point k (vertex 3k + 1) by its out handle and the next point's in handle.
    Curve curve(size_t k) const {
        return {vertex(3 * k + 1), vertex(3 * k + 2), vertex(3 * k + 3), vertex(3 * k + 4)};
    }

    const PathAttachment& path_;
    const std::vector<float>& world_;
    std::vector<double>& measures_;
    size_t curves_;
    double total_ = 0;
};

// m turned so that its x axis heads along `heading` (a unit vector), by `mix` of the way.
Matrix2 turnedToward(const Matrix2& m, Point heading, double mix) {
    const Point axis = unit({m.a, m.c});
    double cosine = axis.x * heading.x + axis.y * heading.y, sine = axis.x * heading.y - axis.y * heading.x;
    if (mix != 1) {
        const double radians = std::atan2(sine, cosine) * mix;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    return Matrix2{cosine, -sine, sine, cosine} * m;
}

Point rotated(Point p, double cosine, double sine) {
    return {p.x * cosine - p.y * sine, p.x * sine + p.y * cosine};
}

}  // namespace

void applyPathConstraint(const PathConstraint& constraint, const std::vector<Slot>& slots,
                         std::vector<Bone>& bones, PathScratch& scratch) {
    const PathConstraintData& data = *constraint.data;
    const Slot& slot = slots[static_cast<size_t>(data.targetSlot)];
    const Attachment* attachment = slot.attachment();
    if (!attachment || attachment->type() != AttachmentType::Path || data.bones.empty()) return;
    if (constraint.rotateMix == 0 && constraint.translateMix == 0) return;
    const auto& path = static_cast<const PathAttachment&>(*attachment);

    computeWorldVertices(slot, path, bones, scratch.world);
    const PathWalker walker(path, scratch.world, scratch.measures);
    const double total = walker.total();
    if (!(total > 0) || !std::isfinite(total)) return;

    const double spacing =
        data.spacingMode == PathSpacingMode::Percent ? constraint.spacing * total : constraint.spacing;
    double distance =
        data.positionMode == PathPositionMode::Percent ? constraint.position * total : constraint.position;
    const bool chain = data.rotateMode != PathRotateMode::Tangent;
    // A mirrored path turns the other way round: so does the offset.
    const double offset =
        (slot.bone().worldMatrix().determinant() < 0 ? -data.offsetRotation : data.offsetRotation) * kRadians;
    const double offsetCosine = std::cos(offset), offsetSine = std::sin(offset);
    // In a chain each bone starts where the one before it ends: its tip, turned toward its next place
    // (by the rotate mix), unless an offset turns it away or chain scale stretches it onto that place.
    const bool fromTip = data.rotateMode == PathRotateMode::Chain && data.offsetRotation == 0;
    Place here = walker.place(distance);
    Point start = here.point;
    for (const int index : data.bones) {
        Bone& bone = bones[static_cast<size_t>(index)];
        Matrix2 m = bone.worldMatrix();
        const double scale = std::sqrt(m.a * m.a + m.c * m.c);
        const double boneLength = bone.data().length * scale;
        // Length spacing is in the bone's own units: a bone scaled 2 takes twice the room.
        distance +=
            data.spacingMode == PathSpacingMode::Length ? (bone.data().length + spacing) * scale : spacing;
        const Place next = chain ? walker.place(distance) : Place{};

        Point heading = here.direction;
        if (chain) {
            const Point chord = next.point - start;
            const double reach = lengthOf(chord);
            heading = reach > kTiny ? Point{chord.x / reach, chord.y / reach} : next.direction;
            if (data.rotateMode == PathRotateMode::ChainScale && boneLength > kTiny) {
                const double stretch = 1 + (reach / boneLength - 1) * constraint.rotateMix;
                m.a *= stretch;
                m.c *= stretch;
            }
        }
        if (constraint.rotateMix != 0)
            m = turnedToward(m, rotated(heading, offsetCosine, offsetSine), constraint.rotateMix);
        const double x = bone.worldX() + (start.x - bone.worldX()) * constraint.translateMix;
        const double y = bone.worldY() + (start.y - bone.worldY()) * constraint.translateMix;
        bone.setWorld(m, static_cast<float>(x), static_cast<float>(y));
        bone.updateAppliedFromWorld();
        if (!chain) {
            here = walker.place(distance);
            start = here.point;
            continue;
        }
        Point following = next.point;
        if (fromTip) {
            const Point tip{start.x + boneLength * heading.x, start.y + boneLength * heading.y};
            following = {next.point.x + (tip.x - next.point.x) * constraint.rotateMix,
                         next.point.y + (tip.y - next.point.y) * constraint.rotateMix};
        }
        here = next;
        start = following;
    }
}

}  // namespace engine
