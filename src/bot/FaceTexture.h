#pragma once

#include <QImage>
#include <QQuick3DTextureData>
#include <QtQml/qqmlregistration.h>

// The face image on its way to the graphics card. Each upload replaces the texture's contents;
// the face plane's texture coordinates already read rows top first, so the pixels go up as
// they are, converted to straight-alpha RGBA.
class FaceTexture : public QQuick3DTextureData {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit FaceTexture(QQuick3DObject* parent = nullptr);

    void upload(const QImage& image);
    int uploads() const { return uploads_; }
    // The last image uploaded, as the card received it.
    QImage lastImage() const { return last_; }

protected:
    QSSGRenderGraphObject* updateSpatialNode(QSSGRenderGraphObject* node) override;

private:
    int uploads_ = 0;
    QImage last_;
};
