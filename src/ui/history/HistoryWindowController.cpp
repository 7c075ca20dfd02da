/*
 * Joins one view model to one WindowHost at construction and leaves opening to show(). QML gets
 * the model as a raw pointer, so the order of the members matters: host_ is declared last and
 * therefore destroyed first.
 */
#include "ui/history/HistoryWindowController.h"

#include "ui/WindowHost.h"
#include "ui/history/HistoryViewModel.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Susso_StylePlugin)
Q_IMPORT_QML_PLUGIN(Susso_HistoryWindowPlugin)

HistoryWindowController::HistoryWindowController(HistoryStore& store, QObject* parent)
    : QObject(parent), model_(std::make_unique<HistoryViewModel>(store)) {
    WindowHost::Options options;
    options.name = QStringLiteral("history");
    options.title = tr("Susso History");
    options.source = QUrl(QStringLiteral("qrc:/qt/qml/Susso/HistoryWindow/HistoryWindow.qml"));
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model_.get())}};
    options.size = QSize(760, 500);
    options.resizable = true;
    options.minimumSize = QSize(720, 460);
    host_ = std::make_unique<WindowHost>(std::move(options));
}

// Defined here, where both types are complete, as unique_ptr needs to delete them.
HistoryWindowController::~HistoryWindowController() = default;

void HistoryWindowController::show() { host_->show(); }
