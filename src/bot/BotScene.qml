import QtQuick
import QtQuick3D
import Susso.Bot

// The bot's stage: camera, three lights, and the model under its pivot. The rig moves the
// nodes named here; nothing in this file animates by itself.
Item {
    id: root

    property alias bodyPivot: bodyPivot
    property alias fitNode: fitNode
    property alias modelRoot: modelRoot
    property alias body: body
    property alias screen: screen
    property alias facePlane: facePlane
    property alias halo: halo
    property alias haloMaterial: haloMaterial
    property alias faceTexture: faceTexture
    property alias view: view

    View3D {
        id: view
        anchors.fill: parent
        renderMode: View3D.Inline

        environment: SceneEnvironment {
            backgroundMode: SceneEnvironment.Transparent
            clearColor: "transparent"
            antialiasingMode: SceneEnvironment.NoAA
        }

        PerspectiveCamera {
            // Slightly above, looking at the origin.
            position: Qt.vector3d(0, 0.3, 13.5)
            eulerRotation.x: -1.273
            fieldOfView: 32
            clipNear: 0.1
            clipFar: 100
        }

        DirectionalLight {
            objectName: "keyLight"
            position: Qt.vector3d(3, 4, 6)
            color: Qt.rgba(1.0, 0.97, 0.92, 1)
            ambientColor: Qt.rgba(0.07, 0.07, 0.085, 1)
            brightness: 1.6
        }
        DirectionalLight {
            objectName: "fillLight"
            position: Qt.vector3d(-5, 1, 5)
            color: Qt.rgba(0.82, 0.88, 1.0, 1)
            brightness: 0.45
        }
        DirectionalLight {
            objectName: "rimLight"
            position: Qt.vector3d(-2, 4, -5)
            color: Qt.rgba(1.0, 0.7, 0.82, 1)
            brightness: 1.2
        }

        Node {
            id: bodyPivot
            objectName: "bodyPivot"
            Node {
                id: fitNode
                objectName: "fitNode"
                Node {
                    id: modelRoot
                    objectName: "modelRoot"

                    Model {
                        id: body
                        objectName: "Cube"
                        geometry: BotBodyGeometry {}
                        materials: PrincipledMaterial {
                            baseColor: Qt.rgba(0.1, 0.1, 0.12, 1)
                            roughness: 0.6
                            metalness: 0
                            clearcoatAmount: 0.12
                            clearcoatRoughnessAmount: 0.25
                        }
                    }
                    // The model's own screen; the baked face replaces it.
                    Model {
                        id: screen
                        objectName: "Cube_001"
                        visible: false
                        z: 0.755
                        geometry: BotFaceGeometry {}
                        materials: PrincipledMaterial { baseColor: "black" }
                    }
                    Model {
                        id: facePlane
                        objectName: "Plane_001"
                        visible: false
                        y: -0.04
                        z: 0.765
                        geometry: BotFaceGeometry {}
                        materials: PrincipledMaterial {
                            lighting: PrincipledMaterial.NoLighting
                            alphaMode: PrincipledMaterial.Blend
                            baseColor: "white"
                            baseColorMap: Texture {
                                textureData: FaceTexture { id: faceTexture }
                                generateMipmaps: true
                                mipFilter: Texture.Linear
                            }
                        }
                    }
                    Model {
                        id: halo
                        objectName: "Torus"
                        y: 1.1
                        geometry: BotHaloGeometry {}
                        materials: PrincipledMaterial {
                            id: haloMaterial
                            baseColor: Qt.rgba(0.72, 0.45, 0.24, 1)
                            roughness: 0.55
                            metalness: 1.0
                            emissiveFactor: Qt.vector3d(0.66 * 0.12, 0.4 * 0.12, 0.2 * 0.12)
                        }
                    }
                }
            }
        }
    }
}
