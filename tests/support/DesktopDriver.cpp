/*
 * Turns the text printed by xwininfo and xdotool into answers about tray icons, menus and windows,
 * and runs the app as a child process whose output is gathered into a log. Helper programs are
 * started through run(), and the finders turn its nullopt into an empty list, so a failed helper
 * looks the same as nothing found. The tray menu is recognised by comparing the app's window ids
 * before and after a click. SussoProcess prepares folders, environment and settings file when
 * constructed; launch() then writes the test's settings, starts the app and polls log_, which
 * drain() fills.
 */
#include "support/DesktopDriver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <csignal>

namespace DesktopDriver {

bool harnessPresent() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
           !qEnvironmentVariableIsEmpty("SUSSO_DESKTOP_ROOT");
}

std::optional<QString> run(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    // A program that cannot start, runs past the timeout, crashes or exits with a non-zero code
    // ends up here alike. After a timeout the child is still running, so it is killed and waited
    // for before p is destroyed.
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

struct TrayIcon {
    // Kept in this form so that it compares equal to the ids in xdotool's search output; xwininfo
    // prints the same id in hexadecimal.
    QString id;  // decimal, as xdotool prints it
    QRect rect;
};

// The windows of class `windowClass` embedded in the tray host, read from the window tree.
QList<TrayIcon> trayIconWindows(const QString& windowClass) {
    QList<TrayIcon> found;
    const auto tree = run("xwininfo", {"-root", "-tree"});
    if (!tree) return found;
    // A line such as:   0x400006 "Susso": ("susso" "Susso")  22x22+0+0  +1257+1
    const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) .*\\(\"%1\" \"[^\"]*\"\\)\\s+(\\d+)x(\\d+)[+-]\\d+[+-]\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)")
                                      .arg(QRegularExpression::escape(windowClass)));
    // Leading whitespace is the only sign of depth in the tree's text, so the size of the indent
    // stands for the nesting level.
    auto indent = [](const QString& text) { return text.size() - QStringView(text).trimmed().size(); };
    qsizetype trayIndent = -1;  // the tray host's depth in the tree while inside it
    for (const QString& text : tree->split('\n')) {
        // A line no deeper than the host's own line is a sibling or an ancestor, so the host's
        // subtree has ended. This runs before the host test below, so that a further host line
        // starts a new subtree.
        if (trayIndent >= 0 && !text.trimmed().isEmpty() && indent(text) <= trayIndent) trayIndent = -1;
        if (text.contains(QStringLiteral("(\"panel\" \"trayer\")"))) {
            trayIndent = indent(text);
            continue;
        }
        const auto m = line.match(text);
        // The sample line above gives id "4194310" (0x400006) and QRect(1257, 1, 22, 22): the size
        // comes from the first geometry, the position from the last pair, which is absolute on the
        // screen. Windows of the same class outside the host are passed over.
        if (trayIndent >= 0 && m.hasMatch())
            found << TrayIcon{QString::number(m.captured(1).toULongLong(nullptr, 16)),
                              QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt())};
    }
    return found;
}

}  // namespace

QList<QRect> trayIcons(const QString& windowClass) {
    QList<QRect> found;
    for (const TrayIcon& icon : trayIconWindows(windowClass)) found << icon.rect;
    return found;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it is tried at least once even with a
    // timeout of 0, and once more after the last wait.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(20);
    }
    return true;
}

void click(const QPoint& at, int button) {
    // The result of run() is dropped: a click that failed shows only in the missing effect, which
    // callers have to wait for.
    run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", QString::number(button)});
}

void keys(const QStringList& keys) {
    // The delay is in milliseconds and spaces out the keystrokes of one call.
    QStringList args{"key", "--delay", "60"};
    args << keys;
    run("xdotool", args);
}

