#pragma once

#include "bot/face/PixelFace.h"

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <optional>

// Everything one face image depends on, copied so the render shares nothing with its caller.
struct FaceBakeInput {
    using RGBA = PixelFace::RGBA;
    PixelFace::Face face = PixelFace::Face::mirage;
    double t = 0;  // seconds on the face's animation clock
    double gazeX = 0, gazeY = 0;
    bool blink = false;
    bool talk = false;
    RGBA tint;
    RGBA warm;
    int cols = 44;
    bool operator==(const FaceBakeInput&) const = default;
};

// Renders faces off the main thread, one at a time: the scratch masks, the glow sprites and
// lastHash belong to whichever render holds the lock.
namespace PixelFaceBaker {

struct Output {
    QImage cg;  // null when unchanged
    bool unchanged = false;
};

// The face image, or nothing when no canvas can be made. An image identical to the previous
// one comes back as unchanged, without an image.
std::optional<Output> bake(const FaceBakeInput& input);

// The face image alone, with no comparison against the previous one.
QImage render(const FaceBakeInput& input);

// FNV-1a over 8-byte little-endian words, then over the bytes left over.
uint64_t fnv(const uint8_t* bytes, size_t count);

std::optional<uint64_t> lastHash();
void resetLastHash();

}  // namespace PixelFaceBaker
