#pragma once

#include <QQuaternion>
#include <QVector3D>

#include <array>
#include <optional>

enum class FidgetPhase { idle, spinning, settling };

// The bot as a fidget spinner: rev taps ignite and rev a spin about its own up axis, a slow tap
// or a hold settles it onto a whole turn, a drag turns it by hand and lets it coast, and after
// ten quiet seconds it spins once on its own. Times are seconds on the rig's clock.
class SpinPhysics {
public:
    explicit SpinPhysics(double now);

    // A plain click; true when the spin mechanic consumed it.
    bool addRev(double now);
    void beginSettle();
    void calmToFront();
    void dragSpin(float tx, float ty);
    void endDragSpin(float velX, float velY);
    void forceUprightAndHalo(double now);
    // 0 to 3: the spin's speed as the face shows it.
    int spinLevel() const;

    // One tick's integration with dtc ≤ 0.05. `userBusy` is a recording running or the pointer
    // near the bot, either of which holds off the auto-spin.
    void integrate(double now, double dtc, bool userBusy);
    // The face level for this tick; it only falls during a settle. Stores and returns the new
    // level when it changed.
    std::optional<int> updateFaceLevel();

    QQuaternion spinOrientation;
    QVector3D spinAngVel;
    bool isDraggingSpin = false;
    bool holdOrientation = false;
    bool autoSpinning = false;
    double autoSpinStart = 0;
    double autoSpinDuration = 1.8;
    double nextAutoSpinAt;
    FidgetPhase fidgetPhase = FidgetPhase::idle;
    float spinTheta = 0;
    float spinVel = 0;
    float spinSign = -1;
    float settleTarget = 0;
    float tiltAngle = 0;
    float tiltVel = 0;
    float tiltRaw = 0;
    float tiltAzimuth = 0;
    int revLevel = 0;
    double lastRevTime = 0;
    float spinVelTarget = 0;
    int spinFaceLevel = 0;
    float revPulse = 1;

    int tapsToStart = 3;
    double ignitionWindow = 0.45;
    double revGrace = 0.45;
    float spinDir = -1;
    float baseSpeed = 6.2831855f;
    std::array<float, 3> levelSpeeds{1.0f, 1.9f, 3.1f};
    int spinMaxLevel = 3;
    float spinAccelK = 11;
    bool calming = false;
    double revUpWindow = 0.7;
    float stopRate = 3.0f;
    float stopRateActual = 3.0f;
    float calmOmega = 2.2f;
    float settleThetaEps = 0.006f;
    // A tap-driven tilt of the spin axis is prepared but switched off: no impulse is ever
    // applied, so the tilt spring rests and the axis stays vertical.
    bool tiltEnabled = false;
    float tiltPerTap = 0.20943952f;
    float tiltMax = 0.6108652f;
    float tiltOmega = 6.5f;
    float tiltGateVel = 14;
    float tiltPrecess = 0.9f;
    float tiltDirStep = 2.3999631f;
    double autoSpinInterval = 10;
    float spinPerPoint = 0.012f;
    float spinMaxVel = 22;
    float spinHalfLife = 0.9f;
    float lastDragX = 0, lastDragY = 0;
    bool resettingSpin = false;

private:
    void stopRevSpin();
};
