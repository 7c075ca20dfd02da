#pragma once

#include "core/Error.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Writes 16 kHz mono 16-bit PCM into a WAV file. The file is created owner-only before any
// data reaches it; the header's sizes are filled in by finish().
class WavFileWriter {
public:
    WavFileWriter() = default;
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;
    ~WavFileWriter();

    // Creates (or replaces) the file at `path` with mode 0600 and writes a header. When the
    // header cannot be written (a full disk), the file is removed again.
    Result<void> open(const QString& path, int sampleRate);
    bool isOpen() const { return fd_ >= 0; }
    // False when the samples could not all be written (a full disk); the file then still ends
    // after its last whole frame.
    bool append(const std::int16_t* samples, std::size_t count);
    // Drops every sample after the first `frames`.
    void truncate(std::int64_t frames);
    std::int64_t frames() const { return frames_; }
    // Writes the final sizes into the header and closes the file.
    void finish();

    // Turns the first `frames` samples of a finished file written here to silence (all of them
    // when it holds fewer). False when the file could not be opened or written.
    static bool silenceStart(const QString& path, std::int64_t frames);
    // Up to `count` samples from frame `from` of a file written here, finished or still being
    // written (its samples go straight to the file); fewer when it holds fewer. Nothing when the
    // file could not be read.
    static std::optional<std::vector<std::int16_t>> readFrames(const QString& path, std::int64_t from, std::int64_t count);

private:
    int fd_ = -1;
    std::int64_t frames_ = 0;
};

}  // namespace platform
