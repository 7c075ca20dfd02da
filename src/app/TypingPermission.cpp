/*
 * Caches whether typing is possible and signals only when the answer changes. Each later look goes
 * through `refresh` and `store`, whether it comes from the app becoming active or from a caller.
 */
#include "app/TypingPermission.h"

#include "services/SussoStorage.h"
#include "core/AtomicFile.h"
#include "platform/DesktopLinks.h"
#include "platform/InputTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>

TypingPermission::TypingPermission(platform::InputTrust& trust, platform::DesktopLinks& links)
    : trust_(trust), links_(links) {
    isTrusted_ = trust_.isTrusted();
    // Without a GUI application there is no activation to follow, and the answer changes only
    // through explicit calls.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QPointer<TypingPermission> self(this);
        connect(app, &QGuiApplication::applicationStateChanged, this, [self](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) return;
            // Runs on the next turn of the event loop, outside the state change's own handler.
            QTimer::singleShot(0, self, [self] {
                if (self) self->refresh();
            });
        });
    }
}

void TypingPermission::store(bool trusted) {
    if (trusted == isTrusted_) return;
    // Stored before the signal, so a handler that calls `isTrusted` reads the new value.
    isTrusted_ = trusted;
    emit isTrustedChanged();
}

QString TypingPermission::untrustedReason() const { return trust_.untrustedReason(); }

void TypingPermission::refresh() { store(trust_.isTrusted()); }

bool TypingPermission::askAgain() {
    refresh();
    return isTrusted_;
}

QString TypingPermission::helpPagePath() {
    return SussoStorage::appDirectory() + QStringLiteral("/help/typing-permissions.html");
}

void TypingPermission::showHowToAllow() {
    const QString path = helpPagePath();
    QFile page(QStringLiteral(":/help/typing-permissions.html"));
    if (!page.open(QIODevice::ReadOnly)) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written again at each call, so the copy on disk matches the running program's page.
    if (!writeFileAtomically(path, page.readAll(), 0644)) return;
    links_.open(QUrl::fromLocalFile(path));
}
