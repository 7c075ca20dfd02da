/*
 * Runs the stages of one face image under a single lock: canvas, recipe, motion, masks, dots.
 * Baking also hashes the finished pixels and hands out an image only when the hash differs from
 * the stored one; plain rendering leaves that hash alone.
 */
#include "bot/face/PixelFaceBaker.h"

#include <bit>
#include <cstring>
#include <mutex>

namespace PixelFaceBaker {

namespace {

// The scratch masks, the sprite cache and the previous hash serve one render at a time.
std::mutex renderLock;
std::optional<uint64_t> previousHash;

// Expects renderLock to be held. Both public entry points lock first and then come here, since a
// std::mutex must not be locked again by the thread that owns it.
QImage renderUnlocked(const FaceBakeInput& input) {
    QImage canvas = PixelFace::blankCanvas();
    if (canvas.isNull()) return canvas;
    const PixelFace::Recipe recipe = PixelFace::recipe(input.face);
    const PixelFace::Motion motion = PixelFace::motionFor(recipe, QPointF(input.gazeX, input.gazeY), input.t);
    const PixelFace::Masks masks =
        PixelFace::coverage(recipe, motion, input.blink, input.talk, PixelFace::canvasSize, input.cols);
    PixelFace::renderDots(canvas, masks.face, masks.warm, motion, input.cols, input.tint, input.warm);
    return canvas;
}

}  // namespace

uint64_t fnv(const uint8_t* bytes, size_t count) {
    constexpr uint64_t prime = 0x100000001b3ULL;
    uint64_t h = 0xcbf29ce484222325ULL;
    const size_t words = count / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t w;
        std::memcpy(&w, bytes + i * 8, 8);
        if constexpr (std::endian::native == std::endian::big) w = std::byteswap(w);
        h = (h ^ w) * prime;
    }
    // With 20 bytes, two words are mixed above and the last four bytes go in one at a time.
    for (size_t i = words * 8; i < count; ++i) h = (h ^ bytes[i]) * prime;
    return h;
}

QImage render(const FaceBakeInput& input) {
    std::lock_guard lock(renderLock);
    return renderUnlocked(input);
}

std::optional<Output> bake(const FaceBakeInput& input) {
    std::lock_guard lock(renderLock);
    QImage canvas = renderUnlocked(input);
    if (canvas.isNull()) return std::nullopt;
    // Covers the whole canvas: 512 rows of 2048 bytes, at four bytes a pixel.
    const uint64_t h = fnv(canvas.constBits(), size_t(canvas.bytesPerLine()) * canvas.height());
    if (previousHash && *previousHash == h) return Output{QImage(), true};
    previousHash = h;
    return Output{std::move(canvas), false};
}

std::optional<uint64_t> lastHash() {
    std::lock_guard lock(renderLock);
    return previousHash;
}

void resetLastHash() {
    std::lock_guard lock(renderLock);
    previousHash.reset();
}

}  // namespace PixelFaceBaker
