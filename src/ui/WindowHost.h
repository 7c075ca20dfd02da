#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class QQuickView;
class QQuickWindow;

// One window around a QML view: an ordinary application window (settings, history, first-run)
// or the floating transcript panel. The view is built on first use and kept afterwards; show()
// brings it to the front each time. The log says how long each open took to its first frame,
// so slow windows show up in the figures.
class WindowHost : public QObject {
    Q_OBJECT

public:
    enum class Kind {
        ordinary,
        // Frameless, transparent around its content and above ordinary windows. It takes the
        // keyboard only when shown with focus or clicked, and refuses it again once it has
        // lost it: a window manager moving the focus on its own leaves it out.
        floatingPanel,
    };

    struct Options {
        QString name;             // for the log: "settings", "history", "first-run"
        QString title;            // the title bar
        QUrl source;              // qrc:/qt/qml/Susso/…/SomeWindow.qml
        QVariantMap properties;   // initial properties of the root item, e.g. the controller
        QSize size;               // the opening size
        bool resizable = false;   // fixed size unless this is set
        QSize minimumSize;        // for a resizable window
        QSize maximumSize;        // for a resizable window, when it has a limit
        Kind kind = Kind::ordinary;
    };

    explicit WindowHost(Options options, QObject* parent = nullptr);
    ~WindowHost() override;

    // Shows and raises the window; with `takeFocus` it also asks for the keyboard (an ordinary
    // window always does).
    void show(bool takeFocus = true);
    void hide();
    bool isCreated() const { return view_ != nullptr; }
    bool isVisible() const;
    // The window, built now if it was not yet (to place it before it is first shown).
    QQuickWindow* ensureWindow();
    QQuickWindow* window() const;

signals:
    void shown();
    // The user closed the window (or hide() was called).
    void closed();
    void firstFrame(qint64 milliseconds, bool firstOpen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create();
    void makeFloating();

    Options options_;
    std::unique_ptr<QQuickView> view_;
    QElapsedTimer opening_;
    bool waitingForFrame_ = false;
    bool firstOpen_ = true;
};
