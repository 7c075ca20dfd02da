/*
 * Fetches the version feed in a coroutine and turns the outcome into one status sentence. While a
 * request is in flight, `busy_` turns further calls away and `canCheckForUpdates` is false.
 */
#include "app/Updater.h"

#include "core/Network.h"
#include "core/Settings.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QVersionNumber>

QString Updater::currentVersion() { return QStringLiteral(SUSSO_VERSION); }

Updater::Updater() { setCanCheck(!feedURL().isEmpty()); }

QString Updater::feedURL() const { return Settings::stringValue(QStringLiteral("updateFeedURL")).trimmed(); }

void Updater::setCanCheck(bool can) {
    if (can == canCheckForUpdates_) return;
    canCheckForUpdates_ = can;
    emit canCheckForUpdatesChanged();
}

void Updater::setStatus(const QString& status) {
    if (status == status_) return;
    status_ = status;
    emit statusChanged();
}

void Updater::checkForUpdates() { check(); }

QCoro::Task<void> Updater::check() {
    const QUrl url(feedURL());
    if (busy_ || !url.isValid() || url.isEmpty()) co_return;
    busy_ = true;
    setCanCheck(false);
    // The object may be destroyed during the wait, so no member may be touched after it until
    // `self` is tested. The reply belongs to the coroutine and is freed either way.
    QPointer<Updater> self(this);

    QNetworkRequest request(url);
    // A stalled transfer ends as an error, so the wait finishes and `busy_` is cleared.
    request.setTransferTimeout(30'000);
    std::unique_ptr<QNetworkReply> reply(sharedNetwork().get(request));
    co_await reply.get();
    if (!self) co_return;

    QString status;
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject feed = QJsonDocument::fromJson(reply->readAll()).object();
    const auto latest = QVersionNumber::fromString(feed.value(QStringLiteral("version")).toString());
    // A page that is not the expected JSON yields an empty object and so a null version, which
    // counts as failure even with status 200.
    if (reply->error() != QNetworkReply::NoError || httpStatus != 200 || latest.isNull())
        status = tr("Couldn't check for updates. Try again later.");
    else if (latest > QVersionNumber::fromString(currentVersion()))
        status = tr("Susso %1 is available. Update it with your package manager.").arg(latest.toString());
    else
        status = tr("Susso is up to date.");
    busy_ = false;
    setStatus(status);
    // The setting is read again, as it may have been emptied during the wait.
    setCanCheck(!feedURL().isEmpty());
}
