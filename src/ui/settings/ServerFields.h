#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

class APIKeys;
class OwnServerEngine;
struct ServerSettings;

// The state behind the fields of one server of the user's own in the settings window: the
// transcription server under the engine picker, or the rewrite's under "Rewrite". The address
// and model are stored when applied; the key goes to the keyring, tied to the address; plain
// http to a host that may be anywhere waits for the user's yes. Main thread only; the settings,
// the keys and the engine (null for the rewrite's server) must outlive it.
class ServerFields : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString baseURL READ baseURL NOTIFY storedChanged)
    Q_PROPERTY(QString model READ model NOTIFY storedChanged)
    // The models the server listed, for the model field's choices; empty when it lists none.
    Q_PROPERTY(QStringList models READ models NOTIFY modelsChanged)
    Q_PROPERTY(bool keySaved READ keySaved NOTIFY keyChanged)
    Q_PROPERTY(bool keyFailed READ keyFailed NOTIFY keyChanged)
    // "Ready", "Checking…", or what is wrong, in a sentence.
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY statusChanged)
    // The question to ask before plain http carries anything to this server, or empty.
    Q_PROPERTY(QString consentQuestion READ consentQuestion NOTIFY storedChanged)
    // For the rewrite: it goes to this server instead of OpenAI.
    Q_PROPERTY(bool useServer READ useServer WRITE setUseServer NOTIFY useServerChanged)

public:
    enum class Role { transcription, rewrite };

    ServerFields(Role role, const ServerSettings& settings, APIKeys& keys, OwnServerEngine* engine,
                 QObject* parent = nullptr);

    QString baseURL() const;
    QString model() const;
    QStringList models() const { return models_; }
    bool keySaved() const;
    bool keyFailed() const { return keyFailed_; }
    QString status() const;
    bool ready() const;
    QString consentQuestion() const;
    bool useServer() const;
    void setUseServer(bool on);

    // Stores the address and the model, then asks the server again.
    Q_INVOKABLE void apply(const QString& baseURL, const QString& model);
    // The user's yes to plain http for the stored address.
    Q_INVOKABLE void allowInClear();
    Q_INVOKABLE bool saveKey(const QString& draft);
    Q_INVOKABLE void removeKey();
    // Asks the server for its models and whether it answers; the window calls it when it opens.
    Q_INVOKABLE void check();

signals:
    void storedChanged();
    void modelsChanged();
    void keyChanged();
    void statusChanged();
    void useServerChanged();
    // Whether the rewrite (or tidy pass) could ask a model may have changed.
    void routeChanged();

private:
    QCoro::Task<void> listModels(quint64 generation);
    void setChecked(const QString& problem, bool checking);

    Role role_;
    const ServerSettings& settings_;
    APIKeys& keys_;
    OwnServerEngine* engine_;
    QStringList models_;
    bool keyFailed_ = false;
    bool checking_ = false;
    QString problem_;
    quint64 generation_ = 0;
};
