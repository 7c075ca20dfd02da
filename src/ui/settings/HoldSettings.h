#pragma once

#include <QObject>

// What a hold does beyond its words: what Escape does during it, the cues (on or off, and how
// loud) and the caption of the words heard while the key is down. Read afresh when the window
// opens, written through at once.
class HoldSettings : public QObject {
    Q_OBJECT
    // 0 Escape does nothing ("off"), 1 one press drops the take ("escape"), 2 two presses
    // ("escapeTwice").
    Q_PROPERTY(int cancelKeyIndex READ cancelKeyIndex WRITE setCancelKeyIndex NOTIFY changed)
    // Empty where Escape can be caught during a hold; else what to do instead.
    Q_PROPERTY(QString cancelNote READ cancelNote NOTIFY changed)
    Q_PROPERTY(bool sounds READ sounds WRITE setSounds NOTIFY changed)
    // 0…100.
    Q_PROPERTY(int soundVolume READ soundVolume WRITE setSoundVolume NOTIFY changed)
    Q_PROPERTY(bool caption READ caption WRITE setCaption NOTIFY changed)
public:
    // `escapeCatchable`: whether this desktop lets Susso catch Escape while a hold runs.
    explicit HoldSettings(bool escapeCatchable, QObject* parent = nullptr);

    Q_INVOKABLE void reload();

    int cancelKeyIndex() const { return cancelKeyIndex_; }
    void setCancelKeyIndex(int index);
    QString cancelNote() const;
    bool sounds() const { return sounds_; }
    void setSounds(bool on);
    int soundVolume() const { return soundVolume_; }
    void setSoundVolume(int volume);
    bool caption() const { return caption_; }
    void setCaption(bool on);

signals:
    void changed();

private:
    bool escapeCatchable_;
    int cancelKeyIndex_ = 1;
    bool sounds_ = true;
    int soundVolume_ = 40;
    bool caption_ = true;
};
