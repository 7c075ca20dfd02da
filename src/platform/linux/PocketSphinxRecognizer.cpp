#include "platform/linux/PocketSphinxRecognizer.h"

#include "platform/linux/PackageKitInstaller.h"

#include <QDir>
#include <QFileInfo>
#include <pocketsphinx.h>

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

PocketSphinxRecognizer::PocketSphinxRecognizer(QString modelRoot) : modelRoot_(std::move(modelRoot)) {}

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
        const auto model = modelFor(locale);
        if (!model)
            return std::unexpected(recognizerError(-302, QStringLiteral("System speech doesn't support the selected language on this computer.")));
        const QByteArray hmm = QFile::encodeName(model->hmm), lm = QFile::encodeName(model->lm),
                         dict = QFile::encodeName(model->dict);
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(),
                                       "-dict", dict.constData(), "-logfn", "/dev/null", nullptr);
        if (config) {
            decoder_ = ps_init(config);
            cmd_ln_free_r(config);
        }
        if (!decoder_)
            return std::unexpected(recognizerError(-304, QStringLiteral("System speech couldn't load its model for “%1”.").arg(locale)));
        decoderLocale_ = locale;
    }
    auto* decoder = static_cast<ps_decoder_t*>(decoder_);
    if (ps_start_utt(decoder) < 0 ||
        ps_process_raw(decoder, samples.data(), samples.size(), FALSE, TRUE) < 0 || ps_end_utt(decoder) < 0)
        return std::unexpected(recognizerError(-305, QStringLiteral("System speech couldn't process this recording.")));
    int32 score = 0;
    const char* hypothesis = ps_get_hyp(decoder, &score);
    return hypothesis ? QString::fromUtf8(hypothesis).trimmed() : QString();
}
