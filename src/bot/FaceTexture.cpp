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
    // The Texture showing this data reloads it only when told; told now, it takes the new
    // picture in the next frame.
    emit textureDataNodeDirty();
    ++uploads_;
}

// Qt's own texture data tells the Texture only while the scene syncs, when it is too late for
// the frame being prepared: the Texture asks for a second frame, which draws the same picture
// again. upload() has told it already, so once the node exists that late news is kept back.
QSSGRenderGraphObject* FaceTexture::updateSpatialNode(QSSGRenderGraphObject* node) {
    if (!node) return QQuick3DTextureData::updateSpatialNode(node);
    const QSignalBlocker quiet(this);
    return QQuick3DTextureData::updateSpatialNode(node);
}
