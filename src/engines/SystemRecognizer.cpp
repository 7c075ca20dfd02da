#include "engines/SystemRecognizer.h"

#include <QtGlobal>
#include <mutex>

namespace {

std::mutex bindingLock;
std::shared_ptr<platform::SpeechRecognizer> bound;

// The recogniser bound now; the engine calls it from worker threads too.
std::shared_ptr<platform::SpeechRecognizer> current() {
    std::lock_guard lock(bindingLock);
    if (!bound) qFatal("No system speech recogniser is bound");
    return bound;
}

class Forwarder : public platform::SpeechRecognizer {
public:
    std::optional<QString> supportedLocale(const QString& tag) override { return current()->supportedLocale(tag); }
    std::optional<QString> packageFor(const QString& tag) override { return current()->packageFor(tag); }
    QCoro::Task<Result<void>> installPackage(QString package, std::function<void(double)> progress) override {
        return current()->installPackage(std::move(package), std::move(progress));
    }
    Result<QString> recognize(const QString& locale, const std::vector<short>& samples) override {
        return current()->recognize(locale, samples);
    }
    Result<std::unique_ptr<platform::LiveRecognition>> startLive(const QString& locale) override {
        return current()->startLive(locale);
    }
};

}  // namespace

namespace SystemRecognizer {

void bind(std::shared_ptr<platform::SpeechRecognizer> recognizer) {
    std::lock_guard lock(bindingLock);
    bound = std::move(recognizer);
}

bool isBound() {
    std::lock_guard lock(bindingLock);
    return bound != nullptr;
}

platform::SpeechRecognizer& forwarder() {
    static Forwarder forwarding;
    return forwarding;
}

}  // namespace SystemRecognizer
