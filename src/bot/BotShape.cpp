/*
 * Generates triangle meshes in memory. Each public function fills a local Builder with vertices,
 * lays index grids over them, and gets the result as raw bytes from finish(), along with the
 * bounds gathered on the way. Because grid() works out indices from vertex order alone, the
 * vertices must be added row by row, in the column count later passed to it.
 */
#include "bot/BotShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace BotShape {
namespace {

struct Builder {
    std::vector<float> v;
    std::vector<quint32> i;
    // The bounds start inside out, so the first vertex added replaces both of them.
    QVector3D lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};

    quint32 add(QVector3D p, QVector3D n, float u, float w) {
        v.insert(v.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z(), u, w});
        lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
        hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
        // Eight floats make one vertex, so after the third add the size is 24 and the index
        // returned is 24 / 8 - 1 = 2.
        return quint32(v.size() / 8 - 1);
    }
    // A grid of (cols + 1) × (rows + 1) vertices starting at `first`, as triangles.
    void grid(quint32 first, int cols, int rows) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const quint32 a = first + quint32(r * (cols + 1) + c);
                const quint32 b = a + 1, d = a + quint32(cols + 1), e = d + 1;
                // One cell with first = 0 and cols = 1 gives the triangles 0 1 2 and 1 3 2. Both
                // turn the same way, so a shape whose columns cross its rows towards the outside
                // is wound counter-clockwise seen from there.
                i.insert(i.end(), {a, b, d, b, e, d});
            }
    }
    Mesh finish() const {
        Mesh m;
        // The QByteArray copies the bytes, so the mesh outlives the Builder.
        m.vertices = QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size() * sizeof(float)));
        m.indices = QByteArray(reinterpret_cast<const char*>(i.data()), qsizetype(i.size() * sizeof(quint32)));
        m.min = lo;
        m.max = hi;
        return m;
    }
};

// std::clamp needs its low bound no higher than its high one, so no component of inner may be
// negative. For roundedBox that limits the radius to half the shortest side.
QVector3D clampTo(QVector3D p, QVector3D inner) {
    return {std::clamp(p.x(), -inner.x(), inner.x()), std::clamp(p.y(), -inner.y(), inner.y()),
            std::clamp(p.z(), -inner.z(), inner.z())};
}

}  // namespace

Mesh roundedBox(QVector3D size, float radius, int segments) {
    const QVector3D h = size / 2;
    const QVector3D inner = h - QVector3D(radius, radius, radius);
    Builder b;
    // Each face of a box is a grid; every grid point is pulled onto the rounded surface: the
    // nearest point of the inner box plus the radius along the way out.
    struct Face { QVector3D normal, right, up; };
    // On each face right × up equals normal, which keeps the winding outward. Changing the sign of
    // one vector alone would turn that face inside out.
    const Face faces[] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                          {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    for (const Face& f : faces) {
        const quint32 first = quint32(b.v.size() / 8);
        for (int r = 0; r <= segments; ++r)
            for (int c = 0; c <= segments; ++c) {
                const float s = -1 + 2.0f * float(c) / float(segments);
                const float t = -1 + 2.0f * float(r) / float(segments);
                const QVector3D cube = (f.normal + f.right * s + f.up * t) * h;
                const QVector3D q = clampTo(cube, inner);
                QVector3D n = cube - q;
                // With a radius of 0 the point and its clamped copy coincide and there is no
                // direction to normalise, so the face's own normal is used.
                n = n.lengthSquared() > 1e-12f ? n.normalized() : f.normal;
                // For size 2 × 1.7 × 1.5 and radius 0.5, inner is (0.5, 0.35, 0.25). The front
                // face's centre (0, 0, 0.75) clamps to z 0.25 and returns to 0.75, while the
                // corner (1, 0.85, 0.75) is pulled in to about (0.79, 0.64, 0.54).
                b.add(q + n * radius, n, (s + 1) / 2, (t + 1) / 2);
            }
        b.grid(first, segments, segments);
    }
    return b.finish();
}

Mesh torus(float radius, float tube, int rings, int sides) {
    Builder b;
    constexpr float tau = 2 * std::numbers::pi_v<float>;
    // Both loops run one step past the full turn. The seam's vertices are doubled so that the
    // texture coordinates reach 1 there instead of jumping back to 0.
    for (int r = 0; r <= rings; ++r) {
        const float a = tau * float(r) / float(rings);
        const QVector3D out(std::cos(a), 0, std::sin(a));
        for (int s = 0; s <= sides; ++s) {
            const float c = tau * float(s) / float(sides);
            const QVector3D n = out * std::cos(c) + QVector3D(0, std::sin(c), 0);
            b.add(out * radius + n * tube, n, float(r) / float(rings), float(s) / float(sides));
        }
    }
    // The inner loop above runs over the sides, so they are the columns and the rings are the
    // rows.
    b.grid(0, sides, rings);
    return b.finish();
}

Mesh square(float side) {
    Builder b;
    const float h = side / 2;
    const QVector3D n(0, 0, 1);
    // Bottom left, bottom right, top left, top right: the order grid() expects for a single cell.
    b.add({-h, -h, 0}, n, 0, 1);
    b.add({h, -h, 0}, n, 1, 1);
    b.add({-h, h, 0}, n, 0, 0);
    b.add({h, h, 0}, n, 1, 0);
    b.grid(0, 1, 1);
    return b.finish();
}

}  // namespace BotShape
