#pragma once

#include "bot/BotBehavior.h"
#include "bot/FaceTextures.h"
#include "bot/HaloTint.h"
#include "bot/RigScene.h"
#include "bot/SpinPhysics.h"
#include "bot/face/PixelFaceBaker.h"

#include <QObject>
#include <QQuaternion>
#include <QVector3D>

#include <functional>
#include <optional>
#include <utility>

// The bot: its per-tick animation, spin physics, halo tint, moods and face, with every write to
// the 3D scene going through a RigScene. Runs on the main thread; only the face render leaves it,
// one at a time, with the newest request waiting. Time and chance come from Clock::shared().
class BotRig : public QObject {
    Q_OBJECT

public:
    using BakeFunction = std::function<std::optional<PixelFaceBaker::Output>(const FaceBakeInput&)>;

    explicit BotRig(QObject* parent = nullptr);
    ~BotRig() override;

    // The scene to write into; none (the default) leaves the logic running with nothing shown.
    void setScene(RigScene* scene);
    // Replaces the renderer the worker thread runs; tests use it to hold a render in flight.
    void setBakeFunction(BakeFunction bake);

    // One frame of animation.
    void tickBehavior();
    void applyListening(bool listening);
    void setMouse(bool engaged, double dirX, double dirY);
    void applyAudio(float level, bool isActive);

    bool addRev();
    void calmToFront();
    void dragSpin(float tx, float ty);
    void endDragSpin(float velX, float velY);
    void forceUprightAndHalo();
    FidgetPhase fidgetPhase() const { return spin.fidgetPhase; }

    void playCopyAck();
    void refreshFace();
    PixelFace::Face currentFace() const;
    PixelFace::Face nextIdleMood();
    HaloTint resolvedHaloTint() const;
    void applyHaloTint(const HaloTint& tint);

    // State, readable by the view and by tests.
    std::pair<int, int> lastGazeQuant{99, 99};
    QQuaternion haloDefaultOrientation;
    float haloSelfSpin = 0;
    float haloSelfSpinSpeed = 0.7f;
    bool haloBaseCaptured = false;
    QQuaternion haloFlatten;
    float haloBobAmp = 0;
    float haloTargetY = 0;
    QVector3D haloDefaultPositionMR;
    BotBehavior behavior;
    double lastTick = 0;
    double lastIdleBeat = 0;
    bool idleWriteBeat = true;
    std::optional<HaloTint> lastHaloTintApplied;
    FaceTextures::EyeExpression currentEye = FaceTextures::EyeExpression::neutral;
    FaceTextures::MouthShape currentMouth = FaceTextures::MouthShape::neutral;
    double blinkRemaining = 0;
    double blinkCloseDuration = 0.12;
    bool isRecordingNow = false;
    float audioLevel = 0;
    bool audioActive = false;
    bool mouseEngaged = false;
    double mouseDirX = 0, mouseDirY = 0;
    double animStart;
    double preferredTickHz = 30;
    float hoverScale = 1;
    float pressScale = 1;
    SpinPhysics spin;
    double lastHaloResync = 0;
    bool spinExcited = false;
    bool talkOpen = false;
    PixelFace::Face currentMood = PixelFace::Face::mirage;
    double nextMoodSwitch = 0;
    PixelFace::Face lastMood = PixelFace::Face::mirage;
    double faceStart;
    double lastAnimRefresh = 0;
    double animHz = 22;
    std::optional<double> copyAckStart;
    std::optional<FaceBakeInput> bakePending;
    bool bakeInFlight = false;
    int faceGridCols;
    PixelFace::RGBA pixelTint{0.824, 0.933, 1.0, 1};
    PixelFace::RGBA pixelTintRecording{0.96, 0.78, 0.82, 1};
    PixelFace::RGBA pixelTintAck{1.0, 0.72, 0.34, 1};

private:
    double now() const;
    bool ackActive(double now) const;
    void launchBake();
    void applyBakedFace(const std::optional<PixelFaceBaker::Output>& output);
    void updateHaloIdle(double dt, bool beat);
    void captureHaloRest(const HaloRest& rest);
    void rotateIdleMood(double now);
    void startBlink();

    RigScene* scene_ = nullptr;
    BakeFunction bake_;
    bool firstTick_ = true;
};
