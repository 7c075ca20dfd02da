// The German texts: the program carries them and puts them in place for a German desktop
// (menus, settings, shortcut names, plurals), leaves other languages in English, and the
// translation file holds a finished German text, with the same placeholders, for every text
// in the sources.
#include "app/HotkeyRegistry.h"
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// The path is compiled in and points into the source tree, so the file checks read the translation
// source and not what the program carries.
const QString tsPath = QStringLiteral(SUSSO_SOURCE_DIR "/translations/susso_de.ts");

// One text of the translation file. readTs fills it piece by piece as the elements arrive: context
// first, then source, then translation.
struct Message {
    QString context;
    QString source;
    QStringList translations;  // one, or one per plural form
    bool unfinished = false;
};

// Reads the file as a stream and returns its messages in file order. A file that cannot be opened
// gives an empty list, which theGermanFileIsFinished catches with its minimum size.
QList<Message> readTs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") {
            // The name stands once at the head of a context, so it is kept and applied to every
            // message until the next name.
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // The entry is added as soon as the message opens, and the branches below complete the
            // last one. Their isEmpty checks keep last() from being called on an empty list.
            messages.append({context, {}, {}, false});
        } else if (xml.name() == u"source" && !messages.isEmpty()) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == u"translation" && !messages.isEmpty()) {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            messages.last().unfinished = !type.isEmpty();  // "unfinished", "vanished" or "obsolete"
            QStringList forms;
            QString text;
            // A plural translation has child elements, on which a plain readElementText would stop
            // with an error, so this loop walks to the closing tag itself. The text of each
            // numerusform goes to forms; only text directly inside the translation collects in
            // text.
            while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != u"translation") {
                if (xml.isCharacters()) text += xml.text();
                if (xml.isStartElement() && xml.name() == u"numerusform") forms << xml.readElementText();
            }
            // With plural forms, text holds just the white space between them and is dropped. An
            // empty translation without forms still gives a list of one empty string, so the check
            // for empty texts sees it.
            messages.last().translations = forms.isEmpty() ? QStringList{text} : forms;
        }
    }
    return messages;
}

// Gives each placeholder once, in sorted order: "%2 of %1, %1" becomes %1 and %2. The pattern
// takes a single digit, so "%12" would count as %1.
QStringList placeholders(const QString& text) {
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("%(\\d|n)")).globalMatch(text);
    while (it.hasNext()) found << it.next().captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

