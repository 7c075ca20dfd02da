// The facts a desktop session reports (its name, Wayland globals, bus names, portal interfaces
// and versions, helper programs), as any session could report them, and the routes chosen from
// them. Whatever the facts, the routes hold together and the user is told why words can't reach
// the cursor wherever they can't.
#include "FuzzSupport.h"
#include "platform/DesktopRoutes.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Names a session may report, so that the fuzzer reaches them without spelling them out.
const QStringList known{QStringLiteral("zwlr_data_control_manager_v1"), QStringLiteral("ext_data_control_manager_v1"),
                        QStringLiteral("zwp_virtual_keyboard_manager_v1"), QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                        QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                        QStringLiteral("org.freedesktop.portal.RemoteDesktop"), QStringLiteral("wtype"),
                        QStringLiteral("wl-copy"), QStringLiteral("wl-paste"), QStringLiteral("sway"),
                        QStringLiteral("GNOME"), QStringLiteral("KDE"), QStringLiteral("ubuntu:GNOME")};

QString name(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return known[in.ConsumeIntegralInRange<qsizetype>(0, known.size() - 1)];
    return QString::fromUtf8(in.ConsumeRandomLengthString(64));
}

QSet<QString> names(FuzzedDataProvider& in) {
    QSet<QString> set;
    for (int n = in.ConsumeIntegralInRange(0, 8); n > 0; --n) set.insert(name(in));
    return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::DesktopFacts;
    using platform::DesktopRoutes;
    FuzzedDataProvider in(data, size);
    DesktopFacts facts;
    facts.session = DesktopFacts::Session(in.ConsumeIntegralInRange(0, 2));
    facts.desktop = name(in);
    facts.xtest = in.ConsumeBool();
    facts.portalRoutes = in.ConsumeBool();
    facts.globalShortcutsVersion = in.ConsumeIntegral<int>();
    facts.mutterRemoteDesktopVersion = in.ConsumeIntegral<int>();
    facts.waylandGlobals = names(in);
    facts.busNames = names(in);
    facts.portalInterfaces = names(in);
    facts.programs = names(in);

    const DesktopRoutes routes = DesktopRoutes::choose(facts);
    FUZZ_CHECK(routes == DesktopRoutes::choose(facts), "the same facts choose the same routes");
    FUZZ_CHECK(routes.paste == DesktopRoutes::Paste::none || routes.clipboard != DesktopRoutes::Clipboard::none,
               "a paste goes through a clipboard");
    FUZZ_CHECK(routes.insertNotice.isEmpty() || routes.notices.contains(routes.insertNotice), "the reason is among the notices");
    const bool inserts = routes.paste != DesktopRoutes::Paste::none || routes.typing != DesktopRoutes::Typing::none;
    FUZZ_CHECK(inserts || !routes.insertNotice.isEmpty(), "where words can't reach the cursor, the user is told why");
    FUZZ_CHECK(inserts == routes.cannotInsert().isEmpty(), "the hold flows' sentence matches the routes");
    FUZZ_CHECK(!routes.summary().isEmpty() && !routes.describe().isEmpty(), "the routes can be told");
    for (const QString& notice : routes.notices) FUZZ_CHECK(!notice.isEmpty(), "a notice says something");
    return 0;
}
