#pragma once

#include "bot/HaloTint.h"

#include <QImage>
#include <QQuaternion>
#include <QVector3D>

#include <optional>

// The halo's pose as loaded, measured once on the first tick after the halo exists.
struct HaloRest {
    QQuaternion worldOrientation;
    QVector3D localExtents;       // the ring's visual extent in its own space
    float largestExtent = 0;      // of its visual bounds relative to the model root
    std::optional<float> bodyTop; // top of the body's bounds in model-root space, if there is a body
    QVector3D defaultPosition;    // the halo's position in model-root space as loaded
};

// Everything the rig writes into, or asks of, the 3D scene. The rig's logic runs without one
// (nothing shows), and a test can stand in its own to read what a tick wrote.
class RigScene {
public:
    virtual ~RigScene() = default;

    // The face plane exists: the model is loaded and bound.
    virtual bool hasFacePlane() const = 0;
    virtual std::optional<HaloRest> measureHaloRest() = 0;  // none while there is no halo

    virtual void setBreathingScale(float scale) = 0;
    virtual void setBodyPose(const QQuaternion& orientation, const QVector3D& position) = 0;
    virtual void setBodyScale(float scale) = 0;
    virtual void setHaloOrientation(const QQuaternion& world) = 0;
    virtual void setHaloPosition(const QVector3D& inModelRoot) = 0;
    // False when the halo has no model to dress.
    virtual bool installHaloMaterial(const HaloMaterial& material) = 0;
    virtual void showFaceImage(const QImage& image) = 0;
};
