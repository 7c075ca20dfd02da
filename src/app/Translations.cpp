#include "app/Translations.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installTranslations(QCoreApplication& app, const QLocale& locale) {
    auto* own = new QTranslator(&app);
    if (own->load(locale, QStringLiteral("susso"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(own);
        qCDebug(appLog).noquote() << "texts in" << own->language();
    } else {
        delete own;
        return;  // English throughout: Qt's dialogs would otherwise speak another language than ours
    }
    // Qt's own texts: the key names of shortcuts ("Strg+Q"), the standard context menus.
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}
