#include "platform/linux/SwayWindowRules.h"

#include "core/Log.h"
#include "platform/linux/HelperProgram.h"

namespace SwayWindowRules {

namespace {
// The panel's X11 class and title; Susso's other windows are titled otherwise and take the
// keyboard as usual, and the bot is not managed by sway at all.
const QString panel = QStringLiteral("[class=\"(?i)^susso$\" title=\"^Susso$\"]");
}  // namespace

QStringList commands() {
    // One command a rule: sway 1.7 drops a "sticky enable" that follows another command in a rule.
    return {QStringLiteral("no_focus ") + panel, QStringLiteral("for_window ") + panel + QStringLiteral(" floating enable"),
            QStringLiteral("for_window ") + panel + QStringLiteral(" sticky enable")};
}

bool apply() {
    for (const QString& command : commands()) {
        const HelperRun run = runHelper(QStringLiteral("swaymsg"), {QStringLiteral("--"), command});
        if (!run.ok()) {
            qCWarning(appLog).noquote() << "sway did not take the rule" << command << ":"
                                        << (run.finished ? QString::fromUtf8(run.output).trimmed() : QStringLiteral("swaymsg did not run"));
            return false;
        }
    }
    qCInfo(appLog) << "sway: the transcript panel floats on every workspace without taking the keyboard";
    return true;
}

}  // namespace SwayWindowRules
