#pragma once

#include <QQuick3DGeometry>
#include <QtQml/qqmlregistration.h>

// The bot's meshes as Quick 3D geometries, for BotScene.qml to put on its models.
class BotBodyGeometry : public QQuick3DGeometry {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BotBodyGeometry(QQuick3DObject* parent = nullptr);
};

class BotHaloGeometry : public QQuick3DGeometry {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BotHaloGeometry(QQuick3DObject* parent = nullptr);
};

class BotFaceGeometry : public QQuick3DGeometry {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BotFaceGeometry(QQuick3DObject* parent = nullptr);
};
