<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Transcribing the kept recording…</source>
        <translation>Die aufbewahrte Aufnahme wird transkribiert …</translation>
    </message>
    <message>
        <source>Your recording is kept.</source>
        <translation>Deine Aufnahme ist aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>AppRulesSettings</name>
    <message>
        <source>Paste with Ctrl+V</source>
        <translation>Mit Strg+V einfügen</translation>
    </message>
    <message>
        <source>Paste with Ctrl+Shift+V</source>
        <translation>Mit Strg+Umschalt+V einfügen</translation>
    </message>
    <message>
        <source>Paste with Shift+Insert</source>
        <translation>Mit Umschalt+Einfg einfügen</translation>
    </message>
    <message>
        <source>Type the words</source>
        <translation>Die Wörter tippen</translation>
    </message>
    <message>
        <source>Punctuation as in Words</source>
        <translation>Satzzeichen wie unter Wörter</translation>
    </message>
    <message>
        <source>Spoken punctuation on</source>
        <translation>Gesprochene Satzzeichen an</translation>
    </message>
    <message>
        <source>Spoken punctuation off</source>
        <translation>Gesprochene Satzzeichen aus</translation>
    </message>
    <message>
        <source>This desktop does not say which program you are typing in, so these rules are not used here: words are pasted with Ctrl+V everywhere.</source>
        <translation>Dieser Desktop verrät nicht, in welches Programm du schreibst, daher gelten diese Regeln hier nicht: Wörter werden überall mit Strg+V eingefügt.</translation>
    </message>
    <message>
        <source>The stored rules could not be read; these are the rules Susso comes with. They stay stored as they are until you change a rule here.</source>
        <translation>Die gespeicherten Regeln ließen sich nicht lesen; das hier sind die Regeln, die Susso mitbringt. Die gespeicherten bleiben, wie sie sind, bis du hier eine Regel änderst.</translation>
    </message>
    <message>
        <source>One stored rule could not be read and is left out. It stays stored until you change a rule here.</source>
        <translation>Eine gespeicherte Regel ließ sich nicht lesen und fehlt hier. Sie bleibt gespeichert, bis du hier eine Regel änderst.</translation>
    </message>
    <message>
        <source>%1 stored rules could not be read and are left out. They stay stored until you change a rule here.</source>
        <translation>%1 gespeicherte Regeln ließen sich nicht lesen und fehlen hier. Sie bleiben gespeichert, bis du hier eine Regel änderst.</translation>
    </message>
</context>
<context>
    <name>AppsSection</name>
    <message>
        <source>Applications</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Rules for the programs you dictate into. A program is named as the desktop names its windows (kitty, firefox, org.gnome.console); the first rule naming it applies. Other programs get a paste with Ctrl+V.</source>
        <translation>Regeln für die Programme, in die du diktierst. Ein Programm heißt so, wie der Desktop seine Fenster nennt (kitty, firefox, org.gnome.console); es gilt die erste Regel, die es nennt. Andere Programme bekommen ein Einfügen mit Strg+V.</translation>
    </message>
    <message>
        <source>Your last words went to “%1”.</source>
        <translation>Deine letzten Wörter gingen an „%1“.</translation>
    </message>
    <message>
        <source>Programs, separated by commas</source>
        <translation>Programme, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>Programs of this rule</source>
        <translation>Programme dieser Regel</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the rule for %1</source>
        <translation>Die Regel für %1 entfernen</translation>
    </message>
    <message>
        <source>How the words go in</source>
        <translation>Wie die Wörter hineinkommen</translation>
    </message>
    <message>
        <source>Spoken punctuation here</source>
        <translation>Gesprochene Satzzeichen hier</translation>
    </message>
    <message>
        <source>Space after the words</source>
        <translation>Leerzeichen nach den Wörtern</translation>
    </message>
    <message>
        <source>Enter after the words</source>
        <translation>Eingabetaste nach den Wörtern</translation>
    </message>
    <message>
        <source>Add a rule</source>
        <translation>Regel hinzufügen</translation>
    </message>
    <message>
        <source>Restore the terminal rules</source>
        <translation>Terminal-Regeln wiederherstellen</translation>
    </message>
    <message>
        <source>Replace the rules with the ones Susso comes with</source>
        <translation>Die Regeln durch die ersetzen, die Susso mitbringt</translation>
    </message>
    <message>
        <source>Space and Enter follow dictated words, not a rewrite. Enter sends the message in most chat programs.</source>
        <translation>Leerzeichen und Eingabetaste folgen diktierten Wörtern, nicht einer Umschreibung. In den meisten Chat-Programmen sendet die Eingabetaste die Nachricht.</translation>
    </message>
</context>
<context>
    <name>AudioPCMDecoder</name>
    <message>
        <source>The recording is too long to transcribe in one piece.</source>
        <translation>Die Aufnahme ist zu lang, um sie in einem Stück zu transkribieren.</translation>
    </message>
    <message>
        <source>No audio converter from %1 Hz / %2ch to %3 Hz / %4ch.</source>
        <translation>Kein Audio-Umwandler von %1 Hz / %2 Kanälen nach %3 Hz / %4 Kanälen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t build the 16 kHz mono target format.</source>
        <translation>Das Zielformat 16 kHz mono ließ sich nicht anlegen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t allocate an audio buffer for conversion.</source>
        <translation>Für die Umwandlung war kein Audiopuffer zu bekommen.</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>die Datei gibt es nicht</translation>
    </message>
    <message>
        <source>the file ends before its audio does</source>
        <translation>die Datei endet vor ihrem Ton</translation>
    </message>
    <message>
        <source>its format makes no sense</source>
        <translation>ihr Format ergibt keinen Sinn</translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>Could not remove %1: %2.</source>
        <translation>%1 ließ sich nicht entfernen: %2.</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>Der Ordner %1 ließ sich nicht anlegen.</translation>
    </message>
</context>
<context>
    <name>BotMenu</name>
    <message>
        <source>Listen</source>
        <translation>Zuhören</translation>
    </message>
    <message>
        <source>Show transcript</source>
        <translation>Mitschrift zeigen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Reset position</source>
        <translation>Position zurücksetzen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Quit Susso</source>
        <translation>Susso beenden</translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation>Zuhören beenden</translation>
    </message>
</context>
<context>
    <name>ChunkRecorder</name>
    <message>
        <source>The microphone could not start.</source>
        <translation>Das Mikrofon ließ sich nicht starten.</translation>
    </message>
</context>
<context>
    <name>CompanionWindow</name>
    <message>
        <source>Susso bot</source>
        <translation>Susso-Bot</translation>
    </message>
</context>
<context>
    <name>DebouncedFileWriter</name>
    <message>
        <source>The history could not be encoded.</source>
        <translation>Der Verlauf ließ sich nicht speichern.</translation>
    </message>
</context>
<context>
    <name>DesktopAlerts</name>
    <message>
        <source>Your words are on the clipboard</source>
        <translation>Deine Wörter sind in der Zwischenablage</translation>
    </message>
    <message>
        <source>Susso couldn&apos;t paste them at the cursor. Paste them yourself with Ctrl+V.</source>
        <translation>Susso konnte sie nicht am Cursor einfügen. Füge sie selbst mit Strg+V ein.</translation>
    </message>
    <message>
        <source>A hotkey is taken</source>
        <translation>Ein Tastenkürzel ist belegt</translation>
    </message>
    <message>
        <source>%1 is taken by another program, so it does nothing in Susso. Choose another key in Susso&apos;s Settings.</source>
        <translation>%1 ist von einem anderen Programm belegt und tut in Susso nichts. Wähle in Susso-Einstellungen eine andere Taste.</translation>
    </message>
    <message>
        <source>%1 is ready</source>
        <translation>%1 ist bereit</translation>
    </message>
    <message>
        <source>Its download finished; Susso can use it now.</source>
        <translation>Der Download ist fertig; Susso kann es jetzt nutzen.</translation>
    </message>
    <message>
        <source>%1 didn&apos;t download</source>
        <translation>%1 wurde nicht heruntergeladen</translation>
    </message>
