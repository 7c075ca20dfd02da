<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Transcribing the kept recording…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your recording is kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioPCMDecoder</name>
    <message>
        <source>The recording is too long to transcribe in one piece.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No audio converter from %1 Hz / %2ch to %3 Hz / %4ch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t build the 16 kHz mono target format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t allocate an audio buffer for conversion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file ends before its audio does</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its format makes no sense</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>Could not remove %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BotMenu</name>
    <message>
        <source>Listen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Susso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChunkRecorder</name>
    <message>
        <source>The microphone could not start.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CompanionWindow</name>
    <message>
        <source>Susso bot</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DebouncedFileWriter</name>
    <message>
        <source>The history could not be encoded.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopRoutes</name>
    <message>
        <source>GNOME keeps global hotkeys to itself: in Settings ▸ Keyboard ▸ Custom Shortcuts, add one that runs &quot;susso toggle pasteDictate&quot; (press once to start, again to finish).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bind Susso&apos;s hotkeys in your compositor, for example in sway: bindsym --no-repeat Mod1+space exec susso press pasteDictate and bindsym --release Mod1+space exec susso release pasteDictate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plasma&apos;s custom shortcuts fire on press only: in System Settings ▸ Shortcuts, add a command that runs &quot;susso toggle pasteDictate&quot; (press once to start, again to finish).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop keeps global hotkeys to itself: bind a key to &quot;susso press pasteDictate&quot; and its release to &quot;susso release pasteDictate&quot; (or one key to &quot;susso toggle pasteDictate&quot;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop asks once per session whether Susso may press keys: allow it at the first paste, and Susso presses Ctrl+V for you; otherwise the words wait on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no desktop session here, so Susso can&apos;t reach the clipboard or the keyboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your display doesn&apos;t take keystrokes from other programs, so Susso can&apos;t type or paste at the cursor; your words wait in the transcript panel and in history.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install wl-clipboard (wl-copy and wl-paste) so Susso can reach the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GNOME&apos;s remote desktop service is older than Susso can use, so Susso can&apos;t reach the clipboard or press keys: your words wait in the transcript panel and in history.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GNOME&apos;s remote desktop service (org.gnome.Mutter.RemoteDesktop) isn&apos;t running, so Susso can&apos;t reach the clipboard or press keys: your words wait in the transcript panel and in history.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop gives Susso no way to reach the clipboard, so words can&apos;t be pasted at the cursor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install wtype so Susso can type and paste at the cursor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop gives Susso no way to press keys, so words can&apos;t be pasted at the cursor; they wait on the clipboard for you to paste.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso can&apos;t type or paste at the cursor here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastes your words for you with Ctrl+V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastes your words for you with Ctrl+V, through wtype</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastes your words for you through GNOME&apos;s remote desktop service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastes your words for you once your desktop allows it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>types your words for you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>types your words for you through wtype</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its hotkeys work in every program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its hotkeys are set in your desktop&apos;s shortcut settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its hotkeys are keys you bind in your desktop&apos;s settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On this desktop Susso %1, and %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On this desktop Susso %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EngineKind</name>
    <message>
        <source>System speech</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PocketSphinx, from your system&apos;s packages. No key, nothing to buy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Most accurate on-device. Many languages. Wants a roomy computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On-device, English only. Light and quick.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cloud. Very accurate. Uses your ElevenLabs key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cloud. Many languages. Uses your OpenAI key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Whisper server of your own, on your network or a GPU box.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EnginePicker</name>
    <message>
        <source>Speech-to-text engines</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EnginePickerModel</name>
    <message>
        <source>This computer: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EngineRow</name>
    <message>
        <source>%1, best for this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading, %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Best for this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EngineRowStatus</name>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from your system</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirstRunController</name>
    <message>
        <source>Step %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold %1, speak, let go: your words land where the cursor is. That needs permission to type for you. You can skip this and turn it on later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip for now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso can type here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso couldn&apos;t start typing here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso may not type into other programs yet: allow it above, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It works: Susso typed into this field.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing arrived in the field. Check the permission above, or see the help page for your desktop.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirstRunWindow</name>
    <message>
        <source>Let Susso hear you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso opens the microphone only while you ask it to listen: a tap on the bot, or a hotkey.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone is turned off for Susso.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open sound settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let it type for you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typing allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to let Susso type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words typed by Susso land here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try typing into the field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick how it hears you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On-device engines need no key. Cloud engines use your own key, added later in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirstRunWindowController</name>
    <message>
        <source>Welcome to Susso</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryEntry</name>
    <message>
        <source>The history file can&apos;t be read: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryListModel</name>
    <message>
        <source>(empty)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>Susso can&apos;t open your history file, so it leaves it untouched; new transcripts are kept only until Susso quits. %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso can&apos;t open your history file, so it leaves it untouched and saves new transcripts beside it in %1. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your history file %1 could not be read, so the history starts empty; the file is kept as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One entry of your history could not be read and is left out; the file as it was is kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 entries of your history could not be read and are left out; the file as it was is kept as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso can&apos;t save your history: %1 Your transcripts are kept while Susso runs, and saving is tried again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryTexts</name>
    <message>
        <source>Listen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before rewrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1m %2s</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>MMM d, yyyy</source>
        <extracomment>The date of a history row, as a QDate format: &quot;Dec 14, 2026&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <extracomment>A long date, then a time</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryViewModel</name>
    <message>
        <source>Pick one from the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What Susso hears is kept here, on this computer only.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Search…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search transcripts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcripts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No transcript selected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryWindowController</name>
    <message>
        <source>Susso History</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HoldFlow</name>
    <message>
        <source>Nothing can hear you yet. Pick an engine in Settings ▸ Transcription.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let Susso type for you, then try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyRecorder</name>
    <message>
        <source>Use Ctrl, Alt or Super with that key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyRegistry</name>
    <message>
        <source>Start or stop listening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the transcript panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictate at the cursor (hold)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rewrite the selected text by voice (hold)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no hotkey called %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is already used by another Susso hotkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is taken by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No key on this keyboard makes %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Global hotkeys need an X11 desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop keeps %1 to itself: bind it in its keyboard settings to &quot;susso press %2&quot; (and its release to &quot;susso release %2&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop keeps %1 to itself: bind it in its keyboard settings to &quot;susso toggle %2&quot; (press once to start, again to finish)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Super</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyRow</name>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put back the default for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 shortcut, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press to record a new shortcut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HttpExchange</name>
    <message>
        <source>The server&apos;s answer was too large to be a reply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A server with the specified hostname could not be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not connect to the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The network connection was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Internet connection appears to be offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request failed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeptRecordings</name>
    <message>
        <source>Susso found an unfinished recording from %1 — transcribe it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso kept a recording from %1 that could not be transcribed — transcribe it now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording is still kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That recording is no longer there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing can hear it yet. Pick an engine in Settings ▸ Transcription.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording held no words; it is gone now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribed: the words are in History and on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribed: the words are in History.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeyField</name>
    <message>
        <source>Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the %1 key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the %1 key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyring refused it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LargeOnDeviceWhisperEngine</name>
    <message>
        <source>Whisper large-v3-turbo isn&apos;t downloaded yet. Settings → Transcription → Download.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file at %1 isn&apos;t a Whisper large-v3 model. Delete the model and download it again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListenMode</name>
    <message>
        <source>As I speak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 5 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 10 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 20 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When I stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quickest of the chunked modes; more work per minute.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A good balance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longer chunks read better, arrive slower.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing until you stop, then one clean pass.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live needs System speech. On this computer: every 10 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live needs System speech — download its language files above. Until then: every 10 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech shows the words as you talk; %1 transcribes the take when you stop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live, with System speech. The words settle as you talk.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LiveListenSession</name>
    <message>
        <source>System speech isn&apos;t on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live listening has already started.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LiveSpeechDecoder</name>
    <message>
        <source>Live listening has already started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech doesn&apos;t support the selected language on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live listening was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MicrophoneListeningSession</name>
    <message>
        <source>Chunk rotation failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recorder failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part %1 was not heard: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part %1 failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording is kept: try again, or pick another engine in Settings ▸ Transcription first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part %1 failed again: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone could not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone permission denied — check your sound settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing can hear you yet. Pick an engine in Settings ▸ Transcription.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelFileDownload</name>
    <message>
        <source>Couldn&apos;t capture download: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download took more than %1 hours and was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download took more than an hour and was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model server answered HTTP %1 instead of the model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The downloaded model is damaged (its checksum doesn&apos;t match). Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t save model: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MultipartForm</name>
    <message>
        <source>Couldn&apos;t read the audio file “%1”: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MutterInput</name>
    <message>
        <source>GNOME lets Susso press the paste keys but not type text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MutterSession</name>
    <message>
        <source>GNOME did not take the keystrokes: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GNOME did not take the clipboard: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GNOME closed the remote desktop session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is nothing to put on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenAIError</name>
    <message>
        <source>OpenAI returned HTTP %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add your OpenAI key in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t read OpenAI&apos;s reply.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OwnServerError</name>
    <message>
        <source>Add your server&apos;s address in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer from %1. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server has no model named %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your server returned HTTP %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t read your server&apos;s reply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recordings would travel unencrypted to %1. Allow it in Settings first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your server key was saved for %1. Save it again to send it to %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PackageKitInstaller</name>
    <message>
        <source>Couldn&apos;t install the language files: %1. Install the package “%2” with your package manager, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system&apos;s package service isn&apos;t running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system&apos;s package service refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the package wasn&apos;t found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the installation failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelTexts</name>
    <message>
        <source>Listening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing it down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech → %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing it down…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listening. Speak, then tap the bot again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tap the bot, then speak.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tap the bot or press %1, then speak.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PasteDictation</name>
    <message>
        <source>Microphone permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not start recorder: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PasteInjector</name>
    <message>
        <source>%1 Your words are on the clipboard: paste them with Ctrl+V.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PocketSphinxRecognizer</name>
    <message>
        <source>System speech couldn&apos;t process this recording.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech doesn&apos;t support the selected language on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech couldn&apos;t load its model for “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortalHotkeys</name>
    <message>
        <source>The desktop did not take Susso&apos;s hotkeys</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortalInput</name>
    <message>
        <source>This desktop lets Susso press the paste keys but not type text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortalRemoteDesktop</name>
    <message>
        <source>The desktop would not open a session for Susso to press keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop did not let Susso press keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso wasn&apos;t allowed to press keys; it asks again next time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop let Susso in without a keyboard, so it can&apos;t press the paste keys.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop did not take the keystrokes: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PulseSampleSource</name>
    <message>
        <source>The microphone could not start: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound server went away.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone stream ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no sound server answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the sound server refused the stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no microphone</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReadyLabel</name>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplaceSelection</name>
    <message>
        <source>Rewrite uses your OpenAI key. Add it in Settings ▸ Keys.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone could not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recorder failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing selected — highlight some text first</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RewriteSection</name>
    <message>
        <source>Rewrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rewrite model from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rewriting and tidying use your OpenAI key.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScribeClient</name>
    <message>
        <source>ElevenLabs HTTP %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not decode ElevenLabs response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ElevenLabs&apos; reply isn&apos;t valid JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ElevenLabs&apos; reply has no text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScribeEngine</name>
    <message>
        <source>Add your ElevenLabs key in Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerFields</name>
    <message>
        <source>Your recordings will travel unencrypted to %1. Use it anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your selected text will travel unencrypted to %1. Use it anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerFieldsForm</name>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the server key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the server key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyring refused it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use it anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerSection</name>
    <message>
        <source>Your server speaks OpenAI&apos;s transcription API, like whisper.cpp&apos;s own server.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsController</name>
    <message>
        <source>Punctuation and filler words, using your server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Punctuation and filler words, using your OpenAI key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs your server, in Rewrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs your OpenAI key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system said no: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsTexts</name>
    <message>
        <source>Live needs System speech. On this computer: every 10 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live needs System speech — download its language files above. Until then: every 10 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech shows the words as you talk; %1 transcribes the take when you stop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live, with System speech. The words settle as you talk.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Transcription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words come back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detect automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidy the words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your keys stay in your keyring. We never see them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listen on or off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold to dictate at the cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold to rewrite the selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictate and rewrite need permission to type for you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow typing for you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show on desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tap the bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starts and stops listening.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-tap the bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copies the words; it blinks to say it did.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag the bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>moves it. Its corner resizes it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>collapses to a bar with Ctrl+M or its collapse button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>Susso Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedCaptureStream</name>
    <message>
        <source>The microphone stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone could not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A recording must go into a .wav file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Nothing came for a while, so Susso closed the connection; send each command as one line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A command is one short line, and this one ran past 4 KiB without ending, so Susso closed the connection.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SmallOnDeviceWhisperEngine</name>
    <message>
        <source>Whisper small.en isn&apos;t downloaded yet. Settings → Transcription → Download.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeechRecognizer</name>
    <message>
        <source>System speech can&apos;t listen live on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemSpeechEngine</name>
    <message>
        <source>System speech doesn&apos;t support “%1” on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The package %1 was installed, but no model for “%2” came with it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech doesn&apos;t support the selected language on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptPanelController</name>
    <message>
        <source>How to let Susso type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptView</name>
    <message>
        <source>Hide (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open it up (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapse to a bar (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Listen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Susso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso, listening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Couldn&apos;t check for updates. Try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso %1 is available. Update it with your package manager.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Susso is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WavFileWriter</name>
    <message>
        <source>The recording file could not be created: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording file could not be written: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WhisperCore</name>
    <message>
        <source>The model load was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <source>Whisper couldn&apos;t load the model at %1. Delete it and download it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whisper couldn&apos;t transcribe this recording.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WhisperModelCheck</name>
    <message>
        <source>The Whisper model at %1 is damaged or not a Whisper model (%2). Delete it and download it again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WordsSection</name>
    <message>
        <source>Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words and names you use, one a line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words and names you use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replacements: what is heard, and what to write instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write (empty: leave it out)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the replacement of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a replacement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole words only, in any case; written as you type them here. Every engine&apos;s words go through them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spoken punctuation and line breaks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WordsSettings</name>
    <message>
        <source>System speech, your engine now, can&apos;t use this list; your replacements still work.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Only the first %n words are used.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Whisper on this computer and OpenAI read about the first 100 words; the rest are not sent to them. ElevenLabs reads them all (it charges extra for this).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech can&apos;t use this list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System speech writes no punctuation: say ǌomma”, “period” or Ǐull stop”, “question mark”, ǎxclamation mark”, ǌolon”, “new line”, “new paragraph”, “open quote” and ǌlose quote”. Whisper and the cloud engines punctuate by themselves; with this on, “new line” and “new paragraph” work with them too.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WtypeInput</name>
    <message>
        <source>wtype could not type the text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XTestSyntheticInput</name>
    <message>
        <source>The text couldn&apos;t be typed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
