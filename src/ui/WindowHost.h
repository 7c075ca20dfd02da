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

// One ordinary application window (settings, history, first-run) around a QML view. The view
// is built on first use and kept afterwards; show() brings it to the front each time. The log
// says how long each open took to its first frame, so slow windows show up in the figures.
class WindowHost : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString name;             // for the log: "settings", "history", "first-run"
        QString title;            // the title bar
        QUrl source;              // qrc:/qt/qml/Susso/…/SomeWindow.qml
        QVariantMap properties;   // initial properties of the root item, e.g. the controller
        QSize size;               // the opening size
        bool resizable = false;   // fixed size unless this is set
        QSize minimumSize;        // for a resizable window
    };

    explicit WindowHost(Options options, QObject* parent = nullptr);
    ~WindowHost() override;

    void show();
    void hide();
    bool isCreated() const { return view_ != nullptr; }
    bool isVisible() const;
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

    Options options_;
    std::unique_ptr<QQuickView> view_;
    QElapsedTimer opening_;
    bool waitingForFrame_ = false;
    bool firstOpen_ = true;
};
