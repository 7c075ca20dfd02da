#include "platform/linux/PocketSphinxRecognizer.h"

#include <QCoreApplication>

#include "platform/linux/PackageKitInstaller.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <pocketsphinx.h>
#include <sphinxbase/err.h>

namespace {

Error recognizerError(int code, const QString& message) {
    return Error{QStringLiteral("Susso.AppleSpeech"), code, message};
}

// "en-us" → "en-US".
QString tagOfFolder(const QString& folder) {
    const QStringList parts = folder.split(u'-');
    if (parts.size() < 2) return parts.value(0).toLower();
    return parts[0].toLower() + u'-' + parts[1].toUpper();
}

}  // namespace

struct PocketSphinxRecognizer::SpareLive {
    std::mutex lock;
    QString locale;
    ps_decoder_t* decoder = nullptr;
    ~SpareLive() {
        if (decoder) ps_free(decoder);
    }
    // Takes the kept decoder when it is for `wanted`.
    ps_decoder_t* take(const QString& wanted) {
        std::lock_guard guard(lock);
        if (!decoder || locale != wanted) return nullptr;
        return std::exchange(decoder, nullptr);
    }
    // Keeps a decoder whose recognition ended, in place of any kept before.
    void keep(ps_decoder_t* ended, const QString& of) {
        std::lock_guard guard(lock);
        if (decoder) ps_free(decoder);
        decoder = ended;
        locale = of;
    }
};

PocketSphinxRecognizer::PocketSphinxRecognizer(QString modelRoot)
    : spareLive_(std::make_shared<SpareLive>()), modelRoot_(std::move(modelRoot)) {}

PocketSphinxRecognizer::~PocketSphinxRecognizer() {
    if (decoder_) ps_free(static_cast<ps_decoder_t*>(decoder_));
}

std::optional<PocketSphinxRecognizer::Model> PocketSphinxRecognizer::modelFor(const QString& locale) const {
    const QString name = locale.toLower();
    const QString folder = modelRoot_ + u'/' + name;
    Model model{folder, folder + u'/' + name, folder + u'/' + name + QStringLiteral(".lm.bin"), {}};
    const QStringList dicts = QDir(folder).entryList({QStringLiteral("*.dict")}, QDir::Files, QDir::Name);
    if (dicts.isEmpty() || !QFileInfo(model.hmm + QStringLiteral("/mdef")).isFile() || !QFileInfo(model.lm).isFile())
        return std::nullopt;
    model.dict = folder + u'/' + dicts.first();
    return model;
}

std::optional<QString> PocketSphinxRecognizer::supportedLocale(const QString& tag) {
    const QString wanted = QString(tag).replace(u'_', u'-').toLower();
    const QString language = wanted.section(u'-', 0, 0);
    if (language.isEmpty()) return std::nullopt;
    const QStringList folders = QDir(modelRoot_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The exact language and region first, then any model of the same language.
    for (const QString& folder : folders)
        if (folder.toLower() == wanted && modelFor(folder)) return tagOfFolder(folder);
    for (const QString& folder : folders)
        if (folder.toLower().section(u'-', 0, 0) == language && modelFor(folder)) return tagOfFolder(folder);
    return std::nullopt;
}

std::optional<QString> PocketSphinxRecognizer::packageFor(const QString& tag) {
    // The distribution packages one acoustic model: American English.
    if (QString(tag).replace(u'_', u'-').toLower().section(u'-', 0, 0) == u"en") return QStringLiteral("pocketsphinx-en-us");
    return std::nullopt;
}

QCoro::Task<Result<void>> PocketSphinxRecognizer::installPackage(QString package, std::function<void(double)> progress) {
    auto installing = PackageKitInstaller::install(package, std::move(progress));
    co_return co_await std::move(installing);
}

Result<QString> PocketSphinxRecognizer::recognize(const QString& locale, const std::vector<short>& samples) {
    std::lock_guard lock(decoderLock_);
    if (!decoder_ || decoderLocale_ != locale) {
        if (decoder_) ps_free(static_cast<ps_decoder_t*>(decoder_));
        decoder_ = nullptr;
        auto made = makeDecoder(locale);
        if (!made) return std::unexpected(made.error());
        decoder_ = *made;
        decoderLocale_ = locale;
    }
    auto* decoder = static_cast<ps_decoder_t*>(decoder_);
    if (ps_start_utt(decoder) < 0 ||
        ps_process_raw(decoder, samples.data(), samples.size(), FALSE, TRUE) < 0 || ps_end_utt(decoder) < 0)
        return std::unexpected(recognizerError(-305, QCoreApplication::translate("PocketSphinxRecognizer", "System speech couldn't process this recording.")));
    int32 score = 0;
    const char* hypothesis = ps_get_hyp(decoder, &score);
    return hypothesis ? QString::fromUtf8(hypothesis).trimmed() : QString();
}

Result<void*> PocketSphinxRecognizer::makeDecoder(const QString& locale) const {
    const auto model = modelFor(locale);
    if (!model)
        return std::unexpected(recognizerError(-302, QCoreApplication::translate("PocketSphinxRecognizer", "System speech doesn't support the selected language on this computer.")));
    const QByteArray hmm = QFile::encodeName(model->hmm), lm = QFile::encodeName(model->lm),
                     dict = QFile::encodeName(model->dict);
    // PocketSphinx logs to one file for the whole process; a decoder given a log file of its own
    // swaps that file under every other decoder's feet (a file decode and a live one run on
    // threads of their own). Its log is switched off once, for all of them, instead.
    static std::once_flag quiet;
    std::call_once(quiet, [] { err_set_logfp(nullptr); });
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                                   dict.constData(), nullptr);
    ps_decoder_t* decoder = nullptr;
    if (config) {
        decoder = ps_init(config);
        cmd_ln_free_r(config);
    }
    if (!decoder)
        return std::unexpected(recognizerError(-304, QCoreApplication::translate("PocketSphinxRecognizer", "System speech couldn't load its model for “%1”.").arg(locale)));
    return static_cast<void*>(decoder);
}

