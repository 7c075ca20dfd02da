/*
 * Stores one server's address, model and key, and asks the server whether they work. Each change
 * to them stores first, then signals, then calls check(), which starts listModels() under a new
 * generation number; the answer arrives later and fills models_ and problem_. With an engine,
 * status() and ready() report the engine's state; without one they use checking_, problem_ and the
 * target built from the settings. Address, model and key state are read from the settings at each
 * call, not cached here.
 */
#include "ui/settings/ServerFields.h"

#include "core/Settings.h"
#include "engines/OwnServerEngine.h"
#include "engines/OwnServerError.h"
#include "engines/ServerAddress.h"
#include "engines/ServerModels.h"
#include "engines/ServerSettings.h"
#include "services/APIKeys.h"
#include "text/ChatRoute.h"

#include <QPointer>

ServerFields::ServerFields(Role role, const ServerSettings& settings, APIKeys& keys, OwnServerEngine* engine,
                           QObject* parent)
    : QObject(parent), role_(role), settings_(settings), keys_(keys), engine_(engine) {
    if (engine_) connect(engine_, &OwnServerEngine::statusChanged, this, &ServerFields::statusChanged);
}

QString ServerFields::baseURL() const { return settings_.baseText(); }
QString ServerFields::model() const { return settings_.model(); }
bool ServerFields::keySaved() const { return settings_.hasKey(keys_); }

QString ServerFields::consentQuestion() const {
    if (!settings_.waitsForConsent()) return {};
    // Dereferenced without a test: this relies on waitsForConsent() being true only for an address
    // that parses.
    const QString host = ServerAddress::hostLabel(*ServerAddress::parseBase(settings_.baseText()));
    return role_ == Role::transcription
               ? tr("Your recordings will travel unencrypted to %1. Use it anyway?").arg(host)
               : tr("Your selected text will travel unencrypted to %1. Use it anyway?").arg(host);
}

bool ServerFields::ready() const {
    if (engine_) return engine_->isAvailable();
    return !checking_ && problem_.isEmpty() && settings_.target(keys_).has_value();
}

QString ServerFields::status() const {
    if (engine_) {
        switch (engine_->status()) {
        case OwnServerEngine::Status::ready: return tr("Ready");
        case OwnServerEngine::Status::checking: return tr("Checking…");
        case OwnServerEngine::Status::notSet:
        case OwnServerEngine::Status::problem: return engine_->problem();
        }
        return {};
    }
    if (checking_) return tr("Checking…");
    // The target is worked out before problem_ is looked at, because listModels() clears problem_
    // when there is no target; without this a missing target would read as "Ready".
    if (const auto target = settings_.target(keys_); !target) return target.error().message;
    return problem_.isEmpty() ? tr("Ready") : problem_;
}

bool ServerFields::useServer() const { return ChatRoute::usesOwnServer(); }

void ServerFields::setUseServer(bool on) {
    if (on == useServer()) return;
    Settings::setValue(QString::fromLatin1(ChatRoute::providerKey), on ? QStringLiteral("server") : QStringLiteral("openai"));
    emit useServerChanged();
    emit routeChanged();
    // Turning the server off asks nothing, as the rewrite no longer goes there.
    if (on) check();
}

void ServerFields::apply(const QString& baseURL, const QString& model) {
    // Compared trimmed, so stray spaces around an unchanged address or model don't start a new
    // request.
    if (baseURL.trimmed() == settings_.baseText() && model.trimmed() == settings_.model()) return;
    settings_.store(baseURL, model);
    emit storedChanged();
    emit routeChanged();
    check();
}

void ServerFields::allowInClear() {
    settings_.allowInClear();
    emit storedChanged();
    emit routeChanged();
    check();
}

bool ServerFields::saveKey(const QString& draft) {
    // A blank draft is refused because an empty key is what removeKey() passes to clear the saved
    // one.
    if (draft.trimmed().isEmpty()) return false;
    keyFailed_ = !settings_.saveKey(keys_, draft);
    emit keyChanged();
    emit routeChanged();
    // Runs after a failed save as well, so the status reflects whatever key is in place now.
    check();
    return !keyFailed_;
}

void ServerFields::removeKey() {
    keyFailed_ = !settings_.saveKey(keys_, QString());
    emit keyChanged();
    emit routeChanged();
    check();
}

void ServerFields::setChecked(const QString& problem, bool checking) {
    if (problem == problem_ && checking == checking_) return;
    problem_ = problem;
    checking_ = checking;
    emit statusChanged();
}

// Raising the generation makes any answer still on its way out of date, even when the new check
// finds no target and asks nothing.
void ServerFields::check() {
    if (engine_) engine_->check();
    listModels(++generation_);
}

QCoro::Task<void> ServerFields::listModels(quint64 generation) {
    const auto target = settings_.target(keys_);
    if (!target) {
        setChecked({}, false);
        co_return;
    }
    setChecked({}, true);
    // The object may be destroyed while the request is waiting, for instance when its parent goes;
    // the guarded pointer lives in the coroutine and turns null then.
    QPointer<ServerFields> self(this);
    auto asking = ServerModels::list(*target);
    const Result<QStringList> listed = co_await std::move(asking);
    // self has to be tested first, since generation_ is a member. If check 5 is still waiting when
    // check 6 starts, answer 5 finds generation_ at 6 and leaves, so it can't end the "Checking…"
    // that belongs to 6.
    if (!self || generation != generation_) co_return;
    // A failed request counts as an empty list, which clears the choices of an earlier answer.
    const QStringList models = listed.value_or(QStringList());
    if (models != models_) {
        models_ = models;
        emit modelsChanged();
    }
    QString problem;
    // A missing model is reported only against a list with entries: an empty one says nothing
    // about which models the server has, so the server then counts as ready.
    if (!listed)
        problem = listed.error().message;
    else if (!target->model.isEmpty() && !models.isEmpty() && !models.contains(target->model))
        problem = OwnServerError::noSuchModel(target->model).message;
    setChecked(problem, false);
    emit routeChanged();
}
