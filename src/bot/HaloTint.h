#pragma once

#include "bot/face/PixelFace.h"

// The halo's material state.
struct HaloTint {
    enum class Kind { ack, clear, recording };
    Kind kind = Kind::clear;
    double warmth = 0;           // ack only
    bool overRecording = false;  // ack only

    static HaloTint ack(double warmth, bool overRecording) { return {Kind::ack, warmth, overRecording}; }
    static HaloTint clear() { return {}; }
    static HaloTint recording() { return {Kind::recording, 0, false}; }

    bool operator==(const HaloTint& o) const {
        if (kind != o.kind) return false;
        return kind != Kind::ack || (warmth == o.warmth && overRecording == o.overRecording);
    }
};

// The numbers of one physically based halo material.
struct HaloMaterial {
    PixelFace::RGBA base;
    double roughness = 0;
    double metallic = 0;
    double clearcoat = 0;
    double clearcoatRoughness = 0;
    PixelFace::RGBA emissive;
    double emissiveIntensity = 0;
    bool operator==(const HaloMaterial&) const = default;
};

namespace HaloTints {
// The warmth of the copy acknowledgement over its progress u (0 to 1): up fast, a plateau, a fade.
double ackWarmth(double u);
// The warmth at u rounded to twelfths, so a three-second glow asks for few material changes.
double quantisedAckWarmth(double u);
HaloMaterial material(const HaloTint& tint);
// Each of red, green and blue a + (b − a)·t with t clamped to 0…1; alpha 1.
PixelFace::RGBA mix(const PixelFace::RGBA& a, const PixelFace::RGBA& b, double t);
}  // namespace HaloTints
