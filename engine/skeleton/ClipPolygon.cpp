// Depends on: nothing beyond the vertex type.
#include "engine/skeleton/ClipPolygon.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Twice the signed area of the triangle (a, b, c): positive when it turns counter-clockwise.
double turn(Vec2 a, Vec2 b, Vec2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

bool samePoint(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

// Inside or on the edges of the counter-clockwise triangle (a, b, c).
bool inTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    return turn(a, b, q) >= 0 && turn(b, c, q) >= 0 && turn(c, a, q) >= 0;
}

uint8_t lerpChannel(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}

Vertex lerp(const Vertex& from, const Vertex& to, float t) {
    return {{from.position.x + (to.position.x - from.position.x) * t,
             from.position.y + (to.position.y - from.position.y) * t},
            {from.uv.x + (to.uv.x - from.uv.x) * t, from.uv.y + (to.uv.y - from.uv.y) * t},
            {lerpChannel(from.color.r, to.color.r, t), lerpChannel(from.color.g, to.color.g, t),
             lerpChannel(from.color.b, to.color.b, t), lerpChannel(from.color.a, to.color.a, t)}};
}

double ringArea2(const std::vector<Vec2>& ring) {
    double area = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        area += static_cast<double>(ring[j].x) * ring[i].y - static_cast<double>(ring[i].x) * ring[j].y;
    }
    return area;
}

}  // namespace

void ClipPolygon::set(const std::vector<float>& polygon) {
    partPoints_.clear();
    partEnds_.clear();
    partMin_.clear();
    partMax_.clear();
    ring_.clear();
    for (size_t i = 0; i + 1 < polygon.size(); i += 2) {
        const Vec2 point{polygon[i], polygon[i + 1]};
        if (!ring_.empty() && samePoint(ring_.back(), point)) continue;
        ring_.push_back(point);
    }
    while (ring_.size() > 1 && samePoint(ring_.front(), ring_.back())) ring_.pop_back();
    if (ring_.size() < 3) return;
    const double area = ringArea2(ring_);
    if (!(area != 0) || !std::isfinite(area)) return;
    if (area < 0) std::reverse(ring_.begin(), ring_.end());
    triangulate(ring_);
    mergeIntoConvexParts(ring_);
}

void ClipPolygon::triangulate(const std::vector<Vec2>& ring) {
    triangles_.clear();
    remaining_.resize(ring.size());
    for (size_t i = 0; i < ring.size(); ++i) remaining_[i] = static_cast<uint32_t>(i);
    size_t start = 0;
    while (remaining_.size() > 3) {
        const size_t m = remaining_.size();
        size_t cut = m;  // position in remaining_ of the vertex to cut off
        bool emit = false;
        for (size_t tries = 0; tries < m && cut == m; ++tries) {
            const size_t k = (start + tries) % m;
            const uint32_t p = remaining_[(k + m - 1) % m], c = remaining_[k], n = remaining_[(k + 1) % m];
            const double corner = turn(ring[p], ring[c], ring[n]);
            if (corner < 0) continue;
            if (corner == 0) {
                cut = k;  // a straight corner holds no area
                break;
            }
            bool ear = true;
            for (const uint32_t q : remaining_) {
                if (q == p || q == c || q == n) continue;
                const Vec2 point = ring[q];
                // A point where the outline touches itself may coincide with a corner of the ear.
                if (samePoint(point, ring[p]) || samePoint(point, ring[c]) || samePoint(point, ring[n]))
                    continue;
                if (inTriangle(point, ring[p], ring[c], ring[n])) {
                    ear = false;
                    break;
                }
            }
            if (ear) cut = k, emit = true;
        }
        if (cut == m) {
            // No ear: the outline crosses itself. Cut the first convex corner anyway so that the loop
            // ends; the parts then cover some of the outline.
            for (size_t k = 0; k < m && cut == m; ++k) {
                if (turn(ring[remaining_[(k + m - 1) % m]], ring[remaining_[k]],
                         ring[remaining_[(k + 1) % m]]) > 0)
                    cut = k, emit = true;
            }
            if (cut == m) cut = 0;
        }
        if (emit) {
            triangles_.push_back(remaining_[(cut + m - 1) % m]);
            triangles_.push_back(remaining_[cut]);
            triangles_.push_back(remaining_[(cut + 1) % m]);
        }
        remaining_.erase(remaining_.begin() + static_cast<std::ptrdiff_t>(cut));
        start = cut == 0 ? 0 : cut - 1;  // the neighbours changed: look there first
    }
    if (turn(ring[remaining_[0]], ring[remaining_[1]], ring[remaining_[2]]) > 0)
        triangles_.insert(triangles_.end(), remaining_.begin(), remaining_.end());
}