// Finds the translators as children of the application, so it relies on installTranslations giving
// them that parent. findChildren returns a separate list, which makes deleting inside the loop
// possible.
void removeTranslations() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every data row, not just after every test. Without it the German
    // texts of one row would still be in place when the French row expects English.
    void cleanup() { removeTranslations(); }

    void theDesktopsLanguageChoosesTheTexts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("quit");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("oneCharacter");
        QTest::addColumn<QString>("characters");
        QTest::newRow("German") << "de_DE" << "Susso beenden" << "Transkription" << "Strg+Umschalt+Leertaste"
                                << "1 Zeichen" << "12 Zeichen";
        QTest::newRow("German of Austria") << "de_AT" << "Susso beenden" << "Transkription"
                                           << "Strg+Umschalt+Leertaste" << "1 Zeichen" << "12 Zeichen";
        // Without a translator the source text itself is used and only %n is replaced, hence "1
        // characters": English has no singular form here.
        QTest::newRow("French: no translation, English") << "fr_FR" << "Quit Susso" << "Transcription"
                                                         << "Ctrl+Shift+Space" << "1 characters" << "12 characters";
        QTest::newRow("C: English") << "C" << "Quit Susso" << "Transcription" << "Ctrl+Shift+Space"
                                    << "1 characters" << "12 characters";
    }
    void theDesktopsLanguageChoosesTheTexts() {
        QFETCH(QString, locale);
        installTranslations(*QCoreApplication::instance(), QLocale(locale));
        QFETCH(QString, quit);
        // The first argument is the context under which the text is filed. The same text asked for
        // under another context would not be found.
        QCOMPARE(QCoreApplication::translate("TrayIcon", "Quit Susso"), quit);
        QFETCH(QString, section);
        QCOMPARE(QCoreApplication::translate("SettingsWindow", "Transcription"), section);
        QFETCH(QString, keys);
        // Key names have to follow the chosen language as well, so the same combination is
        // expected in German or English according to the row.
        QCOMPARE(HotkeyRegistry::nativeText(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Space)),
                 keys);
        QFETCH(QString, oneCharacter);
        QFETCH(QString, characters);
        // The number both selects the plural form and replaces %n. German has two forms, and 1 and
        // 12 ask for one each.
        QCOMPARE(QCoreApplication::translate("HistoryTexts", "%n characters", nullptr, 1), oneCharacter);
        QCOMPARE(QCoreApplication::translate("HistoryTexts", "%n characters", nullptr, 12), characters);
    }

    // Every German text is finished and keeps its source's placeholders: a lost %1 would drop
    // a file name or a shortcut from the sentence.
    void theGermanFileIsFinished() {
        const QList<Message> messages = readTs(tsPath);
        // Without a minimum, an unreadable file would give no messages and the loop below would
        // pass without checking anything.
        QVERIFY2(messages.size() > 300, qPrintable(tsPath));
        for (const Message& message : messages) {
            const QString where = message.context + QStringLiteral(": ") + message.source;
            QVERIFY2(!message.unfinished, qPrintable(where));
            for (const QString& translation : message.translations) {
                QVERIFY2(!translation.trimmed().isEmpty(), qPrintable(where));
                // The list is built anew for each form, since the singular may only drop %n for
                // itself. A singular "Eine Datei in %1" for "%n files in %1" passes, but it would
                // fail without the %1.
                QStringList expected = placeholders(message.source);
                // A plural's singular form may say "one" in words instead of %n.
                if (message.translations.size() > 1 && translation == message.translations.first())
                    expected.removeAll(QStringLiteral("%n"));
                // Only presence counts, not position, because a German sentence may need %2 before
                // %1.
                for (const QString& placeholder : expected)
                    QVERIFY2(translation.contains(placeholder), qPrintable(where + QStringLiteral(" → ") + translation));
            }
        }
    }

    // lupdate run over today's sources finds no text the file lacks: a new tr() without its
    // German fails here until the file is brought up to date (`cmake --build build --target
    // update_translations`) and translated.
    void everyTextInTheSourcesIsInTheFile() {
        const QString lupdate = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
        if (!QFile::exists(lupdate)) QSKIP("lupdate is not installed (scripts/setup installs it).");
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("susso_de.ts"));
        // lupdate rewrites the file it is given, so it works on a copy in a temporary directory
        // and the source tree stays as it was.
        QVERIFY(QFile::copy(tsPath, copy));
        // QFile::copy carries the permissions over, so a read-only source tree would give a copy
        // that lupdate cannot write.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess run;
        // Without -no-obsolete, entries whose text has left the sources would stay in the copy
        // with a type attribute, and readTs would report them as unfinished.
        run.start(lupdate, {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                            QStringLiteral("-extensions"), QStringLiteral("cpp,h,qml"),
                            QStringLiteral(SUSSO_SOURCE_DIR "/src"), QStringLiteral("-ts"), copy});
        // The limit is two minutes. The wait also returns false when lupdate could not be started.
        QVERIFY(run.waitForFinished(120'000));
        QCOMPARE(run.exitCode(), 0);
        // lupdate adds a new text with the type "unfinished", which readTs picks up. Collecting
        // them first lets one failure name every missing text.
        QStringList untranslated;
        for (const Message& message : readTs(copy))
            if (message.unfinished) untranslated << message.context + QStringLiteral(": ") + message.source;
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
    }
};

// Translators need an application object, but no window is opened, so the core application is
// enough.
QTEST_GUILESS_MAIN(TranslationsTest)
#include "test_translations.moc"
