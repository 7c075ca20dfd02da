#pragma once

#include <QString>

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
QString tempRecordingURL(const QString& prefix);

// Owner read and write only (0600). Errors are ignored.
void protectFile(const QString& path);
// At launch: the application folder and the model folders to 0700, their data files to 0600.
void secureDataDirectories();
// Data files directly in the folder (".json", ".wav", or a ".corrupt-" backup) to 0600.
void secureExistingFiles(const QString& directory);
// Removes recordings older than an hour that an earlier run left behind.
void sweepStrandedRecordings();

}  // namespace SussoStorage
