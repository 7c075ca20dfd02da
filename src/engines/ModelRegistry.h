#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

class APIKeys;

// Which OpenAI chat models the user's key may use. At most once a day, at launch, every
// candidate is probed; the ones the key cannot use are remembered and skipped.
class ModelRegistry : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isVerifying READ isVerifying NOTIFY isVerifyingChanged)
public:
    // Probes with the user's OpenAI key from `keys`, which must outlive this.
    explicit ModelRegistry(const APIKeys& keys, QObject* parent = nullptr) : QObject(parent), keys_(keys) {}
    static const QStringList& rewriteCandidates();
    static const QStringList& cleanupCandidates();

    bool isVerifying() const { return isVerifying_; }
    // Starts a scan when one is due; returns at once. Main thread.
    void verifyIfDue();
    // The scan itself, with the key it was started with.
    QCoro::Task<void> scan(QString key);

    // The first candidate not known to be unusable, or the first of all. Any thread.
    static QString firstUsable(const QStringList& candidates);

signals:
    void isVerifyingChanged();

private:
    void setVerifying(bool value);
    const APIKeys& keys_;
    bool isVerifying_ = false;
};
