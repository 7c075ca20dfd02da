#pragma once

#include "bot/RigScene.h"

#include <QImage>
#include <QPointer>
#include <QQuaternion>
#include <QVector3D>

#include <optional>

class FaceTexture;
class QQuickItem;

// The rig's writes landing on the Quick 3D nodes of BotScene.qml. Writes are kept until
// commit(), which the tick loop calls once a tick, so however many things change in a tick,
// and whenever a face render comes back, the window draws at most one frame a tick.
class QuickRigScene : public RigScene {
public:
    // `scene` is the root item of BotScene.qml.
    explicit QuickRigScene(QQuickItem* scene);

    // Finds the model's parts by name, dresses them and fits the model to the stage. False when
    // the scene has no body.
    bool bind();
    // Puts everything written since the last commit on the nodes.
    void commit();

    bool hasFacePlane() const override;
    std::optional<HaloRest> measureHaloRest() override;
    void setBreathingScale(float scale) override;
    void setBodyPose(const QQuaternion& orientation, const QVector3D& position) override;
    void setBodyScale(float scale) override;
    void setHaloOrientation(const QQuaternion& world) override;
    void setHaloPosition(const QVector3D& inModelRoot) override;
    bool installHaloMaterial(const HaloMaterial& material) override;
    void showFaceImage(const QImage& image) override;

    QObject* part(const char* name) const;
    FaceTexture* faceTexture() const { return faceTexture_; }

private:
    struct Pending {
        std::optional<float> breathing;
        std::optional<QQuaternion> pivotRotation;
        std::optional<QVector3D> pivotPosition;
        std::optional<float> pivotScale;
        std::optional<QQuaternion> haloWorld;
        std::optional<QVector3D> haloPosition;
        std::optional<HaloMaterial> haloMaterial;
        QImage face;
    };

    // What the nodes hold now; a change too small to see is not written (and draws no frame).
    struct Written {
        float breathing = 1;
        QQuaternion pivotRotation;
        QVector3D pivotPosition;
        float pivotScale = 1;
        QQuaternion haloLocal;
        QVector3D haloPosition;
    };

    QPointer<QQuickItem> root_;
    Written written_;
    bool writtenOnce_ = false;
    QObject* bodyPivot_ = nullptr;
    QObject* fitNode_ = nullptr;
    QObject* modelRoot_ = nullptr;
    QObject* body_ = nullptr;
    QObject* facePlane_ = nullptr;
    QObject* halo_ = nullptr;
    QObject* haloMaterial_ = nullptr;
    FaceTexture* faceTexture_ = nullptr;
    QQuaternion pivotRotation_;
    QQuaternion haloWorld_;
    bool haloWorldSet_ = false;
    Pending pending_;
};
