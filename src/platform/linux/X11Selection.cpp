#include "platform/linux/X11Selection.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QUrl>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <climits>
#include <cstring>
#include <iterator>
#include <poll.h>

namespace {

// What the owner made of one request for its selection in one target.
struct Answer {
    enum Kind { data, refused, late } kind = refused;
    Atom type = None;
    int format = 0;
    QByteArray bytes;

    static Answer of(Kind kind) {
        Answer answer;
        answer.kind = kind;
        return answer;
    }
};

// A display connection of its own with a window that receives the owner's answers.
class Requestor {
public:
    Requestor(const char* selection, int timeoutMs) : timeoutMs_(timeoutMs) {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return;
        const char* names[] = {selection, "SUSSO_SELECTION", "INCR", "UTF8_STRING", "TEXT", "TARGETS"};
        Atom atoms[std::size(names)];
        XInternAtoms(display_, const_cast<char**>(names), int(std::size(names)), False, atoms);
        selection_ = atoms[0];
        property_ = atoms[1];
        incremental_ = atoms[2];
        utf8Atom = atoms[3];
        textAtom = atoms[4];
        targetsAtom = atoms[5];
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        // The pieces of an incremental answer come as new values of the property.
        XSelectInput(display_, window_, PropertyChangeMask);
    }
    ~Requestor() {
        if (display_) XCloseDisplay(display_);
    }
    Requestor(const Requestor&) = delete;
    Requestor& operator=(const Requestor&) = delete;

    // Whether some application owns the selection.
    bool owned() const { return display_ && XGetSelectionOwner(display_, selection_) != None; }
    Display* display() const { return display_; }

    // Asks the owner for the selection in `target` and reads its answer, in increments if it
    // comes so. The owner has the timeout for each of its answers.
    Answer convert(Atom target) {
        XEvent event;
        while (XCheckTypedWindowEvent(display_, window_, PropertyNotify, &event)) {
        }
        XConvertSelection(display_, selection_, target, property_, window_, CurrentTime);
        XFlush(display_);
        if (!await(SelectionNotify, event)) return Answer::of(Answer::late);
        if (event.xselection.property == None) return Answer::of(Answer::refused);
        // The changes of the property so far went with the answer that came whole.
        while (XCheckTypedWindowEvent(display_, window_, PropertyNotify, &event)) {
        }
        Answer answer = take();
        if (answer.kind != Answer::data || answer.type != incremental_) return answer;

        // Taking (deleting) the INCR property asked for the first piece; each piece is a new
        // value of the property, and an empty one ends the data.
        QByteArray whole;
        for (;;) {
            if (!await(PropertyNotify, event)) return Answer::of(Answer::late);
            if (event.xproperty.atom != property_ || event.xproperty.state != PropertyNewValue) continue;
            const Answer piece = take();
            if (piece.kind != Answer::data) continue;  // no longer there: an earlier change
            if (piece.bytes.isEmpty()) return {Answer::data, piece.type, piece.format, whole};
            whole += piece.bytes;
        }
    }

    Atom utf8Atom = None;
    Atom textAtom = None;
    Atom targetsAtom = None;

private:
    // Waits for an event of `type` to the window; false when the owner took too long.
    bool await(int type, XEvent& event) {
        const QDeadlineTimer deadline(timeoutMs_);
        while (!XCheckTypedWindowEvent(display_, window_, type, &event)) {
            const qint64 remaining = deadline.remainingTime();
            if (remaining <= 0) return false;
            pollfd ready{ConnectionNumber(display_), POLLIN, 0};
            if (poll(&ready, 1, int(remaining)) > 0) XPending(display_);  // reads what arrived into the queue
        }
        return true;
    }

    // Reads and deletes the property the owner answered in. Items of 32 bits come as 4 bytes
    // each (Xlib hands them over as longs), as any other X client would read them.
    Answer take() {
        Answer answer = Answer::of(Answer::data);
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        const int read = XGetWindowProperty(display_, window_, property_, 0, LONG_MAX / 4, True, AnyPropertyType,
                                            &answer.type, &answer.format, &count, &left, &data);
        const auto freeing = qScopeGuard([data] {
            if (data) XFree(data);
        });
        if (read != Success || answer.type == None) return Answer::of(Answer::refused);
        if (answer.format == 32) {
            answer.bytes.resize(qsizetype(count) * 4);
            for (unsigned long i = 0; i < count; ++i) {
                const quint32 item = quint32(reinterpret_cast<const unsigned long*>(data)[i]);
                std::memcpy(answer.bytes.data() + i * 4, &item, 4);
            }
        } else {
            answer.bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(count) * (answer.format / 8));
        }
        return answer;
    }

    Display* display_ = nullptr;
    Window window_ = None;
    Atom selection_ = None;
    Atom property_ = None;
    Atom incremental_ = None;
    int timeoutMs_;
};

// Targets that are not data of the owner's: requests about the selection, actions on it (DELETE
// would delete the owner's selected text), and resources of the server named by their ids.
bool isData(const QByteArray& target) {
    static const QList<QByteArray> notData = {
        "TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE", "INSERT_SELECTION", "INSERT_PROPERTY",
        "PIXMAP", "BITMAP", "DRAWABLE", "COLORMAP", "WINDOW", "CLIENT_WINDOW", "LENGTH", "LIST_LENGTH",
        "CHARACTER_POSITION", "LINE_NUMBER", "COLUMN_NUMBER", "SPAN", "HOST_NAME", "IP_ADDRESS", "DECNET_ADDRESS",
        "USER", "PROCESS", "TASK", "OWNER_OS", "NAME", "CLASS", "ATOM", "ATOM_PAIR", "INTEGER",
    };
    return !target.isEmpty() && !notData.contains(target);
}