QRect waitForOneTrayIcon(const QString& windowClass) {
    QList<QRect> icons;
    // Polls up to 100 times with 100 ms between, so about ten seconds plus the time the helper
    // takes. It stops at the first non-empty answer; two icons at that moment give the null
    // rectangle, not another wait.
    for (int i = 0; i < 100 && icons.isEmpty(); ++i) {
        icons = trayIcons(windowClass);
        if (icons.isEmpty()) QTest::qWait(100);
    }
    return icons.size() == 1 ? icons.first() : QRect();
}

QStringList visibleWindows(const QString& title) {
    const auto ids = run("xdotool", {"search", "--onlyvisible", "--name", title});
    return ids ? ids->split('\n', Qt::SkipEmptyParts) : QStringList();
}

namespace {

// The ids of the app's visible windows other than the bot and the tray icon, which maps in
// its host a moment after it appears there.
QStringList visibleSussoWindowIds() {
    const auto ids = run("xdotool", {"search", "--onlyvisible", "--class", "susso"});
    if (!ids) return {};
    // The icon ids are read from the tree at each call, so an icon that has just become visible in
    // its host is not mistaken for a new window or menu.
    QStringList skipped = visibleWindows(QStringLiteral("^Susso bot$"));
    for (const TrayIcon& icon : trayIconWindows(QStringLiteral("susso"))) skipped << icon.id;
    QStringList found;
    for (const QString& id : ids->split('\n', Qt::SkipEmptyParts))
        if (!skipped.contains(id)) found << id;
    return found;
}

}  // namespace

int visibleSussoWindows() { return int(visibleSussoWindowIds().size()); }

bool chooseFromTrayMenu(const QRect& icon, int steps) {
    // The baseline has to be taken before the first click: whatever is visible later and not in
    // this list counts as the menu.
    const QStringList before = visibleSussoWindowIds();
    auto menus = [&] {
        QStringList fresh = visibleSussoWindowIds();
        fresh.removeIf([&](const QString& id) { return before.contains(id); });
        return fresh;
    };
    // With steps = 2 the keys are Down, Down, Return; with 0 only Return is sent.
    QStringList presses;
    for (int i = 0; i < steps; ++i) presses << "Down";
    presses << "Return";
    // The menu takes the keyboard a moment after it maps: keys sent before that go nowhere
    // and leave it open. Let it settle, and when it stays open, close it and try again.
    for (int round = 0; round < 3; ++round) {
        // A click that lands while the tray is still settling from the last menu can be lost:
        // click again until the menu is up.
        QStringList menu;
        for (int attempt = 0; attempt < 5 && menu.isEmpty(); ++attempt) {
            click(icon.center(), 3);
            // Each click gets up to 30 polls of 100 ms, so five attempts give the menu about 15
            // seconds to appear. The assignment in the condition keeps the ids found for the
            // checks below.
            for (int i = 0; i < 30 && (menu = menus()).isEmpty(); ++i) QTest::qWait(100);
        }
        if (menu.isEmpty()) {
            qWarning("the tray menu did not open");
            return false;
        }
        // The pause grows with each round: 250, 500, then 750 ms.
        QTest::qWait(250 + 250 * round);
        keys(presses);
        auto menuUp = [&] {
            const QStringList now = visibleSussoWindowIds();
            // Looks for the ids of this menu and not for any new window, since the chosen item may
            // itself open a window, which would otherwise pass for a menu still open.
            return std::any_of(menu.begin(), menu.end(), [&](const QString& id) { return now.contains(id); });
        };
        for (int i = 0; i < 40 && menuUp(); ++i) QTest::qWait(100);
        if (!menuUp()) return true;
        qWarning("the tray menu stayed open after the keys (round %d): closing it to try again", round + 1);
        keys({"Escape"});
        for (int i = 0; i < 30 && menuUp(); ++i) QTest::qWait(100);
        // Another round needs the old menu gone: menus() would report it as freshly opened, as it
        // is not in the baseline.
        if (menuUp()) break;
    }
    qWarning("the tray menu did not close");
    return false;
}

