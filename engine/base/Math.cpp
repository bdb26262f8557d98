/*
 * Builds rotations, composes and inverts affine transforms, and finds the box around a transformed
 * rectangle. Each result is a new value, so operands stay unchanged and no state is kept.
 */
#include "engine/base/Math.h"

#include <algorithm>
#include <numbers>

namespace engine {

AffineTransform AffineTransform::rotation(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

std::optional<AffineTransform> AffineTransform::inverse() const {
    const double determinant = static_cast<double>(a) * d - static_cast<double>(b) * c;
    // Besides exact zeros this rejects NaN, infinity and very small scales: scaling both axes by
    // 1e-7 gives about 1e-14, so callers get nothing back.
    if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12) return std::nullopt;
    const double k = 1.0 / determinant;
    AffineTransform r;
    r.a = static_cast<float>(d * k);
    r.b = static_cast<float>(-b * k);
    r.c = static_cast<float>(-c * k);
    r.d = static_cast<float>(a * k);
    // The translation is undone through the inverted linear part: a scale of 2 with tx 10 gives
    // -20 * 0.25 = -5.
    r.tx = static_cast<float>((c * static_cast<double>(ty) - d * static_cast<double>(tx)) * k);
    r.ty = static_cast<float>((b * static_cast<double>(tx) - a * static_cast<double>(ty)) * k);
    return r;
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    const Vec2 corners[4] = {apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
                             apply({rect.getMinX(), rect.getMaxY()}),
                             apply({rect.getMaxX(), rect.getMaxY()})};
    // Starting from a real corner rather than zero keeps the origin out of the box. All four
    // corners count, since rotation or a negative scale can make any of them the extreme.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