</context>
<context>
    <name>DesktopRoutes</name>
    <message>
        <source>GNOME keeps global hotkeys to itself: in Settings ▸ Keyboard ▸ Custom Shortcuts, add one that runs &quot;susso toggle pasteDictate&quot; (press once to start, again to finish).</source>
        <translation>GNOME behält globale Tastenkürzel für sich: Füge unter Einstellungen ▸ Tastatur ▸ Eigene Tastenkürzel eines hinzu, das „susso toggle pasteDictate“ ausführt (einmal drücken zum Starten, noch einmal zum Beenden).</translation>
    </message>
    <message>
        <source>Bind Susso&apos;s hotkeys in your compositor, for example in sway: bindsym --no-repeat Mod1+space exec susso press pasteDictate and bindsym --release Mod1+space exec susso release pasteDictate.</source>
        <translation>Lege Sussos Tastenkürzel in deinem Compositor fest, zum Beispiel in sway: bindsym --no-repeat Mod1+space exec susso press pasteDictate und bindsym --release Mod1+space exec susso release pasteDictate.</translation>
    </message>
    <message>
        <source>Plasma&apos;s custom shortcuts fire on press only: in System Settings ▸ Shortcuts, add a command that runs &quot;susso toggle pasteDictate&quot; (press once to start, again to finish).</source>
        <translation>Eigene Kurzbefehle in Plasma reagieren nur aufs Drücken: Füge unter Systemeinstellungen ▸ Kurzbefehle einen Befehl hinzu, der „susso toggle pasteDictate“ ausführt (einmal drücken zum Starten, noch einmal zum Beenden).</translation>
    </message>
    <message>
        <source>Your desktop keeps global hotkeys to itself: bind a key to &quot;susso press pasteDictate&quot; and its release to &quot;susso release pasteDictate&quot; (or one key to &quot;susso toggle pasteDictate&quot;).</source>
        <translation>Deine Arbeitsumgebung behält globale Tastenkürzel für sich: Lege eine Taste auf „susso press pasteDictate“ und ihr Loslassen auf „susso release pasteDictate“ (oder eine Taste auf „susso toggle pasteDictate“).</translation>
    </message>
    <message>
        <source>Your desktop asks once per session whether Susso may press keys: allow it at the first paste, and Susso presses Ctrl+V for you; otherwise the words wait on the clipboard.</source>
        <translation>Deine Arbeitsumgebung fragt einmal pro Sitzung, ob Susso Tasten drücken darf: Erlaube es beim ersten Einfügen, dann drückt Susso Strg+V für dich; sonst warten die Wörter in der Zwischenablage.</translation>
    </message>
    <message>
        <source>There is no desktop session here, so Susso can&apos;t reach the clipboard or the keyboard.</source>
        <translation>Hier gibt es keine Desktop-Sitzung, daher erreicht Susso weder Zwischenablage noch Tastatur.</translation>
    </message>
    <message>
        <source>Your display doesn&apos;t take keystrokes from other programs, so Susso can&apos;t type or paste at the cursor; your words wait in the transcript panel and in history.</source>
        <translation>Deine Anzeige nimmt keine Tastendrücke anderer Programme an, daher kann Susso am Cursor weder tippen noch einfügen; deine Wörter warten im Mitschriftfenster und im Verlauf.</translation>
    </message>
    <message>
        <source>Install wl-clipboard (wl-copy and wl-paste) so Susso can reach the clipboard.</source>
        <translation>Installiere wl-clipboard (wl-copy und wl-paste), damit Susso die Zwischenablage erreicht.</translation>
    </message>
    <message>
        <source>GNOME&apos;s remote desktop service is older than Susso can use, so Susso can&apos;t reach the clipboard or press keys: your words wait in the transcript panel and in history.</source>
        <translation>Der Fernsteuerungsdienst von GNOME ist älter, als Susso nutzen kann, daher erreicht Susso weder die Zwischenablage noch kann es Tasten drücken: Deine Wörter warten im Mitschriftfenster und im Verlauf.</translation>
    </message>
    <message>
        <source>GNOME&apos;s remote desktop service (org.gnome.Mutter.RemoteDesktop) isn&apos;t running, so Susso can&apos;t reach the clipboard or press keys: your words wait in the transcript panel and in history.</source>
        <translation>Der Fernsteuerungsdienst von GNOME (org.gnome.Mutter.RemoteDesktop) läuft nicht, daher erreicht Susso weder die Zwischenablage noch kann es Tasten drücken: Deine Wörter warten im Mitschriftfenster und im Verlauf.</translation>
    </message>
    <message>
        <source>Your desktop gives Susso no way to reach the clipboard, so words can&apos;t be pasted at the cursor.</source>
        <translation>Deine Arbeitsumgebung lässt Susso nicht an die Zwischenablage, daher können keine Wörter am Cursor eingefügt werden.</translation>
    </message>
    <message>
        <source>Install wtype so Susso can type and paste at the cursor.</source>
        <translation>Installiere wtype, damit Susso am Cursor tippen und einfügen kann.</translation>
    </message>
    <message>
        <source>Your desktop gives Susso no way to press keys, so words can&apos;t be pasted at the cursor; they wait on the clipboard for you to paste.</source>
        <translation>Deine Arbeitsumgebung lässt Susso keine Tasten drücken, daher können keine Wörter am Cursor eingefügt werden; sie warten in der Zwischenablage, bis du sie einfügst.</translation>
    </message>
    <message>
        <source>Susso can&apos;t type or paste at the cursor here.</source>
        <translation>Susso kann hier am Cursor weder tippen noch einfügen.</translation>
    </message>
    <message>
        <source>pastes your words for you with Ctrl+V</source>
        <translation>fügt deine Wörter mit Strg+V für dich ein</translation>
    </message>
    <message>
        <source>pastes your words for you with Ctrl+V, through wtype</source>
        <translation>fügt deine Wörter mit Strg+V für dich ein, über wtype</translation>
    </message>
    <message>
        <source>pastes your words for you through GNOME&apos;s remote desktop service</source>
        <translation>fügt deine Wörter über den Fernsteuerungsdienst von GNOME für dich ein</translation>
    </message>
    <message>
        <source>pastes your words for you once your desktop allows it</source>
        <translation>fügt deine Wörter für dich ein, sobald deine Arbeitsumgebung es erlaubt</translation>
    </message>
    <message>
        <source>types your words for you</source>
        <translation>tippt deine Wörter für dich</translation>
    </message>
    <message>
        <source>types your words for you through wtype</source>
        <translation>tippt deine Wörter über wtype für dich</translation>
    </message>
    <message>
        <source>its hotkeys work in every program</source>
        <translation>seine Tastenkürzel wirken in jedem Programm</translation>
    </message>
    <message>
        <source>its hotkeys are set in your desktop&apos;s shortcut settings</source>
        <translation>seine Tastenkürzel legst du in den Tastenkürzel-Einstellungen deiner Arbeitsumgebung fest</translation>
    </message>
    <message>
        <source>its hotkeys are keys you bind in your desktop&apos;s settings</source>
        <translation>seine Tastenkürzel sind Tasten, die du in den Einstellungen deiner Arbeitsumgebung belegst</translation>
    </message>
    <message>
        <source>On this desktop Susso %1, and %2.</source>
        <translation>In dieser Arbeitsumgebung: Susso %1, und %2.</translation>
    </message>
    <message>
        <source>On this desktop Susso %1.</source>
        <translation>In dieser Arbeitsumgebung: Susso %1.</translation>
    </message>
</context>
<context>
    <name>EngineKind</name>
    <message>
        <source>System speech</source>
        <translation>Systemerkennung</translation>
    </message>
    <message>
        <source>Your server</source>
        <translation>Dein Server</translation>
    </message>
    <message>
        <source>PocketSphinx, from your system&apos;s packages. No key, nothing to buy.</source>
        <translation>PocketSphinx, aus den Paketen deines Systems. Kein Schlüssel, nichts zu kaufen.</translation>
    </message>
    <message>
        <source>Most accurate on-device. Many languages. Wants a roomy computer.</source>
        <translation>Am genauesten auf dem Rechner. Viele Sprachen. Braucht einen kräftigen Rechner.</translation>
    </message>
    <message>
        <source>On-device, English only. Light and quick.</source>
        <translation>Auf dem Rechner, nur Englisch. Leicht und schnell.</translation>
    </message>
    <message>
        <source>Cloud. Very accurate. Uses your ElevenLabs key.</source>
        <translation>Cloud. Sehr genau. Nutzt deinen ElevenLabs-Schlüssel.</translation>
    </message>
    <message>
        <source>Cloud. Many languages. Uses your OpenAI key.</source>
        <translation>Cloud. Viele Sprachen. Nutzt deinen OpenAI-Schlüssel.</translation>
    </message>
    <message>
        <source>A Whisper server of your own, on your network or a GPU box.</source>
        <translation>Ein eigener Whisper-Server, in deinem Netz oder auf einem GPU-Rechner.</translation>
    </message>