void ClipPolygon::mergeIntoConvexParts(const std::vector<Vec2>& ring) {
    size_t count = triangles_.size() / 3;
    parts_.resize(std::max(parts_.size(), count));
    for (size_t i = 0; i < count; ++i)
        parts_[i].assign(triangles_.begin() + 3 * i, triangles_.begin() + 3 * i + 3);

    std::vector<uint32_t> merged;
    const auto convex = [&](const std::vector<uint32_t>& part) {
        const size_t m = part.size();
        for (size_t k = 0; k < m; ++k) {
            if (turn(ring[part[(k + m - 1) % m]], ring[part[k]], ring[part[(k + 1) % m]]) < 0) return false;
        }
        return true;
    };
    // Joins parts i and j along an edge a -> b of i that j runs b -> a; true when the union is convex.
    const auto tryMerge = [&](const std::vector<uint32_t>& i, const std::vector<uint32_t>& j) {
        for (size_t ei = 0; ei < i.size(); ++ei) {
            const uint32_t a = i[ei], b = i[(ei + 1) % i.size()];
            for (size_t ej = 0; ej < j.size(); ++ej) {
                if (j[ej] != b || j[(ej + 1) % j.size()] != a) continue;
                merged.clear();
                for (size_t k = 0; k < i.size(); ++k) merged.push_back(i[(ei + 1 + k) % i.size()]);  // b .. a
                for (size_t k = 2; k < j.size(); ++k) merged.push_back(j[(ej + k) % j.size()]);  // after a
                return convex(merged);
            }
        }
        return false;
    };
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count;) {
            if (!tryMerge(parts_[i], parts_[j])) {
                ++j;
                continue;
            }
            parts_[i].swap(merged);
            parts_[j].swap(parts_[count - 1]);
            --count;
            j = i + 1;  // the grown part may now meet parts it did not meet before
        }
    }
    for (size_t i = 0; i < count; ++i) {
        Vec2 low = ring[parts_[i][0]], high = low;
        for (const uint32_t index : parts_[i]) {
            const Vec2 point = ring[index];
            partPoints_.push_back(point);
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
        partEnds_.push_back(static_cast<uint32_t>(partPoints_.size()));
        partMin_.push_back(low);
        partMax_.push_back(high);
    }
}

void ClipPolygon::clipTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    pieceVertices_.clear();
    pieceEnds_.clear();
    const double triangleArea = std::abs(turn(a.position, b.position, c.position));
    if (!(triangleArea > 0)) return;
    const Vec2 low{std::min({a.position.x, b.position.x, c.position.x}),
                   std::min({a.position.y, b.position.y, c.position.y})};
    const Vec2 high{std::max({a.position.x, b.position.x, c.position.x}),
                    std::max({a.position.y, b.position.y, c.position.y})};
    for (size_t part = 0; part < partEnds_.size(); ++part) {
        if (high.x < partMin_[part].x || low.x > partMax_[part].x || high.y < partMin_[part].y ||
            low.y > partMax_[part].y) {
            continue;
        }
        subject_.assign({a, b, c});
        clipToPart(part);
        if (subject_.size() < 3) continue;
        // Drop the slivers left where the triangle only touches the part along an edge.
        double area = 0;
        for (size_t k = 1; k + 1 < subject_.size(); ++k)
            area += turn(subject_[0].position, subject_[k].position, subject_[k + 1].position);
        if (std::abs(area) <= triangleArea * 1e-6) continue;
        pieceVertices_.insert(pieceVertices_.end(), subject_.begin(), subject_.end());
        pieceEnds_.push_back(static_cast<uint32_t>(pieceVertices_.size()));
    }
}

void ClipPolygon::clipToPart(size_t part) {
    const uint32_t first = part == 0 ? 0 : partEnds_[part - 1];
    const uint32_t end = partEnds_[part];
    for (uint32_t e = first; e < end && subject_.size() >= 3; ++e) {
        const Vec2 from = partPoints_[e], to = partPoints_[e + 1 == end ? first : e + 1];
        clipped_.clear();
        // Keep what lies left of (or on) the edge from -> to.
        for (size_t k = 0; k < subject_.size(); ++k) {
            const Vertex& s = subject_[k];
            const Vertex& t = subject_[(k + 1) % subject_.size()];
            const double sideS = turn(from, to, s.position), sideT = turn(from, to, t.position);
            if (sideS >= 0) clipped_.push_back(s);
            // Only a strict crossing makes a new point: one on the edge is kept as it is.
            if ((sideS > 0 && sideT < 0) || (sideS < 0 && sideT > 0))
                clipped_.push_back(lerp(s, t, static_cast<float>(sideS / (sideS - sideT))));
        }
        subject_.swap(clipped_);
    }
}

}  // namespace engine
