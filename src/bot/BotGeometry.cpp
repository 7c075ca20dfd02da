/*
 * Each constructor has BotShape build one fixed mesh and hands it to the shared install, which
 * loads it into the geometry once, so nothing is rebuilt later.
 */
#include "bot/BotGeometry.h"

#include "bot/BotShape.h"

namespace {

void install(QQuick3DGeometry& g, const BotShape::Mesh& m) {
    g.setVertexData(m.vertices);
    g.setIndexData(m.indices);
    // A vertex is eight packed floats, 32 bytes: position from byte 0, normal from 12, texture
    // coordinates from 24. The offsets below must match the layout BotShape writes, and the
    // indices must be 32-bit.
    g.setStride(8 * sizeof(float));
    g.setPrimitiveType(QQuick3DGeometry::PrimitiveType::Triangles);
    g.addAttribute(QQuick3DGeometry::Attribute::PositionSemantic, 0, QQuick3DGeometry::Attribute::F32Type);
    g.addAttribute(QQuick3DGeometry::Attribute::NormalSemantic, 3 * sizeof(float), QQuick3DGeometry::Attribute::F32Type);
    g.addAttribute(QQuick3DGeometry::Attribute::TexCoord0Semantic, 6 * sizeof(float), QQuick3DGeometry::Attribute::F32Type);
    g.addAttribute(QQuick3DGeometry::Attribute::IndexSemantic, 0, QQuick3DGeometry::Attribute::U32Type);
    g.setBounds(m.min, m.max);
    g.update();
}

}  // namespace

BotBodyGeometry::BotBodyGeometry(QQuick3DObject* parent) : QQuick3DGeometry(parent) {
    install(*this, BotShape::roundedBox(BotShape::bodySize, BotShape::bodyCornerRadius, 20));
}

BotHaloGeometry::BotHaloGeometry(QQuick3DObject* parent) : QQuick3DGeometry(parent) {
    install(*this, BotShape::torus(BotShape::haloRadius, BotShape::haloTubeRadius, 64, 14));
}

BotFaceGeometry::BotFaceGeometry(QQuick3DObject* parent) : QQuick3DGeometry(parent) {
    install(*this, BotShape::square(BotShape::faceSide));
}