</context>
<context>
    <name>EnginePicker</name>
    <message>
        <source>Speech-to-text engines</source>
        <translation>Engines für Sprache zu Text</translation>
    </message>
</context>
<context>
    <name>EnginePickerModel</name>
    <message>
        <source>This computer: %1</source>
        <translation>Dieser Rechner: %1</translation>
    </message>
</context>
<context>
    <name>EngineRow</name>
    <message>
        <source>%1, best for this computer</source>
        <translation>%1, am besten für diesen Rechner</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Needs key</source>
        <translation>Braucht Schlüssel</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>Nicht bereit</translation>
    </message>
    <message>
        <source>Downloading, %1%</source>
        <translation>Wird heruntergeladen, %1 %</translation>
    </message>
    <message>
        <source>Best for this computer</source>
        <translation>Am besten für diesen Rechner</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>Herunterladen abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1 für %2</translation>
    </message>
</context>
<context>
    <name>EngineRowStatus</name>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Download · %1</source>
        <translation>Herunterladen · %1</translation>
    </message>
    <message>
        <source>from your system</source>
        <translation>aus deinem System</translation>
    </message>
</context>
<context>
    <name>FirstRunController</name>
    <message>
        <source>Step %1 of %2</source>
        <translation>Schritt %1 von %2</translation>
    </message>
    <message>
        <source>Hold %1, speak, let go: your words land where the cursor is. That needs permission to type for you. You can skip this and turn it on later.</source>
        <translation>Halte %1, sprich, lass los: Deine Wörter landen dort, wo der Cursor steht. Dafür braucht Susso die Erlaubnis, für dich zu tippen. Du kannst das überspringen und später einschalten.</translation>
    </message>
    <message>
        <source>Alt+Space</source>
        <translation>Alt+Leertaste</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Skip for now</source>
        <translation>Vorerst überspringen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Susso can type here.</source>
        <translation>Susso kann hier tippen.</translation>
    </message>
    <message>
        <source>Susso couldn&apos;t start typing here.</source>
        <translation>Susso konnte hier nicht mit dem Tippen beginnen.</translation>
    </message>
    <message>
        <source>Susso may not type into other programs yet: allow it above, then try again.</source>
        <translation>Susso darf noch nicht in andere Programme tippen: Erlaube es oben, dann versuche es erneut.</translation>
    </message>
    <message>
        <source>Typing…</source>
        <translation>Tippt …</translation>
    </message>
    <message>
        <source>It works: Susso typed into this field.</source>
        <translation>Es klappt: Susso hat in dieses Feld getippt.</translation>
    </message>
    <message>
        <source>Nothing arrived in the field. Check the permission above, or see the help page for your desktop.</source>
        <translation>Im Feld ist nichts angekommen. Prüfe die Erlaubnis oben oder lies die Hilfeseite für deine Arbeitsumgebung.</translation>
    </message>
</context>
<context>
    <name>FirstRunWindow</name>
    <message>
        <source>Let Susso hear you</source>
        <translation>Lass Susso dich hören</translation>
    </message>
    <message>
        <source>Susso opens the microphone only while you ask it to listen: a tap on the bot, or a hotkey.</source>
        <translation>Susso öffnet das Mikrofon nur, solange du es zuhören lässt: mit einem Tipp auf den Bot oder einem Tastenkürzel.</translation>
    </message>
    <message>
        <source>Microphone allowed</source>
        <translation>Mikrofon erlaubt</translation>
    </message>
    <message>
        <source>The microphone is turned off for Susso.</source>
        <translation>Das Mikrofon ist für Susso ausgeschaltet.</translation>
    </message>
    <message>
        <source>Open sound settings</source>
        <translation>Audio-Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Allow microphone</source>
        <translation>Mikrofon erlauben</translation>
    </message>
    <message>
        <source>Let it type for you</source>
        <translation>Lass es für dich tippen</translation>
    </message>
    <message>
        <source>Typing allowed</source>
        <translation>Tippen erlaubt</translation>
    </message>
    <message>
        <source>How to let Susso type</source>
        <translation>So darf Susso für dich tippen</translation>
    </message>
    <message>
        <source>Words typed by Susso land here</source>
        <translation>Von Susso getippte Wörter landen hier</translation>
    </message>
    <message>
        <source>Try field</source>
        <translation>Probefeld</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Ausprobieren</translation>
    </message>
    <message>
        <source>Try typing into the field</source>
        <translation>Tippen in das Feld ausprobieren</translation>
    </message>
    <message>
        <source>Pick how it hears you</source>
        <translation>Wähle, wie es dich hört</translation>
    </message>
    <message>
        <source>On-device engines need no key. Cloud engines use your own key, added later in Settings.</source>
        <translation>Engines auf diesem Rechner brauchen keinen Schlüssel. Cloud-Engines nutzen deinen eigenen, den du später in den Einstellungen hinzufügst.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>FirstRunWindowController</name>
    <message>
        <source>Welcome to Susso</source>
        <translation>Willkommen bei Susso</translation>
    </message>
</context>
<context>
    <name>HistoryEntry</name>
    <message>
        <source>The history file can&apos;t be read: %1.</source>
        <translation>Die Verlaufsdatei lässt sich nicht lesen: %1.</translation>
    </message>
</context>
<context>
    <name>HistoryListModel</name>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>Susso can&apos;t open your history file, so it leaves it untouched; new transcripts are kept only until Susso quits. %1 %2</source>
        <translation>Susso kann deine Verlaufsdatei nicht öffnen und lässt sie deshalb unverändert; neue Mitschriften bleiben nur erhalten, bis Susso beendet wird. %1 %2</translation>
    </message>
    <message>
        <source>Susso can&apos;t open your history file, so it leaves it untouched and saves new transcripts beside it in %1. %2</source>
        <translation>Susso kann deine Verlaufsdatei nicht öffnen und lässt sie deshalb unverändert; neue Mitschriften speichert es daneben in %1. %2</translation>
    </message>
    <message>
        <source>Your history file %1 could not be read, so the history starts empty; the file is kept as %2.</source>
        <translation>Deine Verlaufsdatei %1 ließ sich nicht lesen, daher beginnt der Verlauf leer; die Datei ist als %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>One entry of your history could not be read and is left out; the file as it was is kept as %1.</source>
        <translation>Ein Eintrag deines Verlaufs ließ sich nicht lesen und fehlt; die ursprüngliche Datei ist als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>%1 entries of your history could not be read and are left out; the file as it was is kept as %2.</source>
        <translation>%1 Einträge deines Verlaufs ließen sich nicht lesen und fehlen; die ursprüngliche Datei ist als %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>Susso can&apos;t save your history: %1 Your transcripts are kept while Susso runs, and saving is tried again.</source>
        <translation>Susso kann deinen Verlauf nicht speichern: %1 Deine Mitschriften bleiben erhalten, solange Susso läuft, und das Speichern wird erneut versucht.</translation>
    </message>
</context>
<context>
    <name>HistoryTexts</name>
    <message>
        <source>Listen</source>
        <translation>Zuhören</translation>
    </message>
    <message>
        <source>Dictated</source>
        <translation>Diktiert</translation>
    </message>
    <message>
        <source>Before rewrite</source>
        <translation>Vor dem Umschreiben</translation>
    </message>
    <message>
        <source>%1m %2s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n Zeichen</numerusform>
            <numerusform>%n Zeichen</numerusform>
        </translation>
    </message>
    <message>
        <source>MMM d, yyyy</source>
        <extracomment>The date of a history row, as a QDate format: &quot;Dec 14, 2026&quot;</extracomment>
        <translation>d. MMM yyyy</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <extracomment>A long date, then a time</extracomment>
        <translation>%1 um %2</translation>
    </message>
