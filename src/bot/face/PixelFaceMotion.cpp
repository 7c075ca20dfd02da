/*
 * Works out the pose of a face at one moment from its recipe, a gaze point and a time in seconds.
 * Nothing is kept between calls, so the same inputs give the same Motion. motionFor turns the time
 * into a phase that runs from 0 to 1 in each period, and the recipe's idle picks which fields that
 * phase drives; the rest keep Motion's defaults. The copy acknowledgement instead plays once,
 * reading its keyframe tables through curve.
 */
#include "bot/face/PixelFace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PixelFace {

namespace {

constexpr double pi = std::numbers::pi;

// The slope is 0 at both ends, so keyframe segments meet without a sudden change of speed. There
// is no clamp: callers pass 0 to 1.
double smoothstep(double u) { return u * u * (3 - 2 * u); }
double frac(double x) { return x - std::floor(x); }

void closeEyes(Motion& m) {
    m.overrideL = EyeKind::closed;
    m.overrideR = EyeKind::closed;
}

// The copy acknowledgement: a startled pop, a squeeze, a spring up with ticks and star-bursts,
// a wink, a content smile, then rest. x runs 0 to 1 once.
void applyCopyAck(Motion& m, double x) {
    using E = EyeKind;
    using B = BrowKind;
    using M = MouthKind;
    struct Stage {
        double until;
        std::optional<E> l, r;
        std::optional<B> brow;
        std::optional<M> mouth;
    };
    // Must stay sorted by `until`, because the first stage above x wins. The test is strict, so x
    // = 0.2 already belongs to the third stage. From 0.9 on no stage matches and the recipe's own
    // features are left in place.
    static const Stage stages[] = {
        {0.073, E::wide, E::wide, B::archHigh, M::smallO},
        {0.2, E::squintR, E::squintL, B::angryV, M::grit},
        {0.517, E::check, E::check, B::none, M::grin},
        {0.717, E::round, E::arcUp, B::sleek, M::smirk},
        {0.9, E::arcUp, E::arcUp, B::none, M::smile},
    };
    for (const Stage& s : stages) {
        if (x < s.until) {
            m.overrideL = s.l;
            m.overrideR = s.r;
            m.overrideBrow = s.brow;
            m.overrideMouth = s.mouth;
            break;
        }
    }

    // Each table below rises in `at`, as curve needs, and ends on the value it starts with (1 for
    // scale, 0 for the others), so the face comes back to where it began.
    static const Key scale[] = {{0, 1}, {0.048, 1.09}, {0.085, 1.04}, {0.14, 0.76}, {0.196, 0.72},
                                {0.268, 1.28}, {0.3, 0.97}, {0.35, 1.03}, {0.44, 1}, {0.56, 1.08},
                                {0.66, 1}, {1, 1}};
    static const Key transY[] = {{0, 0}, {0.045, -12}, {0.09, -3}, {0.155, 16}, {0.196, 13}, {0.258, -20},
                                 {0.32, 2}, {0.375, -5}, {0.46, 0}, {0.58, -4}, {0.73, 0}, {1, 0}};
    static const Key rot[] = {{0, 0}, {0.198, 0}, {0.255, 0.038}, {0.33, 0}, {0.52, 0},
                              {0.575, -0.105}, {0.69, -0.09}, {0.79, 0.022}, {0.9, 0}, {1, 0}};
    static const Key pupilY[] = {{0, 0}, {0.045, 0.48}, {0.09, 0.28}, {0.16, 0}, {1, 0}};
    static const Key sparkle[] = {{0, 0}, {0.215, 0}, {0.245, 1}, {0.41, 0.8}, {0.505, 0}, {1, 0}};

    m.scaleL = m.scaleR = curve(scale, x);
    m.transY = curve(transY, x);
    m.rot = curve(rot, x);
    // Replaces the gaze or recipe pupil that motionFor put there, even once x stays at 1.
    m.pupil = {0, curve(pupilY, x)};
    // Set for the whole run; the timing lies in the alpha, which is 0 up to x = 0.215 and again
    // from 0.505.
    m.overrideOverlay = Overlay::sparkleTrio;
    m.overlayAlpha = curve(sparkle, x);
}

}  // namespace

// Eases between neighbouring keys, which must be sorted by `at`, and holds the first or last value
// outside them. With the scale keys {0, 1} and {0.048, 1.09}, x = 0.024 is halfway, smoothstep
// gives 0.5 and the result is 1.045.
double curve(std::span<const Key> points, double x) {
    if (points.empty()) return 0;
    if (x <= points.front().at) return points.front().value;
    for (size_t k = 1; k < points.size(); ++k) {
        if (x <= points[k].at) {
            const Key& a = points[k - 1];
            const Key& b = points[k];
            if (b.at == a.at) return b.value;
            return a.value + (b.value - a.value) * smoothstep((x - a.at) / (b.at - a.at));
        }
    }
    return points.back().value;
}

