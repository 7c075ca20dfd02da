// `cmake --install` puts the program, its application-menu entry and its icon where a desktop
// finds them, and the entry names both.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Installs the build tree under a temporary prefix with CMake and then reads the result as a
// desktop would: the program, menu entry and icon exist, the entry's keys name the program and the
// icon, and the icon parses as SVG. The later checks open what the install wrote, so they depend
// on it having ended well. Where SUSSO_BINARY is not defined, the body is not compiled and the
// test reports itself skipped.
class InstalledFilesTest : public QObject {
    Q_OBJECT
private slots:
    void theMenuEntryStartsTheInstalledProgramWithItsIcon() {
#ifndef SUSSO_BINARY
        QSKIP("The susso executable was not built.");
#else
        QTemporaryDir prefix;
        QProcess install;
        // Merged, so the readAll() in the check below shows CMake's errors along with its ordinary
        // output.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start("cmake", {"--install", SUSSO_BINARY_DIR, "--prefix", prefix.path()});
        QVERIFY(install.waitForFinished(120'000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());

        const QString entryPath = prefix.filePath("share/applications/com.orvane.susso.desktop");
        const QString iconPath = prefix.filePath("share/icons/hicolor/scalable/apps/com.orvane.susso.svg");
        QVERIFY(QFile::exists(prefix.filePath("bin/susso")));
        QVERIFY(QFile::exists(entryPath));
        QVERIFY(QFile::exists(iconPath));

        QFile entryFile(entryPath);
        QVERIFY(entryFile.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(entryFile.readAll()).split('\n');
        QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
        QMap<QString, QString> entry;
        // The group header is already checked and left out. A line is split at its first `=` only,
        // so a value may hold others; lines without one, or starting with one, are passed over.
        for (const QString& line : lines.mid(1))
            if (const qsizetype eq = line.indexOf('='); eq > 0) entry[line.left(eq)] = line.mid(eq + 1);
        QCOMPARE(entry.value("Type"), QStringLiteral("Application"));
        QCOMPARE(entry.value("Name"), QStringLiteral("Susso"));
        QCOMPARE(entry.value("Exec").split(' ').first(), QStringLiteral("susso"));
        QCOMPARE(entry.value("Icon"), QStringLiteral("com.orvane.susso"));
        QCOMPARE(entry.value("Terminal"), QStringLiteral("false"));

        // The icon is well-formed SVG with a square drawing area.
        QFile icon(iconPath);
        QVERIFY(icon.open(QIODevice::ReadOnly));
        QXmlStreamReader svg(&icon);
        QString root, viewBox;
        // Reading goes on past the root element so that hasError() speaks for the whole document;
        // `root.isEmpty()` keeps nested elements from replacing the root's name and view box.
        while (!svg.atEnd()) {
            if (svg.readNext() == QXmlStreamReader::StartElement && root.isEmpty()) {
                root = svg.name().toString();
                viewBox = svg.attributes().value("viewBox").toString();
            }
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        QCOMPARE(root, QStringLiteral("svg"));
        // A view box lists min-x, min-y, width and height, so parts 2 and 3 are the sides. They
        // are compared as text: `64` and `64.0` would differ.
        const QStringList box = viewBox.split(' ');
        QCOMPARE(box.size(), 4);
        QCOMPARE(box[2], box[3]);
#endif
    }
};

QTEST_APPLESS_MAIN(InstalledFilesTest)
#include "test_installed_files.moc"
