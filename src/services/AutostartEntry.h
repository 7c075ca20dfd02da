#pragma once

#include "core/Error.h"
#include "services/Autostart.h"

#include <QString>

// Starting Susso when the user logs in: a desktop entry in the XDG autostart folder
// (~/.config/autostart/com.orvane.susso.desktop) that runs this very binary. Turning it on
// writes the entry whole or not at all; turning it off removes it.
class AutostartEntry : public Autostart {
public:
    static inline const QString fileName = QStringLiteral("com.orvane.susso.desktop");

    // The item for the running program, in the user's autostart folder.
    AutostartEntry();
    // An item in `autostartFolder` that runs `program`.
    AutostartEntry(QString autostartFolder, QString program);

    QString filePath() const;
    // On when our entry is there and not hidden.
    bool isEnabled() const override;
    // Writes or removes the entry; the error says why the desktop refused.
    Result<void> setEnabled(bool enabled) override;

    // The entry's text for `program`.
    static QByteArray desktopEntry(const QString& program);
    // `program` as the Exec key wants it: quoted when it holds a space or a reserved character.
    static QString execArgument(const QString& program);

private:
    QString folder_;
    QString program_;
};
