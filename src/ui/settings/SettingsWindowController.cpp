/*
 * Builds the objects behind the settings window, wires them together and hands them to the QML
 * window as named properties. The engine picker and the settings controller follow each other's
 * choice through a pair of signals, and a moved rewrite route makes the controller announce its
 * tidy and rewrite values again. show() refreshes the state first and then brings up the window.
 */
#include "ui/settings/SettingsWindowController.h"

#include "ui/WindowHost.h"
#include "ui/picker/EnginePickerModel.h"
#include "ui/picker/EngineSources.h"
#include "ui/settings/AppRulesSettings.h"
#include "ui/settings/WordsSettings.h"
#include "ui/settings/HoldSettings.h"
#include "ui/settings/ServerFields.h"

#include "engines/ServerSettings.h"
#include "engines/TranscriptionEngineRegistry.h"
#include "engines/TranscriptionSettings.h"

#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML plugins into the program. The macro has to stand outside any
// namespace.
Q_IMPORT_QML_PLUGIN(Susso_StylePlugin)
Q_IMPORT_QML_PLUGIN(Susso_SettingsPlugin)

SettingsWindowController::SettingsWindowController(SettingsController::About about, Autostart& autostart,
                                                   TranscriptionEngineRegistry& engines, KeyState& keys,
                                                   APIKeys& apiKeys, bool rulesApply, bool escapeCatchable,
                                                   QObject* parent)
    : QObject(parent),
      controller_(std::make_unique<SettingsController>(std::move(about), autostart, keys, apiKeys,
                                                       engines.systemSpeech())) {
    // The engine picker, with deleting offered: its choice is the stored engine.
    sources_ = new LiveEngineSources(engines, keys, this);
    picker_ = new EnginePickerModel(*sources_, true, TranscriptionSettings::defaultEngine(), this);
    // These two connections form a loop: a pick calls setEngine(), which emits engineChanged,
    // which sets the picker's selection again. It stops because setEngine() returns when the
    // identifier is already the current one.
    connect(picker_, &EnginePickerModel::selectionChanged, controller_.get(),
            [this] { controller_->setEngine(picker_->selection()); });
    connect(controller_.get(), &SettingsController::engineChanged, picker_,
            [this] { picker_->setSelection(controller_->engine()); });
    words_ = new WordsSettings(this);
    apps_ = new AppRulesSettings(rulesApply, this);
    holds_ = new HoldSettings(escapeCatchable, this);
    server_ = new ServerFields(ServerFields::Role::transcription, ServerSettings::transcription(), apiKeys,
                               &engines.ownServer(), this);
    // Unlike the transcription server's fields, these get no engine, hence the null.
    rewrite_ = new ServerFields(ServerFields::Role::rewrite, ServerSettings::rewrite(), apiKeys, nullptr, this);
    connect(rewrite_, &ServerFields::routeChanged, controller_.get(), &SettingsController::showChatRouteMoved);
    WindowHost::Options options;
    options.name = QStringLiteral("settings");
    options.title = tr("Susso Settings");
    options.source = QUrl(QStringLiteral("qrc:/qt/qml/Susso/Settings/SettingsWindow.qml"));
    options.properties = {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller_.get())},
                          {QStringLiteral("picker"), QVariant::fromValue<QObject*>(picker_)},
                          {QStringLiteral("words"), QVariant::fromValue<QObject*>(words_)},
                          {QStringLiteral("apps"), QVariant::fromValue<QObject*>(apps_)},
                          {QStringLiteral("holds"), QVariant::fromValue<QObject*>(holds_)},
                          {QStringLiteral("server"), QVariant::fromValue<QObject*>(server_)},
                          {QStringLiteral("rewrite"), QVariant::fromValue<QObject*>(rewrite_)}};
    options.size = QSize(560, 620);
    host_ = std::make_unique<WindowHost>(std::move(options));
}

// Defined here because the header only forward-declares WindowHost, and unique_ptr needs the full
// type to delete it. Members go in reverse order, so the window host is destroyed before the
// controller its properties point to; the objects parented to this one go last, in the QObject
// destructor.
SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show() {
    // Changes made elsewhere (the menu, the bot, first-run) show when the window opens again.
    controller_->reload();
    words_->reload();
    apps_->reload();
    holds_->reload();
    // A server is checked at opening only when there is one to ask: here an address must be filled
    // in, and for the rewrite its own server must be switched on.
    if (!server_->baseURL().isEmpty()) server_->check();
    if (rewrite_->useServer()) rewrite_->check();
    host_->show();
}