// What Qt's clipboard makes of the data it read in `target` for the MIME type `format`; null
// where Qt gives no data. Text comes as UTF-8 (STRING and TEXT are Latin-1); HTML and URLs that
// look like UTF-16, as browsers offer them, become UTF-8 too.
QByteArray asQtReadsIt(QByteArray data, const QString& format, const QByteArray& target, const Requestor& x,
                       Atom targetAtom) {
    if (format == u"text/plain") {
        if (data.endsWith('\0')) data.chop(1);
        if (targetAtom == x.utf8Atom) return QString::fromUtf8(data).toUtf8();
        if (targetAtom == XA_STRING || targetAtom == x.textAtom) return QString::fromLatin1(data).toUtf8();
    }
    if ((format == u"text/html" || format == u"text/uri-list") && data.size() > 1) {
        const auto first = quint8(data.at(0));
        const auto second = quint8(data.at(1));
        if ((first == 0xff && second == 0xfe) || (first == 0xfe && second == 0xff) || (first != 0 && second == 0) ||
            (first == 0 && second != 0)) {
            const QString decoded = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2);
            if (format == u"text/html") return decoded.toUtf8();
            // A list of URLs, one a line (the first of Mozilla's "URL title" lines alone).
            QByteArray urls;
            for (const QString& line : decoded.split(u'\n')) {
                const QUrl url(line.trimmed());
                if (!url.isValid()) continue;
                urls += url.toEncoded();
                if (target == "text/x-moz-url") return urls;
                urls += "\r\n";
            }
            return urls.isEmpty() ? QByteArray() : urls;
        }
        if (data.endsWith('\0')) data.chop(1);
    }
    return data;
}

}  // namespace

std::optional<QString> readX11Selection(const char* selection, int timeoutMs) {
    Requestor x(selection, timeoutMs);
    if (!x.owned()) return std::nullopt;
    // UTF-8 first; an owner that offers only Latin-1 text gets asked for that.
    for (const Atom target : {x.utf8Atom, Atom(XA_STRING), x.textAtom}) {
        const Answer answer = x.convert(target);
        if (answer.kind == Answer::late) return std::nullopt;
        if (answer.kind == Answer::refused) continue;
        if (answer.format != 8) return std::nullopt;
        return answer.type == x.utf8Atom ? QString::fromUtf8(answer.bytes) : QString::fromLatin1(answer.bytes);
    }
    return std::nullopt;
}

std::optional<platform::ClipboardContents> readX11SelectionContents(const char* selection, int timeoutMs) {
    Requestor x(selection, timeoutMs);
    if (!x.owned()) return std::nullopt;
    const Answer listing = x.convert(x.targetsAtom);
    if (listing.kind == Answer::late) return std::nullopt;
    platform::ClipboardContents contents;
    if (listing.kind == Answer::refused || listing.format != 32) return contents;

    // The targets and their names, in the owner's order.
    QList<Atom> offered;
    for (qsizetype i = 0; i + 4 <= listing.bytes.size(); i += 4) {
        quint32 atom = 0;
        std::memcpy(&atom, listing.bytes.constData() + i, 4);
        if (atom != None) offered.append(atom);
    }
    QList<char*> names(offered.size(), nullptr);
    if (!offered.isEmpty()) XGetAtomNames(x.display(), offered.data(), int(offered.size()), names.data());
    QList<QByteArray> targets;
    for (char* name : names) {
        targets.append(name ? QByteArray(name) : QByteArray());
        if (name) XFree(name);
    }

    // Qt's names of formats: the text targets are "text/plain", Mozilla's URLs "text/uri-list".
    const auto formatOf = [&](qsizetype i) -> QString {
        if (offered[i] == x.utf8Atom || offered[i] == XA_STRING || offered[i] == x.textAtom) return QStringLiteral("text/plain");
        if (targets[i] == "text/x-moz-url") return QStringLiteral("text/uri-list");
        return QString::fromLatin1(targets[i]);
    };
    // The target Qt reads each format from: UTF-8 before Latin-1 text, a list of URLs before Mozilla's.
    const auto targetFor = [&](const QString& format) -> qsizetype {
        QList<QByteArray> preferred;
        if (format == u"text/plain") preferred = {"UTF8_STRING", "STRING", "TEXT"};
        if (format == u"text/uri-list") preferred = {"text/uri-list", "text/x-moz-url"};
        preferred.append(format.toLatin1());
        for (const QByteArray& name : preferred)
            if (const qsizetype i = targets.indexOf(name); i >= 0) return i;
        return -1;
    };

    QStringList formats;
    for (qsizetype i = 0; i < offered.size(); ++i)
        if (isData(targets[i]) && !formats.contains(formatOf(i))) formats.append(formatOf(i));
    for (const QString& format : formats) {
        const qsizetype i = targetFor(format);
        if (i < 0) continue;
        const Answer answer = x.convert(offered[i]);
        if (answer.kind == Answer::late) break;  // what came so far
        if (answer.kind == Answer::refused) continue;
        const QByteArray bytes = asQtReadsIt(answer.bytes, format, targets[i], x, offered[i]);
        if (!bytes.isNull()) contents.formats.append({format, bytes});
    }
    return contents;
}
