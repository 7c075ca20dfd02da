/*
 * Pairs a fresh FirstRunController with a WindowHost that loads its QML, and passes the
 * controller's signals outward. The two are made together by build() and retired together by
 * drop(), with show() choosing between reuse and replacement. Closing the window and ending the
 * last step meet in finished(), which hides the window and queues done().
 */
#include "ui/firstrun/FirstRunWindowController.h"

#include "ui/WindowHost.h"

#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Susso_FirstRunPlugin)

FirstRunWindowController::FirstRunWindowController(FirstRunController::Checks checks, FirstRunController::Texts texts,
                                                   EngineSources& sources, QObject* parent)
    : QObject(parent), checks_(std::move(checks)), texts_(std::move(texts)), sources_(sources) {}

FirstRunWindowController::~FirstRunWindowController() {
    // The view goes before the controller its bindings read.
    delete host_.data();
}

void FirstRunWindowController::build(int startStep) {
    // Copies checks_ and texts_ instead of moving them, because a later show() may build again.
    controller_ = new FirstRunController(sources_, checks_, texts_, startStep, this);
    connect(controller_, &FirstRunController::finished, this, &FirstRunWindowController::finished);
    connect(controller_, &FirstRunController::soundSettingsRequested, this, &FirstRunWindowController::soundSettingsRequested);
    connect(controller_, &FirstRunController::typingSettingsRequested, this,
            &FirstRunWindowController::typingSettingsRequested);

    WindowHost::Options options;
    options.name = QStringLiteral("first-run");
    options.title = tr("Welcome to Susso");
    options.source = QUrl(QStringLiteral("qrc:/qt/qml/Susso/FirstRun/FirstRunWindow.qml"));
    options.properties = {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller_.data())}};
    options.size = QSize(520, 470);
    host_ = new WindowHost(options, this);
    // The close button ends onboarding; the window is only ever hidden.
    QPointer<FirstRunController> controller = controller_;
    // Holds this build's controller, so a late close cannot finish one built afterwards.
    connect(host_, &WindowHost::closed, this, [controller] {
        if (controller) controller->finish();
    });
}

void FirstRunWindowController::drop() {
    if (host_) {
        // Cut off before hiding, so nothing the old window reports can end onboarding while it is
        // merely being replaced.
        host_->disconnect(this);
        host_->hide();
        host_->deleteLater();
        host_ = nullptr;
    }
    if (controller_) {
        controller_->disconnect(this);
        controller_->deleteLater();
        controller_ = nullptr;
    }
}

void FirstRunWindowController::show(int startStep) {
    // host_ stays set after a hide, so show(0) then brings back the same window and controller.
    if (startStep != 0 && host_) drop();
    if (!host_) build(startStep);
    host_->show();
}

void FirstRunWindowController::finished() {
    if (host_) host_->hide();
    if (doneCalled_) return;
    // Kept here and not in the controller, so a rebuilt window cannot cause a second done().
    doneCalled_ = true;
    QPointer<FirstRunWindowController> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self) emit self->done();
    }, Qt::QueuedConnection);
}
