/*
 * Collects the rig's writes and puts them on the scene's nodes in one go. bind() must succeed
 * first: it finds the nodes and fits the model to the stage. After that the setters only fill
 * pending_, where a later write replaces an earlier one, and commit() empties it, comparing poses
 * with written_ so that tiny changes cost no frame. The halo's rotation depends on the body's, so
 * commit() settles the pivot before the halo.
 */
#include "bot/QuickRigScene.h"

#include "bot/FaceTexture.h"
#include "core/Log.h"

#include <QColor>
#include <QQuick3DGeometry>
#include <QQuickItem>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Null when the root is null or the property is missing or holds no object, so callers test only
// the result.
QObject* child(QObject* root, const char* property) {
    return root ? root->property(property).value<QObject*>() : nullptr;
}

QVector3D vec(QObject* node, const char* property) { return node->property(property).value<QVector3D>(); }

struct Box {
    // The corners start inside out, so the first add() replaces both, and lo.x above hi.x means
    // nothing was added.
    QVector3D lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    bool empty() const { return lo.x() > hi.x(); }
    void add(QVector3D a, QVector3D b) {
        lo = QVector3D(std::min(lo.x(), a.x()), std::min(lo.y(), a.y()), std::min(lo.z(), a.z()));
        hi = QVector3D(std::max(hi.x(), b.x()), std::max(hi.y(), b.y()), std::max(hi.z(), b.z()));
    }
    QVector3D size() const { return hi - lo; }
    QVector3D centre() const { return (lo + hi) / 2; }
};

// A model's bounds in its parent's space (the models here are placed and scaled, not rotated).
std::optional<Box> boundsInParent(QObject* model) {
    auto* geometry = model ? model->property("geometry").value<QQuick3DGeometry*>() : nullptr;
    if (!geometry) return std::nullopt;
    const QVector3D p = vec(model, "position"), s = vec(model, "scale");
    Box b;
    b.add(p + geometry->boundsMin() * s, p + geometry->boundsMax() * s);
    return b;
}

QColor colour(const PixelFace::RGBA& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a)); }

}  // namespace

QuickRigScene::QuickRigScene(QQuickItem* scene) : root_(scene) {}

// Looks at direct children only, and finds nothing until bind() has set modelRoot_.
QObject* QuickRigScene::part(const char* name) const {
    if (!modelRoot_) return nullptr;
    for (QObject* o : modelRoot_->children())
        if (o->objectName() == QLatin1String(name)) return o;
    return nullptr;
}

bool QuickRigScene::bind() {
    bodyPivot_ = child(root_, "bodyPivot");
    fitNode_ = child(root_, "fitNode");
    modelRoot_ = child(root_, "modelRoot");
    body_ = part("Cube");
    // These four are required. The face plane, halo, material and texture may be missing, and the
    // code that uses them tests for null.
    if (!bodyPivot_ || !fitNode_ || !modelRoot_ || !body_) {
        qCWarning(botLog) << "the bot's model has no body; nothing is shown";
        return false;
    }
    facePlane_ = part("Plane_001");
    halo_ = part("Torus");
    haloMaterial_ = child(root_, "haloMaterial");
    faceTexture_ = qobject_cast<FaceTexture*>(child(root_, "faceTexture"));

    if (facePlane_) {
        facePlane_->setProperty("visible", true);
        facePlane_->setProperty("scale", QVector3D(1.18f, 1.18f, 1));
    }
    // Three directional lights, each shining from its place towards the origin.
    for (const char* name : {"keyLight", "fillLight", "rimLight"})
        if (QObject* light = root_->findChild<QObject*>(QLatin1String(name)))
            light->setProperty("rotation", QQuaternion::fromDirection(vec(light, "position").normalized(), {0, 1, 0}));

    // The baked face replaces the model's own screen.
    if (QObject* screen = part("Cube_001")) screen->setProperty("visible", false);

    // Fit: centred on the pivot and 5.2 units across at its widest, hidden parts included.
    Box all;
    // The boxes are in the model root's space, which is the space the fit node scales and moves.
    for (QObject* o : modelRoot_->children())
        if (const std::optional<Box> b = boundsInParent(o)) all.add(b->lo, b->hi);
    const QVector3D size = all.empty() ? QVector3D() : all.size();
    const float largest = std::max({size.x(), size.y(), size.z()});
    const float s = largest > 0 ? 5.2f / largest : 1;
    fitNode_->setProperty("scale", QVector3D(s, s, s));
    // The node scales before it moves, so the centre has to be scaled too. With a largest side of
    // 2.6 the scale is 2, and a centre at y = 1 needs a position of y = -2.
    fitNode_->setProperty("position", all.empty() ? QVector3D() : -all.centre() * s);
    return true;
}

// Both are needed: the plane to show the face and the texture to receive it.
bool QuickRigScene::hasFacePlane() const { return facePlane_ && faceTexture_; }

std::optional<HaloRest> QuickRigScene::measureHaloRest() {
    if (!halo_) return std::nullopt;
    const std::optional<Box> inRoot = boundsInParent(halo_);
    if (!inRoot) return std::nullopt;
    HaloRest rest;
    // Uses the body orientation from the last commit; one still pending is not counted.
    rest.worldOrientation = pivotRotation_ * halo_->property("rotation").value<QQuaternion>();
    // boundsInParent() multiplied by the scale, so dividing by it gives back the mesh's own
    // extents.
    rest.localExtents = inRoot->size() / vec(halo_, "scale");
    const QVector3D e = inRoot->size();
    rest.largestExtent = std::max({e.x(), e.y(), e.z()});
    if (const std::optional<Box> b = boundsInParent(body_)) rest.bodyTop = b->hi.y();
    rest.defaultPosition = vec(halo_, "position");
    return rest;
}

