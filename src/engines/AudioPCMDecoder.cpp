/*
 * Turns a sound file into mono float samples at the rate the caller asks for. libsndfile reads the
 * file block by block, each block is averaged down to one channel as it arrives, and soxr then
 * converts the whole mono signal in one call if the rates differ. A recording that holds less than
 * it declares is refused, both from the library's log before reading and from the frame count
 * after it. Failures are returned as Error values, while a file with no frames gives an empty
 * result.
 */
#include "engines/AudioPCMDecoder.h"

#include <QCoreApplication>

#include "engines/MultipartForm.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <sndfile.h>
#include <soxr.h>

namespace AudioPCMDecoder {

namespace {

// Bounds the source's frames and the output buffer alike: 4294967295 frames, about 74 hours at 16
// kHz.
constexpr std::uint64_t frameLimit = std::numeric_limits<std::uint32_t>::max();

Error tooLongError() {
    return Error{QString::fromLatin1(errorDomain), tooLong,
                 QCoreApplication::translate("AudioPCMDecoder", "The recording is too long to transcribe in one piece.")};
}

// Owns the open file, so that each early return in monoFloat closes it; a failed open leaves the
// handle null and nothing to close.
struct SndFile {
    SNDFILE* handle = nullptr;
    ~SndFile() {
        if (handle) sf_close(handle);
    }
};

// libsndfile reads a cut-off WAV file up to where it ends and only notes the shortfall in its
// log ("data : 88524 (should be 44240)"); a recording that lost its end is refused instead.
bool declaresMoreThanItHolds(SNDFILE* handle) {
    char log[4096] = {};
    sf_command(handle, SFC_GET_LOG_INFO, log, sizeof log);
    static const QRegularExpression shortfall(QStringLiteral("^data\\s*:\\s*(\\d+)\\s*\\(should be (\\d+)\\)"),
                                              QRegularExpression::MultilineOption);
    const auto match = shortfall.match(QString::fromLatin1(log));
    // The first number is what the header declares and the second what is there: 88524 against
    // 44240 is a cut-off file. Without such a line in the log the file passes here, and the count
    // after reading still applies.
    return match.hasMatch() && match.captured(1).toULongLong() > match.captured(2).toULongLong();
}

}  // namespace

Error converterUnavailableError(double fromRate, int fromChannels, double toRate, int toChannels) {
    return Error{QString::fromLatin1(errorDomain), converterUnavailable,
                 QCoreApplication::translate("AudioPCMDecoder", "No audio converter from %1 Hz / %2ch to %3 Hz / %4ch.")
                     .arg(formatRate(fromRate))
                     .arg(fromChannels)
                     .arg(formatRate(toRate))
                     .arg(toChannels)};
}

Error unsupportedTargetFormatError() {
    return Error{QString::fromLatin1(errorDomain), unsupportedTargetFormat,
                 QCoreApplication::translate("AudioPCMDecoder", "Couldn't build the 16 kHz mono target format.")};
}

Error bufferAllocationFailedError() {
    return Error{QString::fromLatin1(errorDomain), bufferAllocationFailed,
                 QCoreApplication::translate("AudioPCMDecoder", "Couldn't allocate an audio buffer for conversion.")};
}

// Seventeen significant digits always read back as the same double, so that is the fallback. For
// 16000 the loop passes over "1.6e+04", equal but with an exponent, and stops at five digits with
// "16000", which then becomes "16000.0".
QString formatRate(double rate) {
    QString text = QString::number(rate, 'g', 17);
    // The shortest form that reads back as the same number.
    for (int precision = 1; precision <= 17; ++precision) {
        const QString candidate = QString::number(rate, 'g', precision);
        if (candidate.toDouble() == rate && !candidate.contains(u'e')) {
            text = candidate;
            break;
        }
    }
    // The letters n and i mark "nan" and "inf", which take no decimal ending; a number with an
    // exponent takes none either.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

// Averages the channels instead of adding them up, so full-scale input stays in range: a stereo
// frame of 0.5 and -0.1 gives 0.2. Samples left over after the last whole frame are dropped.
std::vector<float> downmixToMono(const std::vector<float>& interleaved, int channels) {
    if (channels <= 1) return interleaved;
    const std::size_t frames = interleaved.size() / std::size_t(channels);
    std::vector<float> mono(frames);
    const float scale = 1.0f / float(channels);
    const float* in = interleaved.data();
    for (std::size_t i = 0; i < frames; ++i, in += channels) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) sum += in[c];
        mono[i] = scale * sum;
    }
    return mono;
}

