/*
 * Holds the fixed description of every face and the names they go by. recipe gives the features,
 * the idle animation and its period in milliseconds, which motionFor turns into movement. faceName
 * and faceNamed convert in opposite directions through one shared list, where a face's position is
 * its numeric value.
 */
#include "bot/face/PixelFace.h"

#include <QStringList>

namespace PixelFace {

namespace {

// Sets only what every face has to choose. Pupil, eye spread, eye scale and gazeable keep Recipe's
// defaults unless a case in recipe changes them afterwards.
Recipe make(EyeKind eye, BrowKind brow, MouthKind mouth, std::optional<Overlay> overlay, IdleKind idle,
            double period, bool catchlight) {
    Recipe r;
    r.eye = eye;
    r.brow = brow;
    r.mouth = mouth;
    r.overlay = overlay;
    r.idle = idle;
    r.period = period;
    r.catchlight = catchlight;
    return r;
}

// The order must match the numeric values of Face, since both lookups cast between position and
// enumerator. A name inserted at a different place than its enumerator shifts all the names after
// it.
const QStringList& names() {
    static const QStringList list = {
        QStringLiteral("mirage"), QStringLiteral("breeze"), QStringLiteral("wish"), QStringLiteral("dewdrop"), QStringLiteral("galaxy"), QStringLiteral("lantern"),
        QStringLiteral("frost"), QStringLiteral("ember"), QStringLiteral("sleepy"), QStringLiteral("recording"), QStringLiteral("glance"), QStringLiteral("confused"),
        QStringLiteral("error"), QStringLiteral("smug"), QStringLiteral("cool"), QStringLiteral("owl"), QStringLiteral("fox"), QStringLiteral("frog"), QStringLiteral("trickster"),
        QStringLiteral("madVein"), QStringLiteral("bored"), QStringLiteral("copied"),
    };
    return list;
}

}  // namespace

Recipe recipe(Face face) {
    using E = EyeKind;
    using B = BrowKind;
    using M = MouthKind;
    using O = Overlay;
    using I = IdleKind;
    constexpr std::nullopt_t none = std::nullopt;
    switch (face) {
    case Face::mirage: return make(E::round, B::flat, M::line, none, I::heatHaze, 2400, true);
    case Face::breeze: return make(E::crescent, B::none, M::smile, O::seeds, I::breeze, 5000, false);
    case Face::wish: {
        Recipe r = make(E::round, B::raised, M::smallO, O::shootingStar, I::wish, 6000, true);
        // The wish idle writes this same point itself for the first 72% of its period, so change
        // the two together.
        r.pupil = {0, 0.45};
        return r;
    }
    case Face::dewdrop: return make(E::round, B::worried, M::smallO, O::dewFall, I::dewdrop, 3400, true);
    case Face::galaxy: return make(E::galaxyEye, B::none, M::smallO, none, I::spiralSpin, 7000, false);
    case Face::lantern: return make(E::lanternEye, B::none, M::smile, none, I::sway, 4600, false);
    case Face::frost: return make(E::crystalEye, B::none, M::line, O::snowDrift, I::snowfall, 9000, false);
    case Face::ember: return make(E::flameEye, B::none, M::line, none, I::flicker, 900, false);
    case Face::sleepy: return make(E::lidded, B::flat, M::line, O::zMarkDrift, I::nodOff, 4200, true);
    case Face::recording: return make(E::recDot, B::flat, M::line, none, I::recPulse, 1400, false);
    case Face::glance: return make(E::round, B::raised, M::line, none, I::saccade, 3000, true);
    case Face::confused: return make(E::round, B::worried, M::wave, none, I::wander, 4200, true);
    case Face::error: return make(E::xEye, B::angry, M::line, none, I::glitch, 2600, false);
    case Face::smug: return make(E::lidded, B::sleek, M::smirk, none, I::sidelong, 4200, true);
    case Face::cool: return make(E::slot, B::flat, M::smirk, none, I::glint, 3600, false);
    case Face::owl: return make(E::barVPupil, B::none, M::smallO, O::earsPointed, I::altBlink, 5400, false);
    case Face::fox: return make(E::foxEyes, B::none, M::pout, O::earsPointed, I::headTilt, 4400, false);
    case Face::frog: {
        // With this period the tongue is out from 1920 to 2320 ms of each 4000.
        Recipe r = make(E::wide, B::none, M::tongueDart, none, I::tongueDart, 4000, true);
        r.eyeSpread = 1.2;
        r.eyeScale = 1.15;
        return r;
    }
    case Face::trickster: return make(E::round, B::none, M::smirk, none, I::swapEyes, 2400, true);
    case Face::madVein: {
        Recipe r = make(E::round, B::angryV, M::pout, O::angerMark, I::none, 2000, true);
        // No idle moves this pupil, so motionFor leaves it here unless the recipe is gazeable,
        // when the gaze takes its place.
        r.pupil = {0, -0.15};
        return r;
    }
    case Face::bored: {
        Recipe r = make(E::lidded, B::flat, M::line, none, I::none, 4000, true);
        r.pupil = {-0.3, -0.2};
        return r;
    }
    // Here the period is the length of the single run. The features given are those seen after the
    // last stage ends, at 0.9 of it or 2700 ms.
    case Face::copied: return make(E::round, B::flat, M::line, none, I::copyAck, 3000, true);
    }
    // Reached only by a value that is none of the cases. Leaving out a default label lets the
    // compiler warn when a new enumerator has no recipe.
    return {};
}

// Lets a recipe name one kind for both eyes although this pair is mirrored; the other kinds are
// the same on either side.
EyeKind resolveEye(EyeKind kind, Side side) {
    if (kind == EyeKind::foxEyes) return side == Side::left ? EyeKind::tiltOvalL : EyeKind::tiltOvalR;
    return kind;
}

// A value outside the list gives an empty string, because value() checks the index.
QString faceName(Face face) { return names().value(static_cast<int>(face)); }

std::optional<Face> faceNamed(const QString& name) {
    // The match is exact, including case: "madVein" is found, "madvein" is not.
    const int i = names().indexOf(name);
    if (i < 0) return std::nullopt;
    return static_cast<Face>(i);
}

}  // namespace PixelFace
