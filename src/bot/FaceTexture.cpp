#include "bot/FaceTexture.h"

FaceTexture::FaceTexture(QQuick3DObject* parent) : QQuick3DTextureData(parent) {
    setFormat(QQuick3DTextureData::RGBA8);
    setHasTransparency(true);
}

void FaceTexture::upload(const QImage& image) {
    last_ = image.convertToFormat(QImage::Format_RGBA8888);
    setSize(last_.size());
    setTextureData(QByteArray(reinterpret_cast<const char*>(last_.constBits()), last_.sizeInBytes()));
    ++uploads_;
}
