#pragma once

#include <QString>
#include <QStringList>

// The user's words and names (Settings ▸ Words), which the engines that can take a list are
// told to expect: whisper.cpp as its initial prompt, OpenAI as the request's prompt, ElevenLabs
// as key terms. System speech can't use it. Read at each transcription, from any thread.
namespace Vocabulary {

constexpr auto settingsKey = "vocabulary";
// The longest list kept; the words past it are left out.
constexpr int maxWords = 500;
// What OpenAI reads of a prompt: its last 224 tokens. The prompt is cut before that, whole words
// from the top of the list, by a count of characters that stays under it for names and words.
constexpr int openAIPromptCharacters = 600;
// ElevenLabs takes up to 1000 key terms of at most 50 characters.
constexpr int keyTermCharacters = 50;

// One word or name a line, trimmed; blank lines and repeats (in any case) are left out.
QStringList parse(const QString& stored);
// The list stored in the settings now.
QStringList words();
// The words as a prompt: "Susso, Anna Berg, Kubernetes".
QString prompt(const QStringList& words);
// How many of the words said just before a recording go with it (its last ones).
constexpr int earlierWordsKept = 50;
// The words as a prompt for a recording that goes on from one whose words were `earlierWords`:
// the list first, then the last of those words, as whisper.cpp carries one window's words into
// the next. "Susso, Anna Berg, and that is where we left it."
QString prompt(const QStringList& words, const QString& earlierWords);
// As many words from the top of the list as fit in `characters`.
QString promptWithin(const QStringList& words, int characters);

}  // namespace Vocabulary