</context>
<context>
    <name>HistoryViewModel</name>
    <message>
        <source>Pick one from the list.</source>
        <translation>Wähle einen Eintrag aus der Liste.</translation>
    </message>
    <message>
        <source>What Susso hears is kept here, on this computer only.</source>
        <translation>Was Susso hört, wird hier aufbewahrt, nur auf diesem Rechner.</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Search…</source>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>Search transcripts</source>
        <translation>Mitschriften durchsuchen</translation>
    </message>
    <message>
        <source>Transcripts</source>
        <translation>Mitschriften</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Transcript</source>
        <translation>Mitschrift</translation>
    </message>
    <message>
        <source>No transcript selected</source>
        <translation>Keine Mitschrift ausgewählt</translation>
    </message>
</context>
<context>
    <name>HistoryWindowController</name>
    <message>
        <source>Susso History</source>
        <translation>Susso-Verlauf</translation>
    </message>
</context>
<context>
    <name>HoldCaption</name>
    <message>
        <source>Susso caption</source>
        <translation>Susso-Untertitel</translation>
    </message>
</context>
<context>
    <name>HoldFlow</name>
    <message>
        <source>Nothing can hear you yet. Pick an engine in Settings ▸ Transcription.</source>
        <translation>Noch kann dich nichts hören. Wähle eine Engine unter Einstellungen ▸ Transkription.</translation>
    </message>
    <message>
        <source>Let Susso type for you, then try again</source>
        <translation>Erlaube Susso, für dich zu tippen, dann versuche es erneut</translation>
    </message>
</context>
<context>
    <name>HoldSettings</name>
    <message>
        <source>This desktop keeps Escape to itself. To drop a take, bind a key to “susso cancel” in its keyboard settings.</source>
        <translation>Dieser Desktop behält Escape für sich. Um eine Aufnahme zu verwerfen, lege in seinen Tastatureinstellungen eine Taste auf „susso cancel“.</translation>
    </message>
</context>
<context>
    <name>HotkeyRecorder</name>
    <message>
        <source>Use Ctrl, Alt or Super with that key</source>
        <translation>Nimm Strg, Alt oder Super zu dieser Taste dazu</translation>
    </message>
</context>
<context>
    <name>HotkeyRegistry</name>
    <message>
        <source>Start or stop listening</source>
        <translation>Zuhören starten oder beenden</translation>
    </message>
    <message>
        <source>Show or hide the transcript panel</source>
        <translation>Mitschriftfenster zeigen oder ausblenden</translation>
    </message>
    <message>
        <source>Dictate at the cursor (hold)</source>
        <translation>Am Cursor diktieren (halten)</translation>
    </message>
    <message>
        <source>Rewrite the selected text by voice (hold)</source>
        <translation>Markierten Text per Stimme umschreiben (halten)</translation>
    </message>
    <message>
        <source>There is no hotkey called %1.</source>
        <translation>Es gibt kein Tastenkürzel namens %1.</translation>
    </message>
    <message>
        <source>%1 is already used by another Susso hotkey</source>
        <translation>%1 ist schon ein anderes Tastenkürzel von Susso</translation>
    </message>
    <message>
        <source>%1 is taken by another program</source>
        <translation>%1 gehört schon einem anderen Programm</translation>
    </message>
    <message>
        <source>No key on this keyboard makes %1</source>
        <translation>Keine Taste dieser Tastatur ergibt %1</translation>
    </message>
    <message>
        <source>Global hotkeys need an X11 desktop</source>
        <translation>Globale Tastenkürzel brauchen eine X11-Sitzung</translation>
    </message>
    <message>
        <source>Your desktop keeps %1 to itself: bind it in its keyboard settings to &quot;susso press %2&quot; (and its release to &quot;susso release %2&quot;)</source>
        <translation>Deine Arbeitsumgebung behält %1 für sich: Lege es in ihren Tastatureinstellungen auf „susso press %2“ (und das Loslassen auf „susso release %2“)</translation>
    </message>
    <message>
        <source>Your desktop keeps %1 to itself: bind it in its keyboard settings to &quot;susso toggle %2&quot; (press once to start, again to finish)</source>
        <translation>Deine Arbeitsumgebung behält %1 für sich: Lege es in ihren Tastatureinstellungen auf „susso toggle %2“ (einmal drücken zum Starten, noch einmal zum Beenden)</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Paste the last transcript</source>
        <translation>Die letzte Mitschrift einfügen</translation>
    </message>
</context>
<context>
    <name>HotkeyRow</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Put back the default for %1</source>
        <translation>Standard für %1 wiederherstellen</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>Tasten drücken …</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keines</translation>
    </message>
    <message>
        <source>%1 shortcut, %2</source>
        <translation>Tastenkürzel für %1, %2</translation>
    </message>
    <message>
        <source>Press to record a new shortcut</source>
        <translation>Drücken, um ein neues Tastenkürzel aufzunehmen</translation>
    </message>
</context>
<context>
    <name>HttpExchange</name>
    <message>
        <source>The server&apos;s answer was too large to be a reply.</source>
        <translation>Die Antwort des Servers war zu groß für eine Antwort.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Die Anfrage hat zu lange gedauert.</translation>
    </message>
    <message>
        <source>A server with the specified hostname could not be found.</source>
        <translation>Ein Server mit diesem Namen wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Could not connect to the server.</source>
        <translation>Keine Verbindung zum Server.</translation>
    </message>
    <message>
        <source>The network connection was lost.</source>
        <translation>Die Netzwerkverbindung ist abgerissen.</translation>
    </message>
    <message>
        <source>The Internet connection appears to be offline.</source>
        <translation>Die Internetverbindung scheint getrennt zu sein.</translation>
    </message>
    <message>
        <source>The request failed: %1.</source>
        <translation>Die Anfrage ist fehlgeschlagen: %1.</translation>
    </message>
</context>
<context>
    <name>KeptRecordings</name>
    <message>
        <source>Susso found an unfinished recording from %1 — transcribe it?</source>
        <translation>Susso hat eine unfertige Aufnahme von %1 gefunden. Transkribieren?</translation>
    </message>
    <message>
        <source>Susso kept a recording from %1 that could not be transcribed — transcribe it now?</source>
        <translation>Susso hat eine Aufnahme von %1 aufbewahrt, die nicht transkribiert werden konnte. Jetzt transkribieren?</translation>
    </message>
    <message>
        <source>The recording is still kept.</source>
        <translation>Die Aufnahme bleibt aufbewahrt.</translation>
    </message>
    <message>
        <source>That recording is no longer there.</source>
        <translation>Diese Aufnahme gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>Nothing can hear it yet. Pick an engine in Settings ▸ Transcription.</source>
        <translation>Noch kann nichts sie hören. Wähle eine Engine unter Einstellungen ▸ Transkription.</translation>
    </message>
    <message>
        <source>The recording held no words; it is gone now.</source>
        <translation>Die Aufnahme enthielt keine Wörter; sie ist jetzt gelöscht.</translation>
    </message>
    <message>
        <source>Transcribed: the words are in History and on the clipboard.</source>
        <translation>Transkribiert: Die Wörter stehen im Verlauf und in der Zwischenablage.</translation>
    </message>
    <message>
        <source>Transcribed: the words are in History.</source>
        <translation>Transkribiert: Die Wörter stehen im Verlauf.</translation>
    </message>
</context>
<context>
    <name>KeyField</name>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the %1 key</source>
        <translation>%1-Schlüssel entfernen</translation>
    </message>
    <message>
        <source>%1 key</source>
        <translation>%1-Schlüssel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save the %1 key</source>
        <translation>%1-Schlüssel speichern</translation>
    </message>
    <message>
        <source>Keyring refused it</source>
        <translation>Der Schlüsselbund hat abgelehnt</translation>
    </message>
</context>
<context>
    <name>LargeOnDeviceWhisperEngine</name>
    <message>
        <source>Whisper large-v3-turbo isn&apos;t downloaded yet. Settings → Transcription → Download.</source>
        <translation>Whisper large-v3-turbo ist noch nicht heruntergeladen. Einstellungen → Transkription → Herunterladen.</translation>
    </message>
    <message>
        <source>The file at %1 isn&apos;t a Whisper large-v3 model. Delete the model and download it again.</source>
        <translation>Die Datei unter %1 ist kein Whisper-large-v3-Modell. Lösche das Modell und lade es erneut herunter.</translation>
    </message>
