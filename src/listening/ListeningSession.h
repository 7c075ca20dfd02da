#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

// What the hub, the menu and the windows need of the one listening session. The session
// itself implements this; tests drive the hub with a stand-in.
class ListeningSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY stateChanged)
public:
    using QObject::QObject;

    virtual bool isRecording() const = 0;
    // Starts a session from idle or error, stops one that records, and does nothing while a
    // finished session is still transcribing.
    virtual void toggle() = 0;
    // Cuts the current chunk and waits briefly for the answers still out.
    virtual QCoro::Task<void> flushNow() = 0;
    // The transcript as it would be copied now.
    virtual QString copyableText() const = 0;
    // Saves what a session that has not finished has heard so far (the app is quitting).
    virtual void saveUnfinished() {}

signals:
    void stateChanged();
};
