/*
 * Builds rotations from half angles, and catches the inputs that have no usable direction, such as
 * zero length or opposite vectors, before they reach a division or a cross product.
 */
#include "bot/Quaternions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quaternions {

QQuaternion axisAngle(const QVector3D& unitAxis, float radians) {
    const float h = radians / 2;
    const float s = std::sin(h);
    return QQuaternion(std::cos(h), unitAxis.x() * s, unitAxis.y() * s, unitAxis.z() * s);
}

QQuaternion rx(float radians) { return axisAngle({1, 0, 0}, radians); }
QQuaternion ry(float radians) { return axisAngle({0, 1, 0}, radians); }

float rotationAngle(const QQuaternion& q) { return 2 * std::atan2(q.vector().length(), q.scalar()); }

QQuaternion normalisedOrIdentity(const QQuaternion& q) {
    const float length = q.length();
    // The negated test also catches NaN, which fails every greater-than comparison.
    if (!(length > 0) || !std::isfinite(length)) return QQuaternion();
    return q / length;
}

QQuaternion shortestArcToUp(const QVector3D& n) {
    const QVector3D up(0, 1, 0);
    const float d = QVector3D::dotProduct(n, up);
    if (d > 0.9995f) return QQuaternion();
    // Opposite vectors leave a cross product too short to give an axis, so a half turn about X
    // stands in.
    if (d < -0.9995f) return rx(std::numbers::pi_v<float>);
    return axisAngle(QVector3D::crossProduct(n, up).normalized(), std::acos(std::clamp(d, -1.0f, 1.0f)));
}

}  // namespace Quaternions
