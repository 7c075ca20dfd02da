// The bot's real scene in a real window: the rig's writes reach the Quick 3D nodes, the face
// goes up as a texture only when it changed and at the size the window shows it, the picture
// shows a lit body with a dotted face, and a hidden bot draws nothing.
#include "bot/BotRig.h"
#include "bot/CompanionWindow.h"
#include "bot/CompanionWindowController.h"
#include "bot/FaceImageSize.h"
#include "bot/FaceTexture.h"
#include "bot/QuickRigScene.h"
#include "core/Settings.h"
#include "support/TempHome.h"
#include "support/core/FakeClock.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QPainter>
#include <QQuickItem>
#include <QTest>

#include <cmath>

namespace {

struct PixelCount {
    int lit = 0, dark = 0, bright = 0, total = 0;
};

// Counts pixels of a region given in fractions of the image, origin top left.
PixelCount count(const QImage& image, QRectF fraction) {
    PixelCount c;
    const QRect r(int(fraction.x() * image.width()), int(fraction.y() * image.height()),
                  int(fraction.width() * image.width()), int(fraction.height() * image.height()));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            ++c.total;
            if (p.alpha() < 200) continue;
            if (p.lightness() > 150 && p.blue() > p.red()) ++c.bright;
            else if (p.lightness() >= 12 && p.lightness() < 110) ++c.lit;
            else if (p.lightness() < 12) ++c.dark;
        }
    return c;
}

