// glib names a struct member "signals", which Qt defines as a keyword: glib comes first.
#include <gio/gio.h>

#include "platform/linux/GnomeInputSources.h"

namespace GnomeInputSources {

namespace {

const char* const schemaId = "org.gnome.desktop.input-sources";

QList<Entry> read(GSettings* settings, const char* key) {
    GVariant* value = g_settings_get_value(settings, key);
    if (!value) return {};
    const QList<Entry> entries = entriesOf(value);
    g_variant_unref(value);
    return entries;
}

}  // namespace

QList<Entry> entriesOf(GVariant* value) {
    QList<Entry> entries;
    if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE("a(ss)"))) return entries;
    GVariantIter iter;
    g_variant_iter_init(&iter, value);
    const gchar* type = nullptr;
    const gchar* id = nullptr;
    while (g_variant_iter_next(&iter, "(&s&s)", &type, &id)) entries.append({QString::fromUtf8(type), QString::fromUtf8(id)});
    return entries;
}

QList<XkbSource> inUseFirst(const QList<Entry>& mostRecentFirst, const QList<Entry>& configured) {
    // The recent list can lag behind the configured one: sources missing from it follow.
    QList<Entry> ordered;
    for (const Entry& e : mostRecentFirst)
        if (configured.isEmpty() || configured.contains(e)) ordered.append(e);
    for (const Entry& e : configured)
        if (!ordered.contains(e)) ordered.append(e);
    if (ordered.isEmpty() || ordered.first().first != u"xkb") return {};

    QList<XkbSource> layouts;
    for (const Entry& e : std::as_const(ordered)) {
        if (e.first != u"xkb") continue;
        const qsizetype plus = e.second.indexOf(u'+');
        const XkbSource source = plus < 0 ? XkbSource{e.second, {}} : XkbSource{e.second.left(plus), e.second.mid(plus + 1)};
        // XKB reads a missing layout as its default (US): a source without one names none, and
        // when it is the one in use, the layout in use is not known.
        if (source.layout.isEmpty()) {
            if (&e == &ordered.constFirst()) return {};
            continue;
        }
        layouts.append(source);
    }
    return layouts;
}

QList<XkbSource> current() {
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    if (!schemas) return {};
    GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, schemaId, TRUE);
    if (!schema) return {};
    const bool hasRecent = g_settings_schema_has_key(schema, "mru-sources");
    g_settings_schema_unref(schema);
    GSettings* settings = g_settings_new(schemaId);
    const QList<Entry> recent = hasRecent ? read(settings, "mru-sources") : QList<Entry>();
    const QList<XkbSource> layouts = inUseFirst(recent, read(settings, "sources"));
    g_object_unref(settings);
    return layouts;
}

}  // namespace GnomeInputSources