</context>
<context>
    <name>ListenMode</name>
    <message>
        <source>As I speak</source>
        <translation>Während ich spreche</translation>
    </message>
    <message>
        <source>Every 5 seconds</source>
        <translation>Alle 5 Sekunden</translation>
    </message>
    <message>
        <source>Every 10 seconds</source>
        <translation>Alle 10 Sekunden</translation>
    </message>
    <message>
        <source>Every 20 seconds</source>
        <translation>Alle 20 Sekunden</translation>
    </message>
    <message>
        <source>When I stop</source>
        <translation>Wenn ich aufhöre</translation>
    </message>
    <message>
        <source>Quickest of the chunked modes; more work per minute.</source>
        <translation>Am schnellsten in Abschnitten; mehr Arbeit pro Minute.</translation>
    </message>
    <message>
        <source>A good balance.</source>
        <translation>Ein guter Mittelweg.</translation>
    </message>
    <message>
        <source>Longer chunks read better, arrive slower.</source>
        <translation>Längere Abschnitte lesen sich besser, kommen langsamer.</translation>
    </message>
    <message>
        <source>Nothing until you stop, then one clean pass.</source>
        <translation>Nichts, bis du aufhörst, dann ein sauberer Durchgang.</translation>
    </message>
    <message>
        <source>Live needs System speech. On this computer: every 10 seconds.</source>
        <translation>Live braucht die Systemerkennung. Auf diesem Rechner: alle 10 Sekunden.</translation>
    </message>
    <message>
        <source>Live needs System speech — download its language files above. Until then: every 10 seconds.</source>
        <translation>Live braucht die Systemerkennung – lade oben ihre Sprachdateien herunter. Bis dahin: alle 10 Sekunden.</translation>
    </message>
    <message>
        <source>System speech shows the words as you talk; %1 transcribes the take when you stop.</source>
        <translation>Die Systemerkennung zeigt die Wörter, während du sprichst; %1 transkribiert die Aufnahme, wenn du aufhörst.</translation>
    </message>
    <message>
        <source>Live, with System speech. The words settle as you talk.</source>
        <translation>Live, mit der Systemerkennung. Die Wörter festigen sich, während du sprichst.</translation>
    </message>
</context>
<context>
    <name>LiveListenSession</name>
    <message>
        <source>System speech isn&apos;t on this computer.</source>
        <translation>Die Systemerkennung gibt es auf diesem Rechner nicht.</translation>
    </message>
    <message>
        <source>Live listening has already started.</source>
        <translation>Das Live-Zuhören läuft schon.</translation>
    </message>
</context>
<context>
    <name>LiveSpeechDecoder</name>
    <message>
        <source>Live listening has already started.</source>
        <translation>Das Live-Zuhören läuft schon.</translation>
    </message>
    <message>
        <source>System speech doesn&apos;t support the selected language on this computer.</source>
        <translation>Die Systemerkennung kann die gewählte Sprache auf diesem Rechner nicht.</translation>
    </message>
    <message>
        <source>Live listening was stopped.</source>
        <translation>Das Live-Zuhören wurde beendet.</translation>
    </message>
</context>
<context>
    <name>MicrophoneListeningSession</name>
    <message>
        <source>Chunk rotation failed: %1</source>
        <translation>Der nächste Abschnitt ließ sich nicht beginnen: %1</translation>
    </message>
    <message>
        <source>Recorder failed: %1</source>
        <translation>Die Aufnahme ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Part %1 was not heard: %2</source>
        <translation>Teil %1 wurde nicht gehört: %2</translation>
    </message>
    <message>
        <source>Part %1 failed: %2</source>
        <translation>Teil %1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>The recording is kept: try again, or pick another engine in Settings ▸ Transcription first.</source>
        <translation>Die Aufnahme ist aufbewahrt: Versuche es erneut oder wähle zuerst eine andere Engine unter Einstellungen ▸ Transkription.</translation>
    </message>
    <message>
        <source>Part %1 failed again: %2</source>
        <translation>Teil %1 ist erneut fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>The microphone could not start.</source>
        <translation>Das Mikrofon ließ sich nicht starten.</translation>
    </message>
    <message>
        <source>Microphone permission denied — check your sound settings</source>
        <translation>Kein Zugriff aufs Mikrofon – prüfe deine Audio-Einstellungen</translation>
    </message>
    <message>
        <source>Nothing can hear you yet. Pick an engine in Settings ▸ Transcription.</source>
        <translation>Noch kann dich nichts hören. Wähle eine Engine unter Einstellungen ▸ Transkription.</translation>
    </message>
</context>
<context>
    <name>ModelFileDownload</name>
    <message>
        <source>Couldn&apos;t capture download: %1.</source>
        <translation>Der Download ließ sich nicht speichern: %1.</translation>
    </message>
    <message>
        <source>The download took more than %1 hours and was stopped.</source>
        <translation>Der Download hat länger als %1 Stunden gedauert und wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The download took more than an hour and was stopped.</source>
        <translation>Der Download hat länger als eine Stunde gedauert und wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The model server answered HTTP %1 instead of the model.</source>
        <translation>Der Modellserver hat mit HTTP %1 statt mit dem Modell geantwortet.</translation>
    </message>
    <message>
        <source>The downloaded model is damaged (its checksum doesn&apos;t match). Try again.</source>
        <translation>Das heruntergeladene Modell ist beschädigt (die Prüfsumme stimmt nicht). Versuche es erneut.</translation>
    </message>
    <message>
        <source>Couldn&apos;t save model: %1.</source>
        <translation>Das Modell ließ sich nicht speichern: %1.</translation>
    </message>
    <message>
        <source>The model server sent the wrong part of the model. Try again.</source>
        <translation>Der Modellserver hat den falschen Teil des Modells geschickt. Versuch es noch einmal.</translation>
    </message>
</context>
<context>
    <name>MultipartForm</name>
    <message>
        <source>Couldn&apos;t read the audio file “%1”: %2.</source>
        <translation>Die Audiodatei „%1“ ließ sich nicht lesen: %2.</translation>
    </message>
</context>
<context>
    <name>MutterInput</name>
    <message>
        <source>GNOME lets Susso press the paste keys but not type text.</source>
        <translation>GNOME lässt Susso die Einfügetasten drücken, aber keinen Text tippen.</translation>
    </message>
</context>
<context>
    <name>MutterSession</name>
    <message>
        <source>GNOME did not take the keystrokes: %1</source>
        <translation>GNOME hat die Tastendrücke nicht angenommen: %1</translation>
    </message>
    <message>
        <source>GNOME did not take the clipboard: %1</source>
        <translation>GNOME hat die Zwischenablage nicht angenommen: %1</translation>
    </message>
    <message>
        <source>GNOME closed the remote desktop session.</source>
        <translation>GNOME hat die Fernsteuerungssitzung geschlossen.</translation>
    </message>
    <message>
        <source>There is nothing to put on the clipboard.</source>
        <translation>Es gibt nichts für die Zwischenablage.</translation>
    </message>
</context>
<context>
    <name>OpenAIError</name>
    <message>
        <source>OpenAI returned HTTP %1: %2</source>
        <translation>OpenAI hat HTTP %1 geantwortet: %2</translation>
    </message>
    <message>
        <source>Add your OpenAI key in Settings.</source>
        <translation>Füge deinen OpenAI-Schlüssel in den Einstellungen hinzu.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read OpenAI&apos;s reply.</source>
        <translation>Die Antwort von OpenAI ließ sich nicht lesen.</translation>
    </message>
</context>
<context>
    <name>OwnServerError</name>
    <message>
        <source>Add your server&apos;s address in Settings.</source>
        <translation>Trage die Adresse deines Servers in den Einstellungen ein.</translation>
    </message>
    <message>
        <source>No answer from %1. %2</source>
        <translation>Keine Antwort von %1. %2</translation>
    </message>
    <message>
        <source>The server has no model named %1.</source>
        <translation>Der Server hat kein Modell namens %1.</translation>
    </message>
    <message>
        <source>Your server returned HTTP %1: %2</source>
        <translation>Dein Server hat HTTP %1 geantwortet: %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t read your server&apos;s reply.</source>
        <translation>Die Antwort deines Servers ließ sich nicht lesen.</translation>
    </message>
    <message>
        <source>Recordings would travel unencrypted to %1. Allow it in Settings first.</source>
        <translation>Aufnahmen gingen unverschlüsselt an %1. Erlaube das zuerst in den Einstellungen.</translation>
    </message>
    <message>
        <source>Your server key was saved for %1. Save it again to send it to %2.</source>
        <translation>Dein Server-Schlüssel wurde für %1 gespeichert. Speichere ihn erneut, um ihn an %2 zu schicken.</translation>
    </message>
