/*
 * Turns a test's calls into stored session values and change signals. Values are stored before the
 * signal goes out, so a slot that reads the session sees the new ones.
 */
#include "support/listening/StandInSession.h"

QString StandInSession::copyableText() const {
    // While recording, the live text is returned even if it is empty.
    if (isRecording()) return live_;
    return last_.isEmpty() ? live_ : last_;
}

void StandInSession::setState(const QString& name, const QString& error) {
    // Any other name, misspelt ones included, becomes idle.
    setState(name == u"recording"      ? State::recording
             : name == u"transcribing" ? State::transcribing
             : name == u"error"        ? State::error
                                       : State::idle,
             error);
}

void StandInSession::setState(State state, const QString& error) {
    // A new message in the same state still counts as a change.
    if (state == state_ && error == errorText_) return;
    state_ = state;
    errorText_ = error;
    emit stateChanged();
    emit transcriptChanged();  // the copyable text follows the state
}

// Emits even when nothing differs, and arguments left out clear their texts.
void StandInSession::setTexts(const QString& live, const QString& last, const QString& volatileText) {
    live_ = live;
    last_ = last;
    volatile_ = volatileText;
    emit transcriptChanged();
}

void StandInSession::setLive(bool live) {
    if (live == isLive_) return;
    isLive_ = live;
    emit isLiveChanged();
}

void StandInSession::setChunkError(const QString& message) {
    // Only the message is compared, so changing failedChunks alone emits nothing.
    if (message == chunkError_) return;
    chunkError_ = message;
    emit lastChunkErrorChanged();
}

void StandInSession::setLevel(double level) {
    if (level == level_) return;
    level_ = level;
    emit currentAudioLevelChanged();
}

void StandInSession::setEngine(const QString& name) {
    if (name == engine_) return;
    engine_ = name;
    emit lastEngineUsedChanged();
}

void StandInSession::setSessionStart(const QDateTime& start) {
    if (start == start_) return;
    start_ = start;
    emit sessionStartChanged();
}
