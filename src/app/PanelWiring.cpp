// The transcript panel's side of the hub: the actions the panel is handed, and the two the
// hub gets back.
#include "app/TypingPermission.h"
#include "app/AppDelegate.h"
#include "app/HotkeyRegistry.h"
#include "app/KeptRecordings.h"
#include "platform/Desktop.h"
#include "ui/panel/PanelModel.h"
#include "ui/panel/TranscriptPanelController.h"

void AppDelegate::createPanel() {
    QPointer<AppDelegate> self(this);
    TranscriptPanelController::Actions actions;
    actions.listen = [self] {
        if (self) self->listen();
    };
    actions.showHistory = [self] {
        if (self) self->showHistory();
    };
    actions.showSettings = [self] {
        if (self) self->showSettings();
    };
    actions.showTypingHelp = [&typing = with_.typing] { typing.showHowToAllow(); };
    actions.copied = [self] {
        if (!self) return;
        if (self->windows_.flashPress) self->windows_.flashPress();
        if (self->windows_.playCopyAck) self->windows_.playCopyAck();
    };
    actions.anchorFrame = [self]() -> std::optional<QRect> {
        if (!self || !self->windows_.botFrame) return std::nullopt;
        return self->windows_.botFrame();
    };
    actions.listenShortcut = [&hotkeys = with_.hotkeys] { return hotkeys.shortcutText(HotkeyRegistry::toggleListen); };

    panel_ = std::make_unique<TranscriptPanelController>(flows_.transcriber, *panelModel_, *with_.desktop.clipboard,
                                                         with_.desktop.windowStates.get(), std::move(actions));
    TranscriptPanelController* panel = panel_.get();
    windows_.showPanel = [panel](bool takeFocus) { panel->show(takeFocus); };
    windows_.togglePanel = [panel] { panel->toggle(); };
    connect(panel, &TranscriptPanelController::transcribeRecordingRequested, this,
            [this](const QString& path) { transcribeKeptRecording(path); });
    connect(panel, &TranscriptPanelController::discardRecordingRequested, this, [this](const QString& path) {
        keptRecordings_->discard(path);
        offerNextKeptRecording();
    });
    // A notice dealt with makes room for the next one waiting.
    connect(panelModel_.get(), &PanelModel::noticeChanged, this, [this] {
        if (!panelModel_->notice() && !queuedNotices_.isEmpty()) queueNotice(queuedNotices_.takeFirst());
    });
}