Motion motionFor(const Recipe& recipe, QPointF gaze, double t) {
    Motion m;
    m.pupil = recipe.gazeable ? gaze : recipe.pupil;

    const double ms = 1000 * t;
    // A period of 0 would make fmod return NaN, which would spread into the pose.
    const double P = recipe.period > 0 ? recipe.period : 1000;
    double rem = std::fmod(ms, P);
    // fmod keeps the sign of the time: -500 ms in a period of 2000 leaves -500, which becomes 1500
    // and so phase 0.75.
    if (rem < 0) rem += P;
    const double ph = std::clamp(rem / P, 0.0, 1.0);
    const double a = 2 * pi * ph;
    const double at = 0.5 + 0.5 * std::sin(a);

    switch (recipe.idle) {
    case IdleKind::none: break;
    case IdleKind::altBlink:
        // The two windows lie half a period apart, so one eye is open at any time. At 5400 ms each
        // blink lasts about 324 ms.
        if (ph > 0.2 && ph < 0.26) m.overrideL = EyeKind::closed;
        if (ph > 0.7 && ph < 0.76) m.overrideR = EyeKind::closed;
        break;
    case IdleKind::headTilt:
        m.rot = 0.07 * std::sin(a);
        if (ph > 0.46 && ph < 0.54) m.earTick = -0.2;
        break;
    case IdleKind::glitch:
        // Seven slots a period, with the eyes displaced in the first 18% of each. k changes only
        // from slot to slot, so an offset holds still during its burst instead of shaking every
        // frame.
        if (frac(7 * ph) < 0.18) {
            const double k = 11.3 * std::floor(7 * ph);
            m.glitchL = 5 * QPointF(std::sin(k + 2.7), std::sin(k + 5.4));
            m.glitchR = 5 * QPointF(std::sin(k + 8.1), std::sin(k + 10.8));
        }
        break;
    case IdleKind::swapEyes:
        if (ph < 0.5) m.overrideR = EyeKind::xClose;
        else m.overrideL = EyeKind::xClose;
        break;
    case IdleKind::tongueDart: m.tongueOut = ph > 0.48 && ph < 0.58; break;
    case IdleKind::sidelong: m.pupil = {0.275 * std::sin(a) + 0.3, 0.05}; break;
    case IdleKind::saccade: {
        static constexpr double X[] = {-0.6, 0, 0.6, 0};
        const double u = 4 * ph;
        // Phase can be exactly 1, where u is 4 and would index past the last stop.
        const int k = std::min(static_cast<int>(std::floor(u)), 3);
        double x = X[k];
        // Rests for 70% of each quarter, then eases to the next stop; the modulo leads the last
        // one back to the first. At 3000 ms that is 525 ms of rest and 225 ms of movement.
        if (u - k >= 0.7) x = X[k] + (X[(k + 1) % 4] - X[k]) * smoothstep((u - k - 0.7) / 0.3);
        m.pupil = {x, 0.1};
        break;
    }
    // The vertical part runs twice as fast as the horizontal one, which draws a figure of eight.
    case IdleKind::wander: m.pupil = {0.45 * std::sin(a), 0.3 * std::sin(4 * pi * ph)}; break;
    case IdleKind::glint:
        if (ph > 0.65) m.glintX = (ph - 0.65) / 0.35;
        break;
    case IdleKind::recPulse: m.dotR = 0.32 + 0.22 * at; break;
    case IdleKind::nodOff: {
        const double v = 0.5 - 0.5 * std::cos(a);
        m.transY = 3 * v;
        m.zPhase = ph;
        // v peaks at 1 in mid-period and exceeds 0.82 from about phase 0.36 to 0.64, so the eyes
        // are shut for the deepest part of the nod.
        if (v > 0.82) closeEyes(m);
        break;
    }
    case IdleKind::flicker:
        m.flickerL = 0.8 + 0.34 * (0.5 + 0.5 * std::sin(6 * a + 2 * std::cos(4.1 * a)));
        m.flickerR = 0.8 + 0.34 * (0.5 + 0.5 * std::sin(7.7 * a + 2 * std::cos(5.8 * a)));
        break;
    case IdleKind::snowfall:
        m.crystalRot = ph;
        m.snowPhase = ph;
        break;
    case IdleKind::sway: {
        const double s = std::sin(a);
        m.transX = 2.2 * s;
        m.rot = 0.05 * s;
        m.lanternGlow = 0.5 + 0.5 * std::sin(2 * a);
        break;
    }
    case IdleKind::spiralSpin: m.spinPhase = ph; break;
    case IdleKind::dewdrop: m.dewPhase = ph; break;
    case IdleKind::wish:
        m.wishPhase = ph;
        m.pupil = ph > 0.72 ? QPointF((ph - 0.72) / 0.28 - 0.5, 0.5) : QPointF(0, 0.45);
        break;
    case IdleKind::breeze:
        m.breezePhase = ph;
        m.transX = 1.4 * std::sin(a);
        break;
    case IdleKind::heatHaze:
        m.hazeOn = true;
        m.hazePhase = ph;
        break;
    // Uses the clamped time, not the wrapped phase, so it doesn't repeat: t has to count from the
    // start of the acknowledgement.
    case IdleKind::copyAck: applyCopyAck(m, std::clamp(ms / P, 0.0, 1.0)); break;
    }
    return m;
}

}  // namespace PixelFace