std::optional<QRect> windowGeometry(const QString& windowId) {
    const auto info = run("xwininfo", {"-id", windowId});
    if (!info) return std::nullopt;
    auto field = [&](const char* name) {
        // A label that is not found captures nothing, and toInt() makes that 0.
        const QRegularExpression re(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
        return re.match(*info).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

}  // namespace DesktopDriver

SussoProcess::SussoProcess(const QString& home) : home_(home) {
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("XDG_CONFIG_HOME", home + "/config");
    env_.insert("XDG_DATA_HOME", home + "/data");
    // xcb, unless a test of another desktop asks for its own (SUSSO_APP_QPA=wayland).
    env_.insert("QT_QPA_PLATFORM", qEnvironmentVariable("SUSSO_APP_QPA", QStringLiteral("xcb")));
    env_.insert("QT_LOGGING_RULES", "com.orvane.susso.*.debug=true");
    // The environment starts as a copy of the tests' own, so a value set there would otherwise be
    // passed on to the app.
    env_.remove("SUSSO_SETTINGS_FILE");
    QDir().mkpath(home + "/config");
    QDir().mkpath(home + "/data");
    // The tests' user has been through onboarding, unless a test says otherwise.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    // Written only when the key is absent, so a second SussoProcess on the same home keeps the
    // value it finds there.
    if (!settings.contains("firstRunDone")) settings.setValue("firstRunDone", true);
    process_.setProcessEnvironment(env_);
    // With both channels merged, the readAll() in drain() also picks up what the app writes to
    // standard error.
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

SussoProcess::~SussoProcess() {
    // A test that ends early leaves no app behind: it is killed outright, without the orderly end
    // that terminate() gives it.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString SussoProcess::settingsFile() const { return home_ + "/config/Susso/susso.conf"; }

QJsonArray SussoProcess::historyEntries() const {
    QFile file(home_ + "/data/Susso/history.json");
    // A file that is not valid JSON, or whose top level is not an array, also gives an empty
    // array.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array() : QJsonArray();
}

// Has to come after construction, because the constructor puts the key back when it is missing,
// and before start(), so that the app finds it gone.
void SussoProcess::forgetOnboarding() {
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.remove("firstRunDone");
}

void SussoProcess::start(const QStringList& args) {
#ifdef SUSSO_BINARY
    process_.start(QStringLiteral(SUSSO_BINARY), args);
#else
    Q_UNUSED(args);
#endif
    process_.waitForStarted(10'000);
}

void SussoProcess::writeSettings(const QVariantMap& values) {
    // The QSettings object writes its changes to disk at the latest when it is destroyed on
    // return, so launch() can start the app right afterwards.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.value().isNull())
            settings.remove(it.key());
        else
            settings.setValue(it.key(), it.value());
    }
}

bool SussoProcess::launch(const QVariantMap& settings, int timeoutMs) {
    writeSettings(settings);
    start();
    return waitForLog("launch finished", timeoutMs);
}

void SussoProcess::drain() { log_ += QString::fromUtf8(process_.readAll()); }

bool SussoProcess::waitForLog(const QString& text, int timeoutMs) {
    // Escaped so that characters such as dots or brackets in the text match literally.
    return waitForLog(QRegularExpression(QRegularExpression::escape(text)), timeoutMs);
}

// Searches the whole of log_, which is not cleared between calls, so text that arrived before this
// call matches too.
bool SussoProcess::waitForLog(const QRegularExpression& pattern, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        drain();
        if (log_.contains(pattern)) return true;
        // No more output can come from an app that has ended, so the rest of the timeout is not
        // waited out. The drain after the loop picks up what was written between the last read and
        // the end.
        if (process_.state() == QProcess::NotRunning) break;
        process_.waitForReadyRead(100);
    }
    drain();
    return log_.contains(pattern);
}

int SussoProcess::terminate() {
    // An app that has already ended is not signalled; its earlier exit code is returned.
    if (process_.state() == QProcess::NotRunning) return process_.exitCode();
    ::kill(pid_t(process_.processId()), SIGTERM);
    process_.waitForFinished(10'000);
    drain();
    // An end by a crash or an unhandled signal gives -1 in place of an exit code.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}
