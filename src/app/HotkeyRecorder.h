#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class HotkeyRegistry;

// The model of one hotkey recorder in the settings window: it shows the shortcut in force for a
// name, and while recording takes the next key combination the user presses (the view forwards
// its key presses) as that name's new shortcut. Escape cancels, Backspace clears. While it
// records, the registry lets go of every grab, so the keys reach the window.
class HotkeyRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString shortcutText READ shortcutText NOTIFY shortcutTextChanged)
    Q_PROPERTY(bool recording READ isRecording NOTIFY recordingChanged)
    Q_PROPERTY(bool isDefault READ isDefault NOTIFY shortcutTextChanged)
    // The registry's error for the name, or why the last recorded combination was refused.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    HotkeyRecorder(HotkeyRegistry& registry, QObject* parent = nullptr);
    ~HotkeyRecorder() override;

    QString name() const { return name_; }
    void setName(const QString& name);
    QString shortcutText() const;
    bool isRecording() const { return recording_; }
    bool isDefault() const;
    QString error() const;

    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void cancelRecording();
    // A key press while recording (Qt key and modifier values). Answers whether it was used.
    Q_INVOKABLE bool keyPressed(int key, int modifiers);
    Q_INVOKABLE void resetToDefault();

signals:
    void nameChanged();
    void shortcutTextChanged();
    void recordingChanged();
    void errorChanged();

private:
    void setRecording(bool recording);
    void setRefusal(const QString& refusal);

    QPointer<HotkeyRegistry> registry_;
    QString name_;
    bool recording_ = false;
    QString refusal_;
};
