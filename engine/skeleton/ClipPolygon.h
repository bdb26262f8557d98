// The geometry of clipping attachments: a polygon in skeleton space (either winding, possibly concave)
// split into convex parts, and triangles cut to it. Pure CPU work; the parts are rebuilt whenever the
// polygon is set (every frame, since bones and deform move it), reusing their storage.
// Depends on: scene/DrawList (the vertex type).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/DrawList.h"

namespace engine {

class ClipPolygon {
public:
    // Splits the polygon (x0, y0, x1, y1, ...) into convex parts by ear clipping and merging the ears
    // back together while they stay convex. A polygon with fewer than 3 vertices or no area has no
    // parts: it lets nothing through. Self-crossing polygons give some cover of their outline, never a
    // failure.
    void set(const std::vector<float>& polygon);
    // Convex parts, each counter-clockwise, as index ranges into partPoints(); they do not overlap.
    size_t partCount() const { return partEnds_.size(); }
    const std::vector<Vec2>& partPoints() const { return partPoints_; }

    // Cuts a triangle to the polygon: pieces() holds, for each part it overlaps, the convex piece of
    // the triangle inside that part (3 or more vertices, the triangle's own winding), with position, uv
    // and colour interpolated along the edges that were cut. Replaces the previous pieces.
    void clipTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    const std::vector<Vertex>& pieceVertices() const { return pieceVertices_; }
    // End of each piece in pieceVertices() (the next piece starts there).
    const std::vector<uint32_t>& pieceEnds() const { return pieceEnds_; }

private:
    void triangulate(const std::vector<Vec2>& ring);
    void mergeIntoConvexParts(const std::vector<Vec2>& ring);
    // Sutherland-Hodgman: the subject in pieceScratch_ cut by part `part`, appended to the pieces.
    void clipToPart(size_t part);

    // Set-up scratch: the polygon counter-clockwise, ear triangles as ring indices, merged parts.
    std::vector<Vec2> ring_;
    std::vector<uint32_t> remaining_;
    std::vector<uint32_t> triangles_;
    std::vector<std::vector<uint32_t>> parts_;
    std::vector<Vec2> partPoints_;
    std::vector<uint32_t> partEnds_;
    std::vector<Vec2> partMin_, partMax_;  // bounding box of each part, to skip parts quickly
    // Clipping output and scratch.
    std::vector<Vertex> pieceVertices_;
    std::vector<uint32_t> pieceEnds_;
    std::vector<Vertex> subject_, clipped_;
};

}  // namespace engine