</context>
<context>
    <name>PackageKitInstaller</name>
    <message>
        <source>Couldn&apos;t install the language files: %1. Install the package “%2” with your package manager, then try again.</source>
        <translation>Die Sprachdateien ließen sich nicht installieren: %1. Installiere das Paket „%2“ mit deiner Paketverwaltung, dann versuche es erneut.</translation>
    </message>
    <message>
        <source>the system&apos;s package service isn&apos;t running</source>
        <translation>der Paketdienst des Systems läuft nicht</translation>
    </message>
    <message>
        <source>the system&apos;s package service refused</source>
        <translation>der Paketdienst des Systems hat abgelehnt</translation>
    </message>
    <message>
        <source>the package wasn&apos;t found</source>
        <translation>das Paket wurde nicht gefunden</translation>
    </message>
    <message>
        <source>the installation failed</source>
        <translation>die Installation ist fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>PanelTexts</name>
    <message>
        <source>Listening</source>
        <translation>Hört zu</translation>
    </message>
    <message>
        <source>Writing it down</source>
        <translation>Schreibt mit</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>System speech</source>
        <translation>Systemerkennung</translation>
    </message>
    <message>
        <source>Your server</source>
        <translation>Dein Server</translation>
    </message>
    <message>
        <source>System speech → %1</source>
        <translation>Systemerkennung → %1</translation>
    </message>
    <message>
        <source>Writing it down…</source>
        <translation>Schreibt mit …</translation>
    </message>
    <message>
        <source>Listening. Speak, then tap the bot again.</source>
        <translation>Susso hört zu. Sprich, dann tippe den Bot noch einmal an.</translation>
    </message>
    <message>
        <source>Tap the bot, then speak.</source>
        <translation>Tippe den Bot an, dann sprich.</translation>
    </message>
    <message>
        <source>Tap the bot or press %1, then speak.</source>
        <translation>Tippe den Bot an oder drücke %1, dann sprich.</translation>
    </message>
</context>
<context>
    <name>PasteDictation</name>
    <message>
        <source>Microphone permission denied</source>
        <translation>Kein Zugriff aufs Mikrofon</translation>
    </message>
    <message>
        <source>Could not start recorder: %1</source>
        <translation>Die Aufnahme ließ sich nicht starten: %1</translation>
    </message>
</context>
<context>
    <name>PasteInjector</name>
    <message>
        <source>%1 Your words are on the clipboard: paste them with Ctrl+V.</source>
        <translation>%1 Deine Wörter sind in der Zwischenablage: Füge sie mit Strg+V ein.</translation>
    </message>
</context>
<context>
    <name>PocketSphinxRecognizer</name>
    <message>
        <source>System speech couldn&apos;t process this recording.</source>
        <translation>Die Systemerkennung konnte diese Aufnahme nicht verarbeiten.</translation>
    </message>
    <message>
        <source>System speech doesn&apos;t support the selected language on this computer.</source>
        <translation>Die Systemerkennung kann die gewählte Sprache auf diesem Rechner nicht.</translation>
    </message>
    <message>
        <source>System speech couldn&apos;t load its model for “%1”.</source>
        <translation>Die Systemerkennung konnte ihr Modell für „%1“ nicht laden.</translation>
    </message>
</context>
<context>
    <name>PortalHotkeys</name>
    <message>
        <source>The desktop did not take Susso&apos;s hotkeys</source>
        <translation>Die Arbeitsumgebung hat Sussos Tastenkürzel nicht angenommen</translation>
    </message>
</context>
<context>
    <name>PortalInput</name>
    <message>
        <source>This desktop lets Susso press the paste keys but not type text.</source>
        <translation>Diese Arbeitsumgebung lässt Susso die Einfügetasten drücken, aber keinen Text tippen.</translation>
    </message>
</context>
<context>
    <name>PortalRemoteDesktop</name>
    <message>
        <source>The desktop would not open a session for Susso to press keys</source>
        <translation>Die Arbeitsumgebung wollte Susso keine Sitzung zum Tastendrücken öffnen</translation>
    </message>
    <message>
        <source>The desktop did not let Susso press keys</source>
        <translation>Die Arbeitsumgebung hat Susso keine Tasten drücken lassen</translation>
    </message>
    <message>
        <source>Susso wasn&apos;t allowed to press keys; it asks again next time.</source>
        <translation>Susso durfte keine Tasten drücken; es fragt beim nächsten Mal erneut.</translation>
    </message>
    <message>
        <source>The desktop let Susso in without a keyboard, so it can&apos;t press the paste keys.</source>
        <translation>Die Arbeitsumgebung hat Susso ohne Tastatur hereingelassen, daher kann es die Einfügetasten nicht drücken.</translation>
    </message>
    <message>
        <source>The desktop did not take the keystrokes: %1</source>
        <translation>Die Arbeitsumgebung hat die Tastendrücke nicht angenommen: %1</translation>
    </message>
</context>
<context>
    <name>PulseSampleSource</name>
    <message>
        <source>The microphone could not start: %1.</source>
        <translation>Das Mikrofon ließ sich nicht starten: %1.</translation>
    </message>
    <message>
        <source>The sound server went away.</source>
        <translation>Der Audio-Server ist weg.</translation>
    </message>
    <message>
        <source>The microphone stream ended.</source>
        <translation>Der Mikrofon-Datenstrom ist zu Ende.</translation>
    </message>
    <message>
        <source>no sound server answers</source>
        <translation>kein Audio-Server antwortet</translation>
    </message>
    <message>
        <source>the sound server refused the stream</source>
        <translation>der Audio-Server hat den Datenstrom abgelehnt</translation>
    </message>
    <message>
        <source>no microphone</source>
        <translation>kein Mikrofon</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
</context>
<context>
    <name>ReadyLabel</name>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
</context>
<context>
    <name>ReplaceSelection</name>
    <message>
        <source>Rewrite uses your OpenAI key. Add it in Settings ▸ Keys.</source>
        <translation>Umschreiben nutzt deinen OpenAI-Schlüssel. Füge ihn unter Einstellungen ▸ Schlüssel hinzu.</translation>
    </message>
    <message>
        <source>Microphone permission denied</source>
        <translation>Kein Zugriff aufs Mikrofon</translation>
    </message>
    <message>
        <source>The microphone could not start.</source>
        <translation>Das Mikrofon ließ sich nicht starten.</translation>
    </message>
    <message>
        <source>Recorder failed: %1</source>
        <translation>Die Aufnahme ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Nothing selected — highlight some text first</source>
        <translation>Nichts markiert – markiere zuerst etwas Text</translation>
    </message>
</context>
<context>
    <name>RewriteSection</name>
    <message>
        <source>Rewrite</source>
        <translation>Umschreiben</translation>
    </message>
    <message>
        <source>Model from</source>
        <translation>Modell von</translation>
    </message>
    <message>
        <source>Your server</source>
        <translation>Dein Server</translation>
    </message>
    <message>
        <source>Rewrite model from</source>
        <translation>Modell zum Umschreiben von</translation>
    </message>
    <message>
        <source>Rewriting and tidying use your OpenAI key.</source>
        <translation>Umschreiben und Aufräumen nutzen deinen OpenAI-Schlüssel.</translation>
    </message>
</context>
<context>
    <name>ScribeClient</name>
    <message>
        <source>ElevenLabs HTTP %1: %2</source>
        <translation>ElevenLabs HTTP %1: %2</translation>
    </message>
    <message>
        <source>Could not decode ElevenLabs response</source>
        <translation>Die Antwort von ElevenLabs ließ sich nicht lesen</translation>
    </message>
    <message>
        <source>ElevenLabs&apos; reply isn&apos;t valid JSON.</source>
        <translation>Die Antwort von ElevenLabs ist kein gültiges JSON.</translation>
    </message>
    <message>
        <source>ElevenLabs&apos; reply has no text.</source>
        <translation>Die Antwort von ElevenLabs enthält keinen Text.</translation>
    </message>
