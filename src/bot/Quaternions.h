#pragma once

#include <QQuaternion>
#include <QVector3D>

// Rotations in radians on Qt's quaternions; p * q applies q first, then p.
namespace Quaternions {
QQuaternion axisAngle(const QVector3D& unitAxis, float radians);
QQuaternion rx(float radians);
QQuaternion ry(float radians);
// The angle the rotation turns through: 2·atan2(|vector part|, w).
float rotationAngle(const QQuaternion& q);
// Normalised, or the identity when q has no length.
QQuaternion normalisedOrIdentity(const QQuaternion& q);
// The shortest rotation taking the unit vector n onto +Y.
QQuaternion shortestArcToUp(const QVector3D& n);
}  // namespace Quaternions
