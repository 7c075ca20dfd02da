#pragma once

class QCoreApplication;
class QLocale;

// Puts Susso's texts, and Qt's own, in the language of `locale` (the desktop's, read from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG). Where Susso has no translation, it stays in English.
// Call once, after the application object is made and before any window is built.
void installTranslations(QCoreApplication& app, const QLocale& locale);
