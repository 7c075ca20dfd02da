// Shows a hold's caption for the eye: under a stand-in bot's frame, and where the transcript
// panel opens when there is no bot, over whatever the desktop shows there.
//   drive_caption --screenshots DIR     writes one PNG per place, each with the screen around it
#include "ui/caption/HoldCaption.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

namespace {

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The caption with the screen around it (and the stand-in bot's place, when there is one).
bool shoot(HoldCaption& caption, std::optional<QRect> bot, const QString& path) {
    settle(400);
    QRect around = caption.window()->frameGeometry().adjusted(-60, -40, 60, 40);
    if (bot) around = around.united(bot->adjusted(-10, -10, 10, 10));
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0, around.x(), around.y(), around.width(), around.height()).toImage();
    const bool ok = image.save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << " (caption at " << caption.window()->x() << ","
                        << caption.window()->y() << ")\n";
    return ok;
}

int screenshots(const QString& dir) {
    QDir().mkpath(dir);
    HoldCaption caption(nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect bot(screen.right() - 260, screen.bottom() - 420, 160, 160);
    caption.show(QStringLiteral("so the idea for the spring release is to keep the panel"), bot);
    bool ok = shoot(caption, bot, dir + "/caption-under-bot.png");
    caption.show(QStringLiteral("so the idea for the spring release is to keep the panel quiet until you need it and then"), bot);
    ok = shoot(caption, bot, dir + "/caption-long-words.png") && ok;
    caption.show(QString(), bot);
    caption.show(QStringLiteral("please call me tomorrow morning"), std::nullopt);
    ok = shoot(caption, std::nullopt, dir + "/caption-no-bot.png") && ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--screenshots") return screenshots(args[2]);
    QTextStream(stderr) << "usage: drive_caption --screenshots DIR\n";
    return 2;
}
