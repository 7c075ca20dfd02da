#pragma once

#include <QObject>

// Whether each key is set, for the views. Follows "sussoKeysChanged"; main thread only.
class KeyState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool elevenLabsSet READ elevenLabsSet NOTIFY elevenLabsSetChanged)
    Q_PROPERTY(bool openAISet READ openAISet NOTIFY openAISetChanged)
public:
    static KeyState& shared();

    bool elevenLabsSet() const { return elevenLabsSet_; }
    bool openAISet() const { return openAISet_; }
    Q_INVOKABLE void refresh();

signals:
    void elevenLabsSetChanged();
    void openAISetChanged();

private:
    KeyState();
    bool elevenLabsSet_ = false;
    bool openAISet_ = false;
};
