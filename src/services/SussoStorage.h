#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Where Susso keeps its files, and how they are kept private to the user.
// Stateless; callable from any thread.
namespace SussoStorage {

inline constexpr auto whisperModelsFolder = "whisper-models";
inline constexpr auto largeWhisperModelsFolder = "whisperkit-models";

// $XDG_DATA_HOME/Susso (usually ~/.local/share/Susso), created 0700 if missing.
QString appDirectory();
// A folder directly inside the application directory, created 0700 if missing.
QString subdirectory(const QString& name);

// The private folder for recordings: $XDG_RUNTIME_DIR/susso, else <temp>/susso-<uid>.
// Created 0700 and checked to be a real folder owned by this user; when it is not, recordings
// go to a private folder inside the application directory instead, never somewhere shared.
QString recordingsDirectory();
// A new, unique recording path: "susso-" + prefix + "-" + UUID + ".wav". Creates no file.
QString tempRecordingPath(const QString& prefix);
// The same name in `folder`.
QString recordingPathIn(const QString& folder, const QString& prefix);

// Owner read and write only (0600). Errors are ignored.
void protectFile(const QString& path);
// At launch: the application folder and the model folders to 0700, their data files to 0600.
void secureDataDirectories();
// Data files directly in the folder (".json", ".wav", or a ".corrupt-" backup) to 0600.
void secureExistingFiles(const QString& directory);
// Removes recordings older than an hour that an earlier run left behind, unfinished takes that
// were offered more than an hour ago, and failed takes older than a week.
void sweepStrandedRecordings();

// A recording kept for the user instead of being deleted: a take no engine could transcribe
// ("failed-<stamp>-<tag>-<id>.wav", kept a week) or one an earlier run left unfinished
// ("unfinished-<stamp>-<tag>-<id>.wav", kept an hour once it has been offered). The stamp is
// when it was recorded, in seconds since 1970; the tag says what made it ("dictate", "listen-2").
struct KeptRecording {
    QString path;
    QString tag;
    QDateTime recordedAt;
    bool unfinished = false;
    // Seconds of audio in the file.
    double seconds = 0;
};
// Keeps a recording ("susso-…wav") an engine failed on; answers its new path, or the old one
// when it could not be renamed (it is then kept under its old name for the hourly sweep).
QString keepFailedRecording(const QString& path);
// What a kept recording's name says; nothing for other files.
std::optional<KeptRecording> keptRecording(const QString& path);
// At launch, before anything records: sweeps, turns recordings left by a run that ended
// mid-take into unfinished takes (dropping taps and rewrite instructions), and answers every
// kept recording, oldest first.
QList<KeptRecording> takeStockOfRecordings();

}  // namespace SussoStorage