</context>
<context>
    <name>ScribeEngine</name>
    <message>
        <source>Add your ElevenLabs key in Settings</source>
        <translation>Füge deinen ElevenLabs-Schlüssel in den Einstellungen hinzu</translation>
    </message>
</context>
<context>
    <name>ServerFields</name>
    <message>
        <source>Your recordings will travel unencrypted to %1. Use it anyway?</source>
        <translation>Deine Aufnahmen gehen unverschlüsselt an %1. Trotzdem verwenden?</translation>
    </message>
    <message>
        <source>Your selected text will travel unencrypted to %1. Use it anyway?</source>
        <translation>Dein markierter Text geht unverschlüsselt an %1. Trotzdem verwenden?</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft …</translation>
    </message>
</context>
<context>
    <name>ServerFieldsForm</name>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the server key</source>
        <translation>Server-Schlüssel entfernen</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Server key</source>
        <translation>Server-Schlüssel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save the server key</source>
        <translation>Server-Schlüssel speichern</translation>
    </message>
    <message>
        <source>Keyring refused it</source>
        <translation>Der Schlüsselbund hat abgelehnt</translation>
    </message>
    <message>
        <source>Use it anyway</source>
        <translation>Trotzdem verwenden</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Erneut prüfen</translation>
    </message>
</context>
<context>
    <name>ServerSection</name>
    <message>
        <source>Your server speaks OpenAI&apos;s transcription API, like whisper.cpp&apos;s own server.</source>
        <translation>Dein Server spricht die Transkriptions-API von OpenAI, wie der Server von whisper.cpp.</translation>
    </message>
</context>
<context>
    <name>SettingsController</name>
    <message>
        <source>Punctuation and filler words, using your server.</source>
        <translation>Satzzeichen und Füllwörter, über deinen Server.</translation>
    </message>
    <message>
        <source>Punctuation and filler words, using your OpenAI key.</source>
        <translation>Satzzeichen und Füllwörter, mit deinem OpenAI-Schlüssel.</translation>
    </message>
    <message>
        <source>Needs your server, in Rewrite</source>
        <translation>Braucht deinen Server, unter Umschreiben</translation>
    </message>
    <message>
        <source>Needs your OpenAI key</source>
        <translation>Braucht deinen OpenAI-Schlüssel</translation>
    </message>
    <message>
        <source>The system said no: %1</source>
        <translation>Das System hat abgelehnt: %1</translation>
    </message>
</context>
<context>
    <name>SettingsTexts</name>
    <message>
        <source>Live needs System speech. On this computer: every 10 seconds.</source>
        <translation>Live braucht die Systemerkennung. Auf diesem Rechner: alle 10 Sekunden.</translation>
    </message>
    <message>
        <source>Live needs System speech — download its language files above. Until then: every 10 seconds.</source>
        <translation>Live braucht die Systemerkennung – lade oben ihre Sprachdateien herunter. Bis dahin: alle 10 Sekunden.</translation>
    </message>
    <message>
        <source>System speech shows the words as you talk; %1 transcribes the take when you stop.</source>
        <translation>Die Systemerkennung zeigt die Wörter, während du sprichst; %1 transkribiert die Aufnahme, wenn du aufhörst.</translation>
    </message>
    <message>
        <source>Live, with System speech. The words settle as you talk.</source>
        <translation>Live, mit der Systemerkennung. Die Wörter festigen sich, während du sprichst.</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Transcription</source>
        <translation>Transkription</translation>
    </message>
    <message>
        <source>Words come back</source>
        <translation>Text erscheint</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Detect automatically</source>
        <translation>Automatisch erkennen</translation>
    </message>
    <message>
        <source>Tidy the words</source>
        <translation>Text aufräumen</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Your keys stay in your keyring. We never see them.</source>
        <translation>Deine Schlüssel bleiben in deinem Schlüsselbund. Wir sehen sie nie.</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Listen on or off</source>
        <translation>Zuhören an oder aus</translation>
    </message>
    <message>
        <source>Show the transcript</source>
        <translation>Mitschrift zeigen</translation>
    </message>
    <message>
        <source>Hold to dictate at the cursor</source>
        <translation>Halten, um am Cursor zu diktieren</translation>
    </message>
    <message>
        <source>Hold to rewrite the selection</source>
        <translation>Halten, um die Auswahl umzuschreiben</translation>
    </message>
    <message>
        <source>Dictate and rewrite need permission to type for you.</source>
        <translation>Diktieren und Umschreiben brauchen die Erlaubnis, für dich zu tippen.</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
    <message>
        <source>Allow typing for you</source>
        <translation>Tippen für dich erlauben</translation>
    </message>
    <message>
        <source>Bot</source>
        <translation>Bot</translation>
    </message>
    <message>
        <source>Show on desktop</source>
        <translation>Auf dem Schreibtisch zeigen</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Tap the bot</source>
        <translation>Bot antippen</translation>
    </message>
    <message>
        <source>starts and stops listening.</source>
        <translation>startet und beendet das Zuhören.</translation>
    </message>
    <message>
        <source>Double-tap the bot</source>
        <translation>Bot doppelt antippen</translation>
    </message>
    <message>
        <source>copies the words; it blinks to say it did.</source>
        <translation>kopiert die Wörter; er blinzelt zur Bestätigung.</translation>
    </message>
    <message>
        <source>Drag the bot</source>
        <translation>Bot ziehen</translation>
    </message>
    <message>
        <source>moves it. Its corner resizes it.</source>
        <translation>verschiebt ihn. Seine Ecke ändert die Größe.</translation>
    </message>
    <message>
        <source>The panel</source>
        <translation>Das Mitschriftfenster</translation>
    </message>
    <message>
        <source>collapses to a bar with Ctrl+M or its collapse button.</source>
        <translation>klappt mit Strg+M oder seinem Knopf zur Leiste ein.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Show transcript</source>
        <translation>Mitschrift zeigen</translation>
    </message>
    <message>
        <source>Paste the last transcript</source>
        <translation>Die letzte Mitschrift einfügen</translation>
    </message>
    <message>
        <source>Escape during a hold</source>
        <translation>Escape beim Halten</translation>
    </message>
    <message>
        <source>Does nothing</source>
        <translation>Tut nichts</translation>
    </message>
    <message>
        <source>Drops the take</source>
        <translation>Verwirft die Aufnahme</translation>
    </message>
    <message>
        <source>Drops it when pressed twice</source>
        <translation>Verwirft sie bei zweimal Drücken</translation>
    </message>
    <message>
        <source>Show the words as you speak while you hold</source>
        <translation>Die Wörter beim Halten schon während des Sprechens zeigen</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>Susso Settings</source>
        <translation>Susso-Einstellungen</translation>
    </message>
</context>
<context>
    <name>SharedCaptureStream</name>
    <message>
        <source>The microphone stopped.</source>
        <translation>Das Mikrofon ist verstummt.</translation>
    </message>
    <message>
        <source>The microphone could not start.</source>
        <translation>Das Mikrofon ließ sich nicht starten.</translation>
    </message>
    <message>
        <source>A recording must go into a .wav file.</source>
        <translation>Eine Aufnahme muss in eine .wav-Datei gehen.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Nothing came for a while, so Susso closed the connection; send each command as one line.</source>
        <translation>Eine Weile kam nichts, daher hat Susso die Verbindung geschlossen; schicke jeden Befehl als eine Zeile.</translation>
    </message>
    <message>
        <source>A command is one short line, and this one ran past 4 KiB without ending, so Susso closed the connection.</source>
        <translation>Ein Befehl ist eine kurze Zeile, und dieser lief über 4 KiB ohne Ende, daher hat Susso die Verbindung geschlossen.</translation>
    </message>
</context>
<context>
    <name>SmallOnDeviceWhisperEngine</name>
    <message>
        <source>Whisper small.en isn&apos;t downloaded yet. Settings → Transcription → Download.</source>
        <translation>Whisper small.en ist noch nicht heruntergeladen. Einstellungen → Transkription → Herunterladen.</translation>
    </message>
</context>
<context>
    <name>SoundsSection</name>
    <message>
        <source>Sounds</source>
        <translation>Töne</translation>
    </message>
    <message>
        <source>Play a short sound when Susso starts and stops hearing you</source>
        <translation>Einen kurzen Ton spielen, wenn Susso anfängt und aufhört, dir zuzuhören</translation>
    </message>
    <message>
        <source>The sound is never part of what Susso hears.</source>
        <translation>Der Ton ist nie Teil dessen, was Susso hört.</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
