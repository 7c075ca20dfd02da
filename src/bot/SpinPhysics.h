#pragma once

#include <QQuaternion>
#include <QVector3D>

#include <array>
#include <numbers>
#include <optional>

enum class FidgetPhase { idle, spinning, settling };

// The numbers the spinner's feel is made of. Times are seconds, angles radians, speeds radians
// a second.
struct SpinTuning {
    // Taps this many, each within `ignitionWindow` of the last, start a spin.
    int tapsToStart = 3;
    double ignitionWindow = 0.45;
    // A tap within this of the last revs a spin up a level; a slower one settles it.
    double revUpWindow = 0.7;
    // The way a spin turns (-1: clockwise seen from above), and its speed at each level as a
    // multiple of one turn a second.
    float spinDir = -1;
    float baseSpeed = 2 * std::numbers::pi_v<float>;
    std::array<float, 3> levelSpeeds{1.0f, 1.9f, 3.1f};
    // How quickly the spin reaches the speed of its level (per second).
    float spinAccelK = 11;
    // How quickly a settle closes on its whole turn: after a tap at a standstill, and when a hold
    // calms the bot to face the front.
    float stopRate = 3.0f;
    float calmOmega = 2.2f;
    // The settle's fastest and slowest close rates, the least it may travel to its turn, and
    // how near the turn counts as there.
    float minStopRate = 0.8f;
    float maxStopRate = 8.0f;
    float minSettleTravel = 0.3f;
    float settleThetaEps = 0.006f;
    // The spin axis sits on a critically damped spring of this natural frequency, and leans
    // round it at `tiltPrecess` while the bot spins. Nothing pushes the spring today, so the
    // axis stays upright.
    float tiltOmega = 6.5f;
    float tiltPrecess = 0.9f;
    // The body swells on a tap and eases back at `pulseEase` per second.
    float ignitionPulse = 1.09f;
    float revPulse = 1.07f;
    float revPulsePerLevel = 0.025f;
    float settlePulse = 1.06f;
    float pulseEase = 13;
    // After this long quiet the bot turns once on its own, over `autoSpinDuration`.
    double autoSpinInterval = 10;
    double autoSpinDuration = 1.8;
    // Quiet means no spin, no coasting, and an orientation this near upright.
    float restAngle = 0.05f;
    float restAngularSpeed = 0.05f;
    // A drag turns the bot this much a point; the release keeps it coasting at the drag's speed,
    // capped, halving every `spinHalfLife`.
    float spinPerPoint = 0.012f;
    float spinMaxVel = 22;
    float spinHalfLife = 0.9f;
};

// Where the spinner is: what the rig reads each tick to pose the body and the halo.
struct SpinState {
    FidgetPhase fidgetPhase = FidgetPhase::idle;
    QQuaternion spinOrientation;
    // The coast after a drag, as an angular velocity.
    QVector3D spinAngVel;
    bool isDraggingSpin = false;
    bool autoSpinning = false;
    double autoSpinStart = 0;
    double nextAutoSpinAt = 0;
    // The spin about the up axis while it revs and settles.
    float spinTheta = 0;
    float spinVel = 0;
    float spinVelTarget = 0;
    float spinSign = -1;
    float settleTarget = 0;
    float stopRateActual = 3.0f;
    bool calming = false;
    float tiltAngle = 0;
    float tiltVel = 0;
    float tiltAzimuth = 0;
    int revLevel = 0;
    double lastRevTime = 0;
    // The face level the spin shows, and the body's swell.
    int spinFaceLevel = 0;
    float revPulse = 1;
    float lastDragX = 0, lastDragY = 0;
};

// The bot as a fidget spinner: rev taps ignite and rev a spin about its own up axis, a slow tap
// or a hold settles it onto a whole turn, a drag turns it by hand and lets it coast, and after
// ten quiet seconds it spins once on its own. Times are seconds on the rig's clock.
class SpinPhysics {
public:
    static constexpr SpinTuning tuning{};

    explicit SpinPhysics(double now);
    // Carries on from a given moment.
    explicit SpinPhysics(const SpinState& from);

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
    // Eases the body's swell back towards its size over one tick; returns the swell.
    float easeRevPulse(double dtc);

    const SpinState& state() const { return s_; }

private:
    void stopRevSpin();
    void integrateRevSpin(double now, float dt);
    void integrateIdle(double now, float dt);

    SpinState s_;
};
