/*
 * Keeps a status for the user's server and sends recordings to it. The status has two sources:
 * check() lists the server's models, and each transcription reports back what its outcome shows.
 * Both read the settings afresh through target(), and both hold a QPointer across their waits,
 * because the engine may be destroyed before the answer comes.
 */
#include "engines/OwnServerEngine.h"

#include "engines/HttpExchange.h"
#include "engines/MultipartForm.h"
#include "engines/OwnServerError.h"
#include "engines/ServerModels.h"
#include "engines/ServerSettings.h"
#include "engines/ServiceReplies.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

using namespace std::chrono_literals;

OwnServerEngine::OwnServerEngine(const ServerSettings& settings, const APIKeys& keys, std::chrono::milliseconds floor,
                                 QObject* parent)
    : QObject(parent), settings_(settings), keys_(keys), floor_(floor) {
    // The first check waits for the event loop, so that building the engines sends nothing.
    if (!settings_.baseText().isEmpty()) QTimer::singleShot(0, this, &OwnServerEngine::check);
}

// At 32 bytes a millisecond, a 60-second take of 1,920,044 bytes gives 60,000 ms, so the default
// floor of 30 seconds grows to 150. A file shorter than its header counts as zero length and gets
// the floor alone.
std::chrono::milliseconds OwnServerEngine::timeoutFor(qint64 wavBytes) const {
    // 16 kHz mono 16-bit: 32,000 bytes a second after the 44-byte header.
    const qint64 takeMs = std::max<qint64>(0, wavBytes - 44) / 32;
    return floor_ + std::chrono::milliseconds(2 * takeMs);
}

// The problem text is compared too, so a new reason under the same status is still announced.
// Leaving the argument out clears the old sentence.
void OwnServerEngine::setStatus(Status status, const QString& problem) {
    if (status == status_ && problem == problem_) return;
    status_ = status;
    problem_ = problem;
    emit statusChanged();
}

// The new number makes any check still waiting stale: its answer, perhaps from a previous address,
// is then ignored.
void OwnServerEngine::check() {
    const quint64 generation = ++generation_;
    runCheck(generation);
}

QCoro::Task<void> OwnServerEngine::runCheck(quint64 generation) {
    const auto target = settings_.target(keys_);
    if (!target) {
        // Having no address is a state of its own, not a fault; other errors from target(), which
        // also need the user's attention, show as a problem.
        if (target.error().code == OwnServerError::noAddressCode)
            setStatus(Status::notSet, target.error().message);
        else
            setStatus(Status::problem, target.error().message);
        co_return;
    }
    setStatus(Status::checking);
    QPointer<OwnServerEngine> self(this);
    auto asking = ServerModels::list(*target);
    const Result<QStringList> models = co_await std::move(asking);
    // The engine must be tested first, since generation_ is a member and can't be read once it is
    // gone.
    if (!self || generation != generation_) co_return;
    if (!models) {
        setStatus(Status::problem, models.error().message);
        co_return;
    }
    // A server that lists no models (whisper.cpp's serves the one it was started with) is
    // taken at its word that it can transcribe; a list without the chosen model is not.
    if (!target->model.isEmpty() && !models->isEmpty() && !models->contains(target->model)) {
        setStatus(Status::problem, OwnServerError::noSuchModel(target->model).message);
        co_return;
    }
    setStatus(Status::ready);
}

// Only a silent server or an unknown model changes the status. A 500 for one file, for example,
// leaves a ready engine ready.
void OwnServerEngine::learnFrom(const Error& error) {
    if (error.domain != QLatin1String(OwnServerError::domain)) return;
    if (error.code == OwnServerError::noAnswerCode || error.code == OwnServerError::noSuchModelCode)
        setStatus(Status::problem, error.message);
}

// The status is not consulted here, so a request can go out before a check has finished or after
// one has failed.
QCoro::Task<Result<QString>> OwnServerEngine::transcribe(QString filePath, QString languageCode) {
    const auto target = settings_.target(keys_);
    if (!target) co_return std::unexpected(target.error());

    QList<QPair<QString, QString>> fields;
    // An empty model name is left out, leaving the choice to the server.
    if (!target->model.isEmpty()) fields.append({QStringLiteral("model"), target->model});
    if (isGivenLanguage(languageCode)) fields.append({QStringLiteral("language"), languageCode});
    fields.append({QStringLiteral("response_format"), QStringLiteral("json")});
    auto form = MultipartForm::build(fields, filePath);
    if (!form) co_return std::unexpected(form.error());

    QNetworkRequest request(target->endpoint(QStringLiteral("/v1/audio/transcriptions")));
    target->sign(request);
    request.setRawHeader("Content-Type", form->contentType());
    QPointer<OwnServerEngine> self(this);
    auto sending = HttpExchange::send(request, "POST", form->body, timeoutFor(QFileInfo(filePath).size()));
    auto answer = co_await std::move(sending);
    if (!answer) {
        const Error error = ServerModels::noAnswerFrom(*target, answer.error());
        // The caller gets its error even when the engine is gone; only the status update is
        // skipped.
        if (self) self->learnFrom(error);
        co_return std::unexpected(error);
    }
    if (answer->status != 200) {
        // OpenAI-style servers refuse an unknown model with 400 or 404 and its name in the body.
        const bool unknownModel = (answer->status == 400 || answer->status == 404) && !target->model.isEmpty() &&
                                  HttpExchange::utf8OrEmpty(answer->body).contains(target->model);
        const Error error = unknownModel ? OwnServerError::noSuchModel(target->model)
                                         : OwnServerError::badResponse(answer->status, answer->body);
        if (self) self->learnFrom(error);
        co_return std::unexpected(error);
    }
    std::optional<QString> text = ServiceReplies::jsonText(answer->body);
    if (!text) co_return std::unexpected(OwnServerError::decodeFailed());
    // A transcript proves the server works, so this also lifts an earlier problem without a new
    // check.
    if (self) self->setStatus(Status::ready);
    co_return *std::move(text);
}
