#include "bot/FaceTexture.h"

#include <QSignalBlocker>

FaceTexture::FaceTexture(QQuick3DObject* parent) : QQuick3DTextureData(parent) {
    setFormat(QQuick3DTextureData::RGBA8);
    setHasTransparency(true);
}

void FaceTexture::upload(const QImage& image) {
    last_ = image.convertToFormat(QImage::Format_RGBA8888);
    if (last_.size() != size()) setSize(last_.size());
    setTextureData(QByteArray(reinterpret_cast<const char*>(last_.constBits()), last_.sizeInBytes()));
    ++uploads_;
}

// While the scene syncs, Qt's texture data tells the Texture using it that its node changed,
// and the Texture asks for another frame, which draws the same picture a second time. The node
// stays the same object once made, and the renderer notices new contents by themselves, so after
// the first sync that news is kept back and each upload draws one frame.
QSSGRenderGraphObject* FaceTexture::updateSpatialNode(QSSGRenderGraphObject* node) {
    if (!node) return QQuick3DTextureData::updateSpatialNode(node);
    const QSignalBlocker quiet(this);
    return QQuick3DTextureData::updateSpatialNode(node);
}