// Four times as large, over a grey-blue desk so the see-through parts show.
void saveForViewing(const QImage& shot, const QString& file) {
    QImage desk(shot.size() * 4, QImage::Format_ARGB32_Premultiplied);
    desk.fill(QColor(96, 112, 136));
    QPainter p(&desk);
    p.drawImage(desk.rect(), shot.scaled(desk.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    p.end();
    desk.save(file);
}

// Waits until no frame has been drawn for half a second; false after five seconds of frames.
bool waitForStillness(const CompanionWindowController& bot) {
    QElapsedTimer waited;
    waited.start();
    int frames = bot.framesDrawn();
    QElapsedTimer still;
    still.start();
    while (still.elapsed() < 500) {
        if (waited.elapsed() > 5000) return false;
        QTest::qWait(20);
        if (bot.framesDrawn() != frames) {
            frames = bot.framesDrawn();
            still.restart();
        }
    }
    return true;
}

}  // namespace

class BotSceneTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempHome> home;
    std::shared_ptr<FakeClock> clock;

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("Needs a display: runs inside scripts/with-desktop.");
        home = std::make_unique<TempHome>();
    }
    void init() {
        clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 4), QTime(14, 0)));
        clock->seedRandom(11);
        Clock::install(clock);
        PixelFaceBaker::resetLastHash();
    }
    void cleanup() { Clock::install(nullptr); }

    void theRigsWritesReachTheScene() {
        CompanionWindowController bot(nullptr);
        bot.show();
        FaceTexture* face = nullptr;
        QTRY_VERIFY(bot.scene() && (face = bot.scene()->faceTexture()) && face->uploads() >= 1);

        QQuickItem* root = bot.window()->rootObject();
        for (const char* name : {"Cube", "Cube_001", "Plane_001", "Torus"})
            QVERIFY2(root->findChild<QObject*>(name), name);
        QCOMPARE(root->findChild<QObject*>("Cube_001")->property("visible").toBool(), false);
        QCOMPARE(root->findChild<QObject*>("Plane_001")->property("visible").toBool(), true);

        // Recording turns the halo red.
        QObject* halo = root->property("haloMaterial").value<QObject*>();
        bot.setListening(true);
        QTRY_VERIFY(halo->property("baseColor").value<QColor>().redF() > 0.75);
        QVERIFY(halo->property("baseColor").value<QColor>().greenF() < 0.15);
        bot.setListening(false);
        QTRY_VERIFY(halo->property("baseColor").value<QColor>().greenF() > 0.4);

        // Time stands still: asking again for the same face uploads nothing.
        QTest::qWait(300);
        const int before = face->uploads();
        const QImage shown = face->lastImage();
        bot.rig().refreshFace();
        QTest::qWait(300);
        QCOMPARE(face->uploads(), before);

        // The next mood is a new picture.
        const PixelFace::Face mood = bot.rig().state().face.currentMood;
        clock->advance(bot.rig().state().face.nextMoodSwitch - clock->seconds() + 0.01);
        QTRY_VERIFY(bot.rig().state().face.currentMood != mood);
        QTRY_VERIFY(face->uploads() > before);
        QVERIFY(face->lastImage() != shown);
    }

    // With the clock standing still nothing moves, so the frames drawn are the ones the rig asked
    // for: a new mood (the pose of the once-a-second beat and the new face) is one frame. The
    // window system adds a stray frame now and then; a face drawn twice, or apart from its pose,
    // would be two or three a mood.
    void aNewMoodIsOneFrame() {
        CompanionWindowController bot(nullptr);
        bot.show();
        FaceTexture* face = nullptr;
        QTRY_VERIFY(bot.scene() && (face = bot.scene()->faceTexture()) && face->uploads() >= 1);
        constexpr int moods = 4;
        int frames = 0;
        for (int round = 0; round < moods; ++round) {
            QVERIFY(waitForStillness(bot));
            const int before = bot.framesDrawn(), uploads = face->uploads();
            const QImage shown = face->lastImage();
            clock->advance(bot.rig().state().face.nextMoodSwitch - clock->seconds() + 0.01);
            QTRY_VERIFY(face->uploads() > uploads);
            QVERIFY(waitForStillness(bot));
            QVERIFY(face->lastImage() != shown);
            QCOMPARE(face->uploads(), uploads + 1);
            frames += bot.framesDrawn() - before;
        }
        QVERIFY2(frames <= moods + moods / 2, qPrintable(QString("%1 frames for %2 moods").arg(frames).arg(moods)));
    }

    // The face goes up at the size the window shows it, and a window that grows past a size
    // step gets the same face again, sharper, though nothing else changed.
    void theFaceGoesUpAtTheWindowsSize() {
        CompanionWindowController bot(nullptr);
        bot.show();
        FaceTexture* face = nullptr;
        QTRY_VERIFY(bot.scene() && (face = bot.scene()->faceTexture()) && face->uploads() >= 1);
        const int usual = FaceImageSize::textureSide(int(std::lround(130 * bot.window()->devicePixelRatio())));
        QCOMPARE(face->lastImage().width(), usual);
        QCOMPARE(face->lastImage().height(), face->lastImage().width());

        const int uploads = face->uploads();
        bot.window()->resize(400, 400);
        QTRY_COMPARE(face->lastImage().width(), 512);
        QCOMPARE(face->uploads(), uploads + 1);
        bot.window()->resize(130, 130);
        QTRY_COMPARE(face->lastImage().width(), usual);
    }

    void thePictureShowsALitBodyAndADottedFace() {
        CompanionWindowController bot(nullptr);
        bot.show();
        QTRY_VERIFY(bot.scene() && bot.scene()->faceTexture() && bot.scene()->faceTexture()->uploads() >= 1);
        QTest::qWait(300);
        const QImage shot = bot.window()->grabWindow();
        QVERIFY(!shot.isNull());
        if (qEnvironmentVariableIsSet("SUSSO_SHOTS")) saveForViewing(shot, qEnvironmentVariable("SUSSO_SHOTS") + "/bot_scene.png");

        // The body's side, left of the face: lit, not black, not bright.
        const PixelCount side = count(shot, QRectF(0.19, 0.45, 0.04, 0.15));
        QVERIFY2(side.lit > side.total * 0.8, qPrintable(QString("lit %1 of %2").arg(side.lit).arg(side.total)));
        // The face: bright dots on a dark screen.
        const PixelCount faceArea = count(shot, QRectF(0.3, 0.35, 0.4, 0.3));
        QVERIFY2(faceArea.bright > faceArea.total * 0.03, qPrintable(QString("bright %1 of %2").arg(faceArea.bright).arg(faceArea.total)));
        QVERIFY2(faceArea.dark + faceArea.lit > faceArea.total * 0.3, "the face screen is dark between the dots");
        // The corners are see-through.
        QVERIFY(qAlpha(shot.pixel(2, 2)) < 20);
    }

    void aHiddenBotDrawsNothing() {
        CompanionWindowController bot(nullptr);
        bot.show();
        QTRY_VERIFY(bot.scene() && bot.scene()->faceTexture() && bot.scene()->faceTexture()->uploads() >= 1);
        bot.hide();
        QVERIFY(bot.renderingPaused());
        QVERIFY(!bot.frame());
        QTest::qWait(100);
        const int frames = bot.framesDrawn(), ticks = bot.ticks();
        for (int i = 0; i < 10; ++i) {
            clock->advance(1);
            bot.rig().playCopyAck();  // asks for faces and halo tints
            QTest::qWait(50);
        }
        QCOMPARE(bot.framesDrawn(), frames);
        QCOMPARE(bot.ticks(), ticks);
        bot.show();
        QVERIFY(bot.frame());
        QTRY_VERIFY(bot.ticks() > ticks);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BotSceneTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_bot_scene.moc"
