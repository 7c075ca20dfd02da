/*
 * Copies, pastes, presses Enter and types text by running wtype, and looks up the class of the
 * focused window on sway. The calls that send keys hold sending_ while they run the helper, so
 * keys sent from two threads do not mix. The focus queries take no lock: they turn to focus_ first
 * and to swaymsg after it. A failed Enter or text is returned to the caller, while a failed chord
 * is only logged.
 */
#include "platform/linux/WtypeInput.h"

#include "core/Log.h"
#include "platform/linux/HelperProgram.h"
#include "platform/linux/SwayFocus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QCoreApplication>

namespace {

const QString wtype = QStringLiteral("wtype");

// The focused node of sway's tree, depth first.
std::optional<QJsonObject> focusedNode(const QJsonObject& node) {
    // A missing child array reads as empty, which ends the recursion.
    if (node.value(QStringLiteral("focused")).toBool()) return node;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
            if (auto found = focusedNode(child.toObject())) return found;
    return std::nullopt;
}

}  // namespace

void WtypeInput::chord(Chord keys, bool paste) {
    QMutexLocker lock(&sending_);
    QStringList modifiers;
    QString key = paste ? QStringLiteral("v") : QStringLiteral("c");
    if (keys == Chord::insertKey) {
        modifiers << (paste ? QStringLiteral("shift") : QStringLiteral("ctrl"));
        key = QStringLiteral("Insert");
    } else {
        modifiers << QStringLiteral("ctrl");
        if (keys == Chord::controlShift) modifiers << QStringLiteral("shift");
    }
    // Modifiers go down in order and come up in reverse around the key: a controlShift paste
    // becomes -M ctrl -M shift -k v -m shift -m ctrl. Without the -m part no argument would
    // release them.
    QStringList args;
    for (const QString& modifier : std::as_const(modifiers)) args << QStringLiteral("-M") << modifier;
    args << QStringLiteral("-k") << key;
    for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it) args << QStringLiteral("-m") << *it;
    if (!runHelper(wtype, args).ok()) qCWarning(appLog) << "wtype could not send the clipboard keys";
}

void WtypeInput::pressPaste(Chord keys) { chord(keys, true); }
void WtypeInput::pressCopy(Chord keys) { chord(keys, false); }

Result<void> WtypeInput::pressEnter() {
    QMutexLocker lock(&sending_);
    if (!runHelper(wtype, {QStringLiteral("-k"), QStringLiteral("Return")}).ok())
        return failure(QStringLiteral("Susso.WtypeInput"), 2, QStringLiteral("wtype could not press Enter."));
    return {};
}

// True means there is a way to ask, not that an answer will come: focusedWindowClass can still
// return an empty string.
bool WtypeInput::knowsFocusedWindow() {
    return focus_ || (!qEnvironmentVariableIsEmpty("SWAYSOCK") &&
                      !QStandardPaths::findExecutable(QStringLiteral("swaymsg")).isEmpty());
}

Result<void> WtypeInput::typeText(const QString& text) {
    // Empty text counts as success without waiting for the lock or starting wtype.
    if (text.isEmpty()) return {};
    QMutexLocker lock(&sending_);
    // "-" reads the text from standard input, so no character of it is taken for an option.
    const HelperRun run = runHelper(wtype, {QStringLiteral("-")}, text.toUtf8(), 10'000 + 20 * int(text.size()));
    if (!run.ok())
        return failure(QStringLiteral("Susso.WtypeInput"), 1, QCoreApplication::translate("WtypeInput", "wtype could not type the text."));
    return {};
}

QString WtypeInput::focusedWindowClass() {
    // An answer from focus_ is final even when it is an empty string; only nullopt leads on to
    // swaymsg.
    if (focus_)
        if (const std::optional<QString> focused = focus_->focusedClass()) return *focused;
    if (qEnvironmentVariableIsEmpty("SWAYSOCK") || QStandardPaths::findExecutable(QStringLiteral("swaymsg")).isEmpty())
        return {};
    const HelperRun run = runHelper(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree"), QStringLiteral("-r")});
    if (!run.ok()) return {};
    // Output that is not JSON parses to an empty object, in which no node is focused, so the
    // result is an empty string.
    const auto node = focusedNode(QJsonDocument::fromJson(run.output).object());
    return node ? SwayFocus::classOf(*node) : QString();
}