namespace {

// PocketSphinx in continuous mode: one utterance runs from the first speech its voice-activity
// detection hears to the silence after it; then the next one starts.
class PocketSphinxLive : public platform::LiveRecognition {
public:
    // When it ends, the decoder goes back to `spare` for the next recognition.
    PocketSphinxLive(ps_decoder_t* decoder, bool warm, std::function<void(ps_decoder_t*)> handBack)
        : decoder_(decoder), handBack_(std::move(handBack)), warm_(warm) {
        ps_start_utt(decoder_);
    }
    ~PocketSphinxLive() override {
        if (!ended_) ps_end_utt(decoder_);
        handBack_(decoder_);
    }

    bool isWarm() const override { return warm_; }

    Heard feed(const std::int16_t* samples, std::size_t count) override {
        Heard heard;
        if (count == 0 || ended_) return heard;
        // In steps of 20 ms, so that an utterance that ends and one that starts within the
        // same batch stay two utterances; the partial hypothesis is read once, at the end.
        constexpr std::size_t step = 320;
        for (std::size_t at = 0; at < count; at += step) {
            ps_process_raw(decoder_, samples + at, std::min(step, count - at), FALSE, FALSE);
            const bool inSpeech = ps_get_in_speech(decoder_);
            if (inSpeech) inUtterance_ = true;
            if (inUtterance_ && !inSpeech) {
                endUtterance(heard);
                ps_start_utt(decoder_);
            }
        }
        if (inUtterance_) heard.partial = hypothesis();
        return heard;
    }

    Heard finish() override {
        Heard heard;
        endUtterance(heard);
        ended_ = true;
        return heard;
    }

private:
    QString hypothesis() {
        int32 score = 0;
        const char* text = ps_get_hyp(decoder_, &score);
        return text ? QString::fromUtf8(text).trimmed() : QString();
    }
    void endUtterance(Heard& heard) {
        if (ended_) return;
        ps_end_utt(decoder_);
        inUtterance_ = false;
        const QString text = hypothesis();
        if (text.isEmpty()) return;
        heard.finals.append(anyFinal_ ? u' ' + text : text);
        anyFinal_ = true;
    }

    ps_decoder_t* decoder_;
    std::function<void(ps_decoder_t*)> handBack_;
    // A decoder kept from an earlier recognition: its running normalisation has met this microphone.
    const bool warm_;
    bool inUtterance_ = false;
    bool anyFinal_ = false;
    bool ended_ = false;
};

}  // namespace

Result<std::unique_ptr<platform::LiveRecognition>> PocketSphinxRecognizer::startLive(const QString& locale) {
    std::weak_ptr<SpareLive> spare = spareLive_;
    auto handBack = [spare, locale](ps_decoder_t* ended) {
        if (auto keeper = spare.lock()) keeper->keep(ended, locale);
        else ps_free(ended);
    };
    if (ps_decoder_t* kept = spareLive_->take(locale)) return std::make_unique<PocketSphinxLive>(kept, true, handBack);
    auto decoder = makeDecoder(locale);
    if (!decoder) return std::unexpected(decoder.error());
    return std::make_unique<PocketSphinxLive>(static_cast<ps_decoder_t*>(*decoder), false, handBack);
}
