#pragma once

#include <QByteArray>
#include <QVector3D>

// The bot's meshes, generated here rather than loaded: a rounded box for the body, a torus for
// the halo and a square for the face screen. Each carries positions, normals and one set of
// texture coordinates.
namespace BotShape {

// Dimensions of the model, in model units. The camera, the fit and the hit zones are tuned to
// these proportions: a body a little wider than tall, a ring floating above it, a face screen
// on the front.
inline constexpr QVector3D bodySize{2.0f, 1.7f, 1.5f};
inline constexpr float bodyCornerRadius = 0.5f;
inline constexpr float haloRadius = 0.6f;        // centre of the tube from the ring's axis
inline constexpr float haloTubeRadius = 0.075f;
inline constexpr float haloRestY = 1.1f;         // the ring's centre as loaded
inline constexpr float faceSide = 1.06f;         // before the face plane's own 1.18 scale
inline constexpr float faceCentreY = -0.04f;

struct Mesh {
    QByteArray vertices;  // x y z, nx ny nz, u v: 8 floats a vertex
    QByteArray indices;   // 32-bit
    QVector3D min, max;
};

Mesh roundedBox(QVector3D size, float radius, int segments);
Mesh torus(float radius, float tube, int rings, int sides);
// A square in the XY plane facing +Z. Its texture runs top row first along +v, so an image
// whose first row is its top shows upright without mirroring the pixels.
Mesh square(float side);

}  // namespace BotShape
