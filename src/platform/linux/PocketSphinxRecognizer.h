#pragma once

#include "platform/SpeechRecognizer.h"

#include <QHash>
#include <memory>
#include <mutex>
#include <utility>

// The system recogniser on Linux: PocketSphinx with the acoustic models that the distribution's
// packages install (pocketsphinx-en-us puts English under /usr/share/pocketsphinx/model/en-us).
class PocketSphinxRecognizer : public platform::SpeechRecognizer {
public:
    explicit PocketSphinxRecognizer(QString modelRoot = QStringLiteral("/usr/share/pocketsphinx/model"));
    ~PocketSphinxRecognizer() override;

    std::optional<QString> supportedLocale(const QString& tag) override;
    std::optional<QString> packageFor(const QString& tag) override;
    QCoro::Task<Result<void>> installPackage(QString package, std::function<void(double)> progress) override;
    Result<QString> recognize(const QString& locale, const std::vector<short>& samples) override;
    Result<std::unique_ptr<platform::LiveRecognition>> startLive(const QString& locale) override;

private:
    struct Model {
        QString folder, hmm, lm, dict;
    };
    std::optional<Model> modelFor(const QString& locale) const;
    // A new decoder (a ps_decoder_t) for the locale's model.
    Result<void*> makeDecoder(const QString& locale) const;

    // The decoder of the last live recognition to end, kept for the next: no model to load, and
    // its running normalisation already fitted to this microphone. Shared with the recognitions,
    // which hand their decoder back when they end.
    struct SpareLive;
    std::shared_ptr<SpareLive> spareLive_;

    QString modelRoot_;
    std::mutex decoderLock_;
    QString decoderLocale_;
    void* decoder_ = nullptr;  // ps_decoder_t, kept for the last locale used
};
