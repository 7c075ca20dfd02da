#pragma once

#include <QObject>

class APIKeys;
class KeyNotifier;

// Whether each of `keys` is set, for the views. Follows the saves `notifier` announces (both
// must outlive it); main thread only. Nothing is read before the first refresh(), so that building
// it never waits on the keyring.
class KeyState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool elevenLabsSet READ elevenLabsSet NOTIFY elevenLabsSetChanged)
    Q_PROPERTY(bool openAISet READ openAISet NOTIFY openAISetChanged)
public:
    KeyState(const APIKeys& keys, KeyNotifier& notifier, QObject* parent = nullptr);

    bool elevenLabsSet() const { return elevenLabsSet_; }
    bool openAISet() const { return openAISet_; }
    Q_INVOKABLE void refresh();

signals:
    void elevenLabsSetChanged();
    void openAISetChanged();

private:
    const APIKeys& keys_;
    bool elevenLabsSet_ = false;
    bool openAISet_ = false;
};
