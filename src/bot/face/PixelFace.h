#pragma once

#include <QImage>
#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The bot's dot-matrix face: pure rendering, no scene. A face image is made in three stages:
// the motion of an instant (motionFor), two 8-bit grey masks of the features (coverage), and a
// grid of glowing dots resampled from the masks (renderDots).
namespace PixelFace {

enum class Face {
    mirage, breeze, wish, dewdrop, galaxy, lantern, frost, ember, sleepy, recording, glance,
    confused, error, smug, cool, owl, fox, frog, trickster, madVein, bored, copied,
};
inline constexpr int faceCount = 22;

enum class EyeKind {
    round, wide, closed, lidded, arcUp, xEye, xClose, slot, recDot, crescent, check, barVPupil,
    tiltOvalL, tiltOvalR, flameEye, crystalEye, lanternEye, galaxyEye, squintL, squintR, foxEyes,
};

enum class BrowKind { none, flat, raised, worried, angry, archHigh, angryV, sleek };

enum class MouthKind { none, line, smile, smallO, open, wave, smirk, grin, pout, grit, tongueDart };

enum class Overlay { sparkleTrio, angerMark, earsPointed, zMarkDrift, snowDrift, dewFall, shootingStar, seeds };

enum class IdleKind {
    none, altBlink, headTilt, glitch, swapEyes, tongueDart, sidelong, saccade, wander, glint,
    recPulse, nodOff, flicker, snowfall, sway, spiralSpin, dewdrop, wish, breeze, heatHaze, copyAck,
};

enum class BlushStyle { dot, star, stripes };

enum class Side { left, right };

struct Recipe {
    EyeKind eye = EyeKind::round;
    BrowKind brow = BrowKind::none;
    MouthKind mouth = MouthKind::none;
    std::optional<Overlay> overlay;
    IdleKind idle = IdleKind::none;
    double period = 1000;  // milliseconds; 0 or less means 1000
    bool blush = false;
    BlushStyle blushStyle = BlushStyle::dot;
    bool gazeable = false;
    QPointF pupil{0, 0};  // eye radii, x right, y up
    bool catchlight = false;
    double eyeSpread = 1;
    double eyeScale = 1;
    std::optional<QString> tear;  // "left", "right" or "both"
};

// The shape of one frame. Distances are pixels of the 512-pixel mask, phases run 0 to 1.
struct Motion {
    double transX = 0, transY = 0;
    double rot = 0;
    bool hazeOn = false;
    double hazePhase = 0;
    double scaleL = 1, scaleR = 1;
    double alphaL = 1, alphaR = 1;
    std::optional<EyeKind> overrideL, overrideR;
    std::optional<BrowKind> overrideBrow;
    std::optional<MouthKind> overrideMouth;
    std::optional<Overlay> overrideOverlay;
    double overlayAlpha = 1;
    QPointF glitchL{0, 0}, glitchR{0, 0};
    QPointF jitterL{0, 0}, jitterR{0, 0};
    QPointF pupil{0, 0};
    double dotR = 0.5;
    double pulseR = 0.6;
    double growR = 0.32;
    double scanY = 0;
    std::array<double, 4> eqL{0.6, 0.6, 0.6, 0.6}, eqR{0.6, 0.6, 0.6, 0.6};
    std::array<double, 5> eqMouth{0.6, 0.6, 0.6, 0.6, 0.6};
    double rotPhase = 0;
    bool cursorOn = true;
    double wavePhase = 0;
    double flickerL = 1, flickerR = 1;
    double disperse = 0.2;
    double crystalRot = 0, snowPhase = 0, tideLevel = 0, tidePhase = 0, spinPhase = 0, moonX = 0,
           dewPhase = 0, bloomOpen = 0, bloomPhase = 0, wishPhase = 0, breezePhase = 0,
           rainPhase = 0, zPhase = 0;
    bool tongueOut = false;
    double lampPulse = 0.5, lanternGlow = 0.5;
    double beamAngle = -1.5707963267948966;
    double bubblePhase = 0, auroraPhase = 0, ripplePhase = 0, fwPhase = 0;
    std::optional<double> glintX;
    double pendulumX = 0;
    double earTick = 0;
};

struct Masks {
    std::vector<uint8_t> face;
    std::vector<uint8_t> warm;
};

// A colour as device-RGB components, 0 to 1.
struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const RGBA&) const = default;
};

Recipe recipe(Face face);
EyeKind resolveEye(EyeKind kind, Side side);

// Keyframes: (at, value) points sorted by at, eased with smoothstep between neighbours.
struct Key {
    double at;
    double value;
};
double curve(std::span<const Key> points, double x);

Motion motionFor(const Recipe& recipe, QPointF gaze, double t);

// Two masks of S·S bytes, row by row from the top.
Masks coverage(const Recipe& recipe, const Motion& motion, bool blink, bool talk, int S, int cols);

// One glowing dot, cached by colour, intensity bucket and dot size. Null when it cannot be made.
QImage glowSprite(const RGBA& base, double inten, double cell, double dot);

// The backing square on a fresh 512 × 512 premultiplied canvas, and the dot grid drawn from
// two 512 × 512 masks onto it.
inline constexpr int canvasSize = 512;
QImage blankCanvas();
void renderDots(QImage& canvas, std::span<const uint8_t> faceMask, std::span<const uint8_t> warmMask,
                const Motion& motion, int cols, const RGBA& tint, const RGBA& warm);

// Names, for the command line and logs.
QString faceName(Face face);
std::optional<Face> faceNamed(const QString& name);

// For tests: drop the scratch masks and make the next coverage fail to create new ones.
void setScratchCreationFailsForTesting(bool fails);

}  // namespace PixelFace
