#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The clipboard as another program reads it under mutter: every format, through a remote
// desktop session of its own.
QMap<QString, QByteArray> clipboardAsOthersSeeIt();
