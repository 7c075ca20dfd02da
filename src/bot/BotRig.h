#pragma once

#include "bot/BotBehavior.h"
#include "bot/FaceTextures.h"
#include "bot/HaloTint.h"
#include "bot/RigScene.h"
#include "bot/SpinPhysics.h"
#include "bot/TimeOfDay.h"
#include "bot/face/PixelFaceBaker.h"

#include <QObject>
#include <QPointF>
#include <QQuaternion>
#include <QSizeF>
#include <QVector3D>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The bot: its per-tick animation, spin physics, halo tint, moods and face, with every write to
// the 3D scene going through a RigScene. Runs on the main thread; only the face render leaves it,
// one at a time, with the newest request waiting. Time and chance come from Clock::shared().
class BotRig : public QObject {
    Q_OBJECT

public:
    using BakeFunction = std::function<std::optional<PixelFaceBaker::Output>(const FaceBakeInput&)>;

    // What the window feeds in.
    struct Inputs {
        bool isRecordingNow = false;  // a listening, dictation or rewrite recording runs
        float audioLevel = 0;         // 0 to 1
        bool audioActive = false;
        bool mouseEngaged = false;
        double mouseDirX = 0, mouseDirY = 0;
        float hoverScale = 1;  // 1.04 while hovered
        float pressScale = 1;  // 0.95 while pressed
    };
    // The clock of the tick loop.
    struct Pacing {
        double lastTick = 0;
        double lastIdleBeat = 0;
        bool idleWriteBeat = true;  // this tick may write transforms
        double animStart = 0;       // origin of the breathing and bob clocks
        double preferredTickHz = 30;
        bool lively = true;  // something moves: transforms and animated faces at the quick rate
        bool idleTurn = false;  // only the bot's own idle turn moves: drawn at idleTurnHz
        bool firstTick = true;
    };
    // The halo's rest pose, idle turn and material.
    struct Halo {
        bool baseCaptured = false;
        QQuaternion defaultOrientation;
        QQuaternion flatten;  // lays the ring horizontal
        float selfSpin = 0;
        float selfSpinSpeed = 0.7f;
        float bobAmp = 0;
        float targetY = 0;
        QVector3D defaultPosition;  // in model-root space
        std::optional<HaloTint> lastTintApplied;
        double lastResync = 0;
    };
    // What the face shows and when it changes.
    struct Face {
        std::pair<int, int> lastGazeQuant{99, 99};
        FaceTextures::EyeExpression currentEye = FaceTextures::EyeExpression::neutral;
        FaceTextures::MouthShape currentMouth = FaceTextures::MouthShape::neutral;
        double blinkRemaining = 0;
        double blinkCloseDuration = 0.12;
        bool talkOpen = false;
        bool spinExcited = false;
        PixelFace::Face currentMood = PixelFace::Face::mirage;
        PixelFace::Face lastMood = PixelFace::Face::mirage;
        double nextMoodSwitch = 0;
        double faceStart = 0;  // the face animation's clock
        double lastAnimRefresh = 0;
        double animHz = 22;
        std::optional<double> copyAckStart;
        std::optional<PixelFace::Face> pinnedMood;
    };
    struct Baking {
        std::optional<FaceBakeInput> pending;
        bool inFlight = false;
        int gridCols = 44;
        int textureSide = PixelFace::canvasSize;  // the side the face goes up at
    };
    struct State {
        Inputs inputs;
        Pacing pacing;
        Halo halo;
        Face face;
        Baking baking;
    };

    // The idle turn is the bot's own gesture, not an answer to the user: it is drawn at this
    // rate, and an animated face keeps its once-a-second pace through it.
    static constexpr double idleTurnHz = 20;

    static constexpr PixelFace::RGBA pixelTint{0.824, 0.933, 1.0, 1};
    static constexpr PixelFace::RGBA pixelTintRecording{0.96, 0.78, 0.82, 1};
    static constexpr PixelFace::RGBA pixelTintAck{1.0, 0.72, 0.34, 1};

    explicit BotRig(QObject* parent = nullptr);
    ~BotRig() override;

    // The scene to write into; none (the default) leaves the logic running with nothing shown.
    void setScene(RigScene* scene);
    // The scene has bound its face plane: draw the first face.
    void modelLoaded();
    // Replaces the renderer the worker thread runs; tests use it to hold a render in flight.
    void setBakeFunction(BakeFunction bake);
    // The side of the face texture (FaceImageSize::textureSide of the window); a change re-bakes
    // the face at the new size.
    void setFaceTextureSide(int side);

    // One frame of animation.
    void tickBehavior();
    // The view appeared: breathing and bobbing start over.
    void restartAnimationClock();
    void applyListening(bool listening);
    void setMouse(bool engaged, double dirX, double dirY);
    void applyAudio(float level, bool isActive);
    void setHovered(bool hovered);
    void setPressed(bool pressed);

    bool addRev();
    void calmToFront();
    void dragSpin(float tx, float ty);
    void endDragSpin(float velX, float velY);
    void forceUprightAndHalo();
    FidgetPhase fidgetPhase() const { return spin_.state().fidgetPhase; }

    void playCopyAck();
    void refreshFace();
    PixelFace::Face currentFace() const;
    PixelFace::Face nextIdleMood();
    // Keeps the idle mood on one face (for measurements and pictures); none lets it drift again.
    void pinMood(std::optional<PixelFace::Face> mood);
    // The moods that may follow `last` at this time of day: never the same one, never the same eyes.
    static std::vector<PixelFace::Face> idleMoodCandidates(TimeOfDay time, PixelFace::Face last);
    HaloTint resolvedHaloTint() const;
    void applyHaloTint(const HaloTint& tint);

    // Whether a point of the view (origin bottom left, y up) lies on the bot's silhouette.
    static bool contentHitTest(QPointF viewPoint, QSizeF size);

    double preferredTickHz() const { return state_.pacing.preferredTickHz; }
    const State& state() const { return state_; }
    const SpinPhysics& spin() const { return spin_; }
    // The attention model, which tests steer directly.
    BotBehavior& behavior() { return behavior_; }

private:
    double now() const;
    bool ackActive(double now) const;
    void startBlink();

    // The steps of one tick, in the order they run.
    double advanceClock(double t);
    bool decideBeat(double t);
    bool updateAttention(double dtc);
    void breathe(double t, bool beat);
    void updateHaloIdle(double dtc, bool beat);
    void captureHaloRest(const HaloRest& rest);
    void followGaze();
    void resyncHaloTint(double t);
    void updateSpinFace();
    void pose(double t, double dtc, bool beat);
    void updateBlink(bool blinkEdge, double dtc);
    void updateMouth();
    void rotateIdleMood(double t);
    void animateFace(double t, bool beat);
    void updateTalking(double t);
    void chooseTickRate(double t);

    void launchBake();
    void applyBakedFace(const std::optional<PixelFaceBaker::Output>& output);

    State state_;
    BotBehavior behavior_;
    SpinPhysics spin_;
    RigScene* scene_ = nullptr;
    BakeFunction bake_;
};
