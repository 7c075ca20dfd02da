// The keyboard layouts read from GNOME's settings (any pairs of type and id a settings file
// may hold, in GVariant's text form), and the key that makes a shortcut's letter on them.
// A letter is always pressed somehow, and by position only with a key XKB has.
#include "FuzzSupport.h"
#include "platform/linux/GnomeInputSources.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>

namespace {

// A settings value in GVariant's text form, read as GNOME's settings are read.
QList<GnomeInputSources::Entry> entries(const std::string& text) {
    GVariant* value = g_variant_parse(nullptr, text.c_str(), nullptr, nullptr, nullptr);
    const auto list = GnomeInputSources::entriesOf(value);
    if (value) g_variant_unref(value);
    return list;
}

void quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

// GLib's parser complains of every malformed value on standard error; the complaints are
// expected here and would only slow the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_log_set_handler("GLib", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), quiet, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const char letter = char('a' + in.ConsumeIntegralInRange(0, 25));
    const auto recent = entries(in.ConsumeRandomLengthString(256));
    const auto configured = entries(in.ConsumeRemainingBytesAsString());
    const QList<XkbSource> layouts = GnomeInputSources::inUseFirst(recent, configured);
    for (const XkbSource& layout : layouts) FUZZ_CHECK(!layout.layout.isEmpty() || !layout.variant.isEmpty(), "a layout has a name");
    if (layouts.size() > 4) return 0;  // each new layout compiles a keymap: a handful is what a user has

    const LetterKey key = LetterKeys::find(letter, layouts);
    if (key.by == LetterKey::By::keysym) FUZZ_CHECK(key.code == quint32(letter), "by keysym, the letter's own");
    else FUZZ_CHECK(key.code > 0 && key.code < 256 + 8, "by position, a key XKB has");
    return 0;
}
