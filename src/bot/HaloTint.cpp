/*
 * Turns a halo state into material numbers: the tint's kind picks a fixed copper or recording set,
 * or a blend driven by the acknowledgement's warmth, which follows a keyed curve over progress.
 */
#include "bot/HaloTint.h"

#include <algorithm>
#include <cmath>

namespace HaloTints {

double ackWarmth(double u) {
    static const PixelFace::Key points[] = {{0, 0}, {0.06, 0.55}, {0.215, 1.0}, {0.56, 1.0}, {0.86, 0.25}, {1.0, 0}};
    return PixelFace::curve(points, u);
}

// A warmth of 0.55 becomes 6.6, rounds to 7 and comes back as 7/12, about 0.583.
double quantisedAckWarmth(double u) { return std::round(12 * ackWarmth(u)) / 12; }

PixelFace::RGBA mix(const PixelFace::RGBA& a, const PixelFace::RGBA& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

HaloMaterial material(const HaloTint& tint) {
    const HaloMaterial copper{{0.72, 0.45, 0.24, 1}, 0.55, 1.0, 0, 0, {0.66, 0.4, 0.2, 1}, 0.12};
    const HaloMaterial recording{{0.78, 0.1, 0.15, 1}, 0.22, 0.85, 1.0, 0.04, {0.55, 0.06, 0.09, 1}, 0.35};
    switch (tint.kind) {
    case HaloTint::Kind::clear: return copper;
    case HaloTint::Kind::recording: return recording;
    case HaloTint::Kind::ack: {
        const PixelFace::RGBA ackBase{0.95, 0.52, 0.12, 1};
        const PixelFace::RGBA ackEmissive{0.85, 0.38, 0.05, 1};
        const double w = tint.warmth;
        HaloMaterial m = recording;
        m.base = mix(tint.overRecording ? recording.base : ackBase, ackBase, w);
        m.emissive = mix(tint.overRecording ? recording.emissive : ackEmissive, ackEmissive, w);
        // At warmth 0 over a recording the result equals the recording material, 0.35 included, so
        // the glow starts and ends there without a jump; at warmth 1 it reaches 0.7.
        m.emissiveIntensity = tint.overRecording ? 0.35 + 0.35 * w : 0.1 + 0.55 * w;
        return m;
    }
    }
    return copper;
}

}  // namespace HaloTints