</context>
<context>
    <name>SpeechRecognizer</name>
    <message>
        <source>System speech can&apos;t listen live on this computer.</source>
        <translation>Die Systemerkennung kann auf diesem Rechner nicht live zuhören.</translation>
    </message>
</context>
<context>
    <name>SystemSpeechEngine</name>
    <message>
        <source>System speech doesn&apos;t support “%1” on this computer.</source>
        <translation>Die Systemerkennung kann „%1“ auf diesem Rechner nicht.</translation>
    </message>
    <message>
        <source>The package %1 was installed, but no model for “%2” came with it.</source>
        <translation>Das Paket %1 wurde installiert, brachte aber kein Modell für „%2“ mit.</translation>
    </message>
    <message>
        <source>System speech doesn&apos;t support the selected language on this computer.</source>
        <translation>Die Systemerkennung kann die gewählte Sprache auf diesem Rechner nicht.</translation>
    </message>
</context>
<context>
    <name>TranscriptPanelController</name>
    <message>
        <source>How to let Susso type</source>
        <translation>So darf Susso für dich tippen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Transcribe</source>
        <translation>Transkribieren</translation>
    </message>
</context>
<context>
    <name>TranscriptView</name>
    <message>
        <source>Hide (Esc)</source>
        <translation>Ausblenden (Esc)</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>Zuhören</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Open it up (%1)</source>
        <translation>Aufklappen (%1)</translation>
    </message>
    <message>
        <source>Collapse to a bar (%1)</source>
        <translation>Zur Leiste einklappen (%1)</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Listen</source>
        <translation>Zuhören</translation>
    </message>
    <message>
        <source>Show transcript</source>
        <translation>Mitschrift zeigen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Hide bot</source>
        <translation>Bot ausblenden</translation>
    </message>
    <message>
        <source>Quit Susso</source>
        <translation>Susso beenden</translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation>Zuhören beenden</translation>
    </message>
    <message>
        <source>Show bot</source>
        <translation>Bot einblenden</translation>
    </message>
    <message>
        <source>Susso, listening</source>
        <translation>Susso hört zu</translation>
    </message>
    <message>
        <source>Susso</source>
        <translation>Susso</translation>
    </message>
    <message>
        <source>Copy last transcript</source>
        <translation>Letzte Mitschrift kopieren</translation>
    </message>
    <message>
        <source>Your desktop shows no tray icons, so Susso has no menu at the top of the screen. To open Settings, start Susso again from your applications, or right-click the bot.</source>
        <translation>Dein Desktop zeigt keine Symbole im Infobereich, daher hat Susso oben am Bildschirm kein Menü. Um die Einstellungen zu öffnen, starte Susso noch einmal aus deinen Anwendungen oder klicke mit rechts auf den Bot.</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Couldn&apos;t check for updates. Try again later.</source>
        <translation>Die Suche nach Aktualisierungen hat nicht geklappt. Versuche es später noch einmal.</translation>
    </message>
    <message>
        <source>Susso %1 is available. Update it with your package manager.</source>
        <translation>Susso %1 ist verfügbar. Aktualisiere es mit deiner Paketverwaltung.</translation>
    </message>
    <message>
        <source>Susso is up to date.</source>
        <translation>Susso ist auf dem neuesten Stand.</translation>
    </message>
</context>
<context>
    <name>WavFileWriter</name>
    <message>
        <source>The recording file could not be created: %1.</source>
        <translation>Die Aufnahmedatei ließ sich nicht anlegen: %1.</translation>
    </message>
    <message>
        <source>The recording file could not be written: %1.</source>
        <translation>Die Aufnahmedatei ließ sich nicht schreiben: %1.</translation>
    </message>
</context>
<context>
    <name>WhisperCore</name>
    <message>
        <source>The model load was cancelled.</source>
        <translation>Das Laden des Modells wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <source>Whisper couldn&apos;t load the model at %1. Delete it and download it again.</source>
        <translation>Whisper konnte das Modell unter %1 nicht laden. Lösche es und lade es erneut herunter.</translation>
    </message>
    <message>
        <source>Whisper couldn&apos;t transcribe this recording.</source>
        <translation>Whisper konnte diese Aufnahme nicht transkribieren.</translation>
    </message>
</context>
<context>
    <name>WhisperModelCheck</name>
    <message>
        <source>The Whisper model at %1 is damaged or not a Whisper model (%2). Delete it and download it again.</source>
        <translation>Das Whisper-Modell unter %1 ist beschädigt oder kein Whisper-Modell (%2). Lösche es und lade es erneut herunter.</translation>
    </message>
</context>
<context>
    <name>WordsSection</name>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>Words and names you use, one a line</source>
        <translation>Wörter und Namen, die du verwendest, eins pro Zeile</translation>
    </message>
    <message>
        <source>Words and names you use</source>
        <translation>Wörter und Namen, die du verwendest</translation>
    </message>
    <message>
        <source>Replacements: what is heard, and what to write instead</source>
        <translation>Ersetzungen: was gehört wird und was stattdessen geschrieben wird</translation>
    </message>
    <message>
        <source>write (empty: leave it out)</source>
        <translation>schreiben (leer: weglassen)</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the replacement of %1</source>
        <translation>Ersetzung von %1 entfernen</translation>
    </message>
    <message>
        <source>Add a replacement</source>
        <translation>Ersetzung hinzufügen</translation>
    </message>
    <message>
        <source>Whole words only, in any case; written as you type them here. Every engine&apos;s words go through them.</source>
        <translation>Nur ganze Wörter, in jeder Schreibweise; geschrieben, wie du sie hier eingibst. Die Wörter jeder Engine gehen hindurch.</translation>
    </message>
    <message>
        <source>Spoken punctuation and line breaks</source>
        <translation>Gesprochene Satzzeichen und Zeilenumbrüche</translation>
    </message>
</context>
<context>
    <name>WordsSettings</name>
    <message>
        <source>System speech, your engine now, can&apos;t use this list; your replacements still work.</source>
        <translation>Die Systemerkennung, deine aktuelle Engine, kann diese Liste nicht nutzen; deine Ersetzungen wirken trotzdem.</translation>
    </message>
    <message numerus="yes">
        <source>Only the first %n words are used.</source>
        <translation>
            <numerusform>Nur das erste Wort wird verwendet.</numerusform>
            <numerusform>Nur die ersten %n Wörter werden verwendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Whisper on this computer and OpenAI read about the first 100 words; the rest are not sent to them. ElevenLabs reads them all (it charges extra for this).</source>
        <translation>Whisper auf diesem Rechner und OpenAI lesen etwa die ersten 100 Wörter; der Rest wird ihnen nicht geschickt. ElevenLabs liest alle (und berechnet dafür extra).</translation>
    </message>
    <message>
        <source>System speech can&apos;t use this list.</source>
        <translation>Die Systemerkennung kann diese Liste nicht nutzen.</translation>
    </message>
    <message>
        <source>System speech writes no punctuation: say “comma”, “period” or “full stop”, “question mark”, “exclamation mark”, “colon”, “new line”, “new paragraph”, “open quote” and “close quote”. Whisper and the cloud engines punctuate by themselves; with this on, “new line” and “new paragraph” work with them too.</source>
        <translation>Die Systemerkennung setzt keine Satzzeichen. Sie hört Englisch, also sag „comma“, „period“ oder „full stop“, „question mark“, „exclamation mark“, „colon“, „new line“, „new paragraph“, „open quote“ und „close quote“. Whisper und die Cloud-Engines setzen Satzzeichen selbst; ist dies an, wirken „new line“ und „new paragraph“ auch bei ihnen.</translation>
    </message>
</context>
<context>
    <name>WtypeInput</name>
    <message>
        <source>wtype could not type the text.</source>
        <translation>wtype konnte den Text nicht tippen.</translation>
    </message>
</context>
<context>
    <name>XTestSyntheticInput</name>
    <message>
        <source>The text couldn&apos;t be typed: %1.</source>
        <translation>Der Text ließ sich nicht tippen: %1.</translation>
    </message>
</context>
</TS>