void QuickRigScene::setBreathingScale(float scale) { pending_.breathing = scale; }

void QuickRigScene::setBodyPose(const QQuaternion& orientation, const QVector3D& position) {
    pending_.pivotRotation = orientation;
    pending_.pivotPosition = position;
}

void QuickRigScene::setBodyScale(float scale) { pending_.pivotScale = scale; }
void QuickRigScene::setHaloOrientation(const QQuaternion& world) { pending_.haloWorld = world; }
void QuickRigScene::setHaloPosition(const QVector3D& inModelRoot) { pending_.haloPosition = inModelRoot; }

// True means the material is queued for the next commit, not that it is on the node yet.
bool QuickRigScene::installHaloMaterial(const HaloMaterial& material) {
    if (!halo_ || !haloMaterial_) return false;
    pending_.haloMaterial = material;
    return true;
}

void QuickRigScene::showFaceImage(const QImage& image) { pending_.face = image; }

namespace {

// Below these a change moves the bot by well under a pixel at any window size the bot allows,
// so it is left for a later write to carry.
constexpr float scaleStep = 0.0004f;
constexpr float positionStep = 0.002f;  // model units; the stage is about 7.7 units high
constexpr float angleStep = 0.0015f;    // radians

bool differs(float a, float b) { return std::abs(a - b) > scaleStep; }
bool differs(const QVector3D& a, const QVector3D& b) { return (a - b).length() > positionStep; }
bool differs(const QQuaternion& a, const QQuaternion& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the dot product just above 1, where acos would give NaN, hence the min.
    const float dot = std::abs(QQuaternion::dotProduct(a.normalized(), b.normalized()));
    return 2 * std::acos(std::min(dot, 1.0f)) > angleStep;
}

}  // namespace

void QuickRigScene::commit() {
    // Without a pivot the pending writes stay queued.
    if (!bodyPivot_) return;
    Pending p = std::exchange(pending_, Pending{});
    Written& w = written_;
    // The first commit writes whatever is pending without comparing, since the defaults in
    // written_ were never read from the nodes.
    const bool all = !writtenOnce_;
    writtenOnce_ = true;
    // The comparison is with the value last written, not last asked for, so slow drift still gets
    // through: from 1.0, a scale of 1.0003 is skipped but 1.0006 is written.
    if (p.breathing && (all || differs(*p.breathing, w.breathing))) {
        w.breathing = *p.breathing;
        modelRoot_->setProperty("scale", QVector3D(w.breathing, w.breathing, w.breathing));
    }
    bool pivotTurned = false;
    if (p.pivotRotation) {
        // Kept even when the turn is too small to write, so measureHaloRest() sees the exact
        // orientation.
        pivotRotation_ = *p.pivotRotation;
        if (all || differs(pivotRotation_, w.pivotRotation)) {
            w.pivotRotation = pivotRotation_;
            bodyPivot_->setProperty("rotation", pivotRotation_);
            pivotTurned = true;
        }
    }
    if (p.pivotPosition && (all || differs(*p.pivotPosition, w.pivotPosition))) {
        w.pivotPosition = *p.pivotPosition;
        bodyPivot_->setProperty("position", w.pivotPosition);
    }
    if (p.pivotScale && (all || differs(*p.pivotScale, w.pivotScale))) {
        w.pivotScale = *p.pivotScale;
        bodyPivot_->setProperty("scale", QVector3D(w.pivotScale, w.pivotScale, w.pivotScale));
    }
    if (halo_) {
        if (p.haloWorld) {
            haloWorld_ = *p.haloWorld;
            haloWorldSet_ = true;
        }
        // The halo keeps its own orientation in the world whatever the body does, so its local
        // rotation follows the pivot's too. (Fit and model root only scale and move.)
        if (haloWorldSet_ && (p.haloWorld || pivotTurned)) {
            // World is pivot times local, so local is the inverse pivot times world. It takes the
            // rotation the pivot node really holds, not the newer pivotRotation_, or a skipped
            // small turn would tilt the halo. With the pivot turned 90 degrees about Y and an
            // identity world, local is -90 degrees about Y.
            const QQuaternion local = w.pivotRotation.inverted() * haloWorld_;
            if (all || pivotTurned || differs(local, w.haloLocal)) {
                w.haloLocal = local;
                halo_->setProperty("rotation", local);
            }
        }
        if (p.haloPosition && (all || differs(*p.haloPosition, w.haloPosition))) {
            w.haloPosition = *p.haloPosition;
            halo_->setProperty("position", w.haloPosition);
        }
        // Materials are not compared with the last one; each one installed is written in full.
        if (p.haloMaterial && haloMaterial_) {
            const HaloMaterial& m = *p.haloMaterial;
            haloMaterial_->setProperty("baseColor", colour(m.base));
            haloMaterial_->setProperty("roughness", float(m.roughness));
            haloMaterial_->setProperty("metalness", float(m.metallic));
            haloMaterial_->setProperty("clearcoatAmount", float(m.clearcoat));
            haloMaterial_->setProperty("clearcoatRoughnessAmount", float(m.clearcoatRoughness));
            // Intensity is folded into the emissive colour: red 0.55 at intensity 0.35 goes out as
            // 0.1925.
            const float k = float(m.emissiveIntensity);
            haloMaterial_->setProperty("emissiveFactor",
                                       QVector3D(float(m.emissive.r) * k, float(m.emissive.g) * k, float(m.emissive.b) * k));
        }
    }
    // A null image means no new face came since the last commit, and the texture keeps its
    // picture.
    if (!p.face.isNull() && faceTexture_) faceTexture_->upload(p.face);
}