Result<std::vector<float>> monoFloat(const QString& path, double targetSampleRate) {
    SF_INFO info{};
    SndFile file;
    file.handle = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file.handle) {
        // With no handle to ask, libsndfile gives the reason for the last failed open through a
        // null one.
        const QString reason = QFileInfo::exists(path) ? QString::fromUtf8(sf_strerror(nullptr)).trimmed()
                                                        : QCoreApplication::translate("AudioPCMDecoder", "there is no such file");
        return std::unexpected(audioFileUnreadable(path, reason.endsWith(u'.') ? reason.chopped(1) : reason));
    }
    if (declaresMoreThanItHolds(file.handle))
        return std::unexpected(audioFileUnreadable(path, QCoreApplication::translate("AudioPCMDecoder", "the file ends before its audio does")));
    // An empty recording is a valid answer, not an error. Past this line the frame count is
    // positive, so the cast to unsigned below keeps its value.
    if (info.frames <= 0) return std::vector<float>{};
    if (std::uint64_t(info.frames) > frameLimit) return std::unexpected(tooLongError());
    // Must come before the block size is worked out, which divides by the channel count.
    if (info.channels <= 0 || info.samplerate <= 0)
        return std::unexpected(audioFileUnreadable(path, QCoreApplication::translate("AudioPCMDecoder", "its format makes no sense")));
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    if (!(targetSampleRate > 0) || !std::isfinite(targetSampleRate))
        return std::unexpected(unsupportedTargetFormatError());

    // The header's length is a claim, not a size to allocate: a few hundred bytes of FLAC can
    // claim hours. The samples are read in blocks and mixed down as they arrive, so memory
    // follows the audio the file really holds.
    const sf_count_t blockFrames = std::max<sf_count_t>(1, (sf_count_t(1) << 20) / info.channels);
    std::vector<float> mono;
    std::vector<float> block;
    sf_count_t read = 0;
    try {
        // A block holds at most 1048576 samples over all channels, 4 MiB of floats: 524288 frames
        // of stereo.
        block.resize(std::size_t(blockFrames) * std::size_t(info.channels));
        while (read < info.frames) {
            const sf_count_t got = sf_readf_float(file.handle, block.data(), std::min(blockFrames, info.frames - read));
            // A read that brings nothing ends the loop early; the check after it tells this from a
            // complete read.
            if (got <= 0) break;
            if (info.channels == 1) {
                mono.insert(mono.end(), block.begin(), block.begin() + got);
            } else {
                const std::vector<float> part(block.begin(), block.begin() + got * info.channels);
                const std::vector<float> mixed = downmixToMono(part, info.channels);
                mono.insert(mono.end(), mixed.begin(), mixed.end());
            }
            read += got;
        }
    } catch (const std::bad_alloc&) {
        return std::unexpected(bufferAllocationFailedError());
    }
    // A partial read fails the whole call, so a caller never gets the beginning of a recording as
    // if it were all of it.
    if (sf_error(file.handle) != SF_ERR_NO_ERROR || read != info.frames) {
        const QString reason = read != info.frames ? QCoreApplication::translate("AudioPCMDecoder", "the file ends before its audio does")
                                                   : QString::fromUtf8(sf_strerror(file.handle));
        return std::unexpected(audioFileUnreadable(path, reason));
    }
    block = {};

    const double sourceRate = double(info.samplerate);
    if (sourceRate == targetSampleRate) return mono;

    const double exact = targetSampleRate / sourceRate * double(mono.size());
    // Compared as a double, before the conversion to an integer size, so that a huge ratio cannot
    // overflow it.
    if (exact + 1024.0 > double(frameLimit)) return std::unexpected(tooLongError());
    // The spare 1024 samples leave room for rounding: 441000 samples from 44100 Hz to 16000 Hz
    // make 160000, in a buffer of 161024.
    const std::size_t capacity = std::size_t(exact) + 1024;
    std::vector<float> output;
    try {
        output.resize(capacity);
    } catch (const std::bad_alloc&) {
        return std::unexpected(bufferAllocationFailedError());
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    std::size_t produced = 0;
    const soxr_error_t error = soxr_oneshot(sourceRate, targetSampleRate, 1, mono.data(), mono.size(), nullptr,
                                            output.data(), capacity, &produced, &io, &quality, nullptr);
    // The channels were mixed down earlier, hence one channel on both sides of the message.
    if (error) return std::unexpected(converterUnavailableError(sourceRate, 1, targetSampleRate, 1));
    // Cuts off the unused end of the buffer, whose zeros would otherwise be heard as added
    // silence.
    output.resize(produced);
    return output;
}

}  // namespace AudioPCMDecoder
