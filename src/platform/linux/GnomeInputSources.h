#pragma once

#include "platform/linux/LetterKeys.h"

#include <QList>
#include <QString>

#include <utility>

typedef struct _GVariant GVariant;

// The keyboard layouts a GNOME user switches between, from the desktop's settings
// (org.gnome.desktop.input-sources): "mru-sources" lists them most recently used first, so its
// first is the one in use; "sources" lists them in the user's order.
namespace GnomeInputSources {

// (type, id) pairs as GNOME stores them: ("xkb", "de+nodeadkeys"), ("ibus", "anthy").
using Entry = std::pair<QString, QString>;

// The pairs of a settings value of type a(ss); none for a value of another type.
QList<Entry> entriesOf(GVariant* value);

// The layouts, the one in use first. Empty when nothing is known, or when the source in use is
// an input method, whose layout is its own.
QList<XkbSource> inUseFirst(const QList<Entry>& mostRecentFirst, const QList<Entry>& configured);

// The same, read from this user's GNOME settings; empty where GNOME's schema is not installed.
QList<XkbSource> current();

}  // namespace GnomeInputSources
