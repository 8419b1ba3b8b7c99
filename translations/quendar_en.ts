<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>TCaptureGroup</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>Sitzung aufzeichnen</source>
        <translation>Record session</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnungen (*.qcap)</source>
        <translation>Session captures (*.qcap)</translation>
    </message>
    <message>
        <source>Nicht aufgezeichnet: %1 ist keine gewöhnliche Datei</source>
        <translation>Not recording: %1 is not a regular file</translation>
    </message>
    <message>
        <source>Nicht aufgezeichnet: %1 (%2)</source>
        <translation>Not recording: %1 (%2)</translation>
    </message>
    <message>
        <source>%1: %2, %3 verloren</source>
        <translation>%1: %2, %3 lost</translation>
    </message>
    <message>
        <source>Beendet: %1, %2, %3 verloren</source>
        <translation>Finished: %1, %2, %3 lost</translation>
    </message>
    <message>
        <source>Schreibfehler: %1</source>
        <translation>Write error: %1</translation>
    </message>
    <message>
        <source>Sitzung</source>
        <translation>Session</translation>
    </message>
</context>
<context>
    <name>TConnectionStatus</name>
    <message>
        <source>Getrennt</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Verbinden...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Verbunden</source>
        <translation>Connected</translation>
    </message>
</context>
<context>
    <name>TConsolePage</name>
    <message>
        <source>Konsole</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>Konsole aktiv</source>
        <translation>Console active</translation>
    </message>
    <message>
        <source>Dateiaufzeichnung</source>
        <translation>File recording</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Anzeige Löschen</source>
        <translation>Clear display</translation>
    </message>
    <message>
        <source>Schrift</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Schriftfarbe</source>
        <translation>Font color</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Aufzeichnung</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Datei...</source>
        <translation>File...</translation>
    </message>
    <message>
        <source>Zeilenumbrüche werden mit &quot;\n&quot; erzeugt.</source>
        <translation>Line breaks are made with &quot;\n&quot;.</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
</context>
<context>
    <name>TConsoleSheet</name>
    <message>
        <source>Konsole</source>
        <translation>Console</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>Über Quendar</source>
        <translation>About Quendar</translation>
    </message>
    <message>
        <source>Quendar - Vorversion</source>
        <translation>Quendar - preview</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Datum: </source>
        <translation>Date: </translation>
    </message>
</context>
<context>
    <name>TInterfaceSheet</name>
    <message>
        <source>Keine Schnittstellen verfügbar</source>
        <translation>No interfaces available</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnungen (*.qcap)</source>
        <translation>Session captures (*.qcap)</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Konsole</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Schnittstelle</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Über Quendar</source>
        <translation>About Quendar</translation>
    </message>
</context>
<context>
    <name>TPBCom</name>
    <message>
        <source>Serielle Schnittstelle</source>
        <translation>Serial interface</translation>
    </message>
</context>
<context>
    <name>TPBMQTT</name>
    <message>
        <source>MQTT-Broker</source>
        <translation>MQTT broker</translation>
    </message>
    <message>
        <source>Werte</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Befehle</source>
        <translation>Commands</translation>
    </message>
</context>
<context>
    <name>TPBReplay</name>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Schleife</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>%1 gesendet (verworfen)</source>
        <translation>%1 sent (discarded)</translation>
    </message>
</context>
<context>
    <name>TPBTCP</name>
    <message>
        <source>TCP-Server</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>TCP-Client</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>Gegenstellen: %1</source>
        <translation>Remotes: %1</translation>
    </message>
    <message>
        <source>abgewiesen: %1</source>
        <translation>refused: %1</translation>
    </message>
</context>
<context>
    <name>TPBUDP</name>
    <message>
        <source>IP/UDP Socket</source>
        <translation>IP/UDP socket</translation>
    </message>
</context>
<context>
    <name>TPasswordPrompt</name>
    <message>
        <source>Passwort</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Passwort für %1 bei %2:</source>
        <translation>Password for %1 at %2:</translation>
    </message>
</context>
<context>
    <name>TPortSettingsForm</name>
    <message>
        <source>Kanalfilter</source>
        <translation>Channel filter</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>active</translation>
    </message>
    <message>
        <source>Bereich 1</source>
        <translation>Range 1</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Bereich 2</source>
        <translation>Range 2</translation>
    </message>
    <message>
        <source>Verfügbare Schnittstellen</source>
        <translation>Available interfaces</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Datenbit</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Parität</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Stoppbit</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>IP-Adresse</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Eigene Adresse</source>
        <translation>Local address</translation>
    </message>
    <message>
        <source>Gegenstelle</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>Datagramme jedes Absenders annehmen (nicht nur der Gegenstelle)</source>
        <translation>Accept datagrams from any sender (not only the remote)</translation>
    </message>
    <message>
        <source>Rolle</source>
        <translation>Role</translation>
    </message>
    <message>
        <source>Als Server</source>
        <translation>As server</translation>
    </message>
    <message>
        <source>Gegenstellen höchstens</source>
        <translation>Remotes at most</translation>
    </message>
    <message>
        <source>nur von</source>
        <translation>only from</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>Client-ID</source>
        <translation>Client ID</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Passwortdatei</source>
        <translation>Password file</translation>
    </message>
    <message>
        <source>CA-Zertifikat</source>
        <translation>CA certificate</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Thema ein</source>
        <translation>Topic in</translation>
    </message>
    <message>
        <source>Thema aus</source>
        <translation>Topic out</translation>
    </message>
    <message>
        <source>QoS</source>
        <translation>QoS</translation>
    </message>
    <message>
        <source>Aufzeichnung</source>
        <translation>Session capture</translation>
    </message>
    <message>
        <source>Andere Datei...</source>
        <translation>Other file...</translation>
    </message>
    <message>
        <source>Nach einem Abbruch jede Sekunde neu verbinden</source>
        <translation>Reconnect every second after a failure</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Gerade</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Ungerade</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Markierung</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Leerzeichen</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Client (verbindet sich mit dem Gerät)</source>
        <translation>Client (connects to the device)</translation>
    </message>
    <message>
        <source>Server (Geräte verbinden sich)</source>
        <translation>Server (devices connect to it)</translation>
    </message>
    <message>
        <source>Befehle (Rahmen)</source>
        <translation>Commands (frames)</translation>
    </message>
    <message>
        <source>Werte (ein Thema je Kanal)</source>
        <translation>Values (one topic per channel)</translation>
    </message>
</context>
<context>
    <name>TReplayControls</name>
    <message>
        <source>Weiter</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Schleife</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
</context>
<context>
    <name>TReplayGroup</name>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
</context>
<context>
    <name>TRibbon</name>
    <message>
        <source>Instrumente</source>
        <translation>Instruments</translation>
    </message>
    <message>
        <source>Werte löschen</source>
        <translation>Clear values</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Vollfenster</source>
        <translation>Full window</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Kompilierstatus</source>
        <translation>Compile state</translation>
    </message>
    <message>
        <source>Manuelle Befehle</source>
        <translation>Manual commands</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Instrumente Hinzufügen</source>
        <translation>Add instruments</translation>
    </message>
    <message>
        <source>Hilfsmittel</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Kanalliste</source>
        <translation>Channel list</translation>
    </message>
    <message>
        <source>Schnittstelle Hinzufügen</source>
        <translation>Add interface</translation>
    </message>
    <message>
        <source>Serielle</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>UDP-Verbindung</source>
        <translation>UDP connection</translation>
    </message>
    <message>
        <source>TCP-Verbindung</source>
        <translation>TCP connection</translation>
    </message>
    <message>
        <source>MQTT-Broker</source>
        <translation>MQTT broker</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Verbindungstest</source>
        <translation>Connection test</translation>
    </message>
    <message>
        <source>Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden nur Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und gesendet (Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar).</source>
        <translation>Several interfaces can be set up. With the channel filter on, only commands whose channels lie within the given ranges are received (input) and sent (output). Channels #0 to #49 are broadcast channels (never filtered).</translation>
    </message>
</context>
<context>
    <name>TRibbonBuilder</name>
    <message>
        <source>Schnittstelle</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Verbinden</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Trennen</source>
        <translation>Disconnect</translation>
    </message>
</context>
<context>
    <name>TRunSheet</name>
    <message>
        <source>Nach Vorne</source>
        <translation>Bring to front</translation>
    </message>
    <message>
        <source>Nach Hinten</source>
        <translation>Send to back</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>TTermPage</name>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Terminal aktiv</source>
        <translation>Terminal active</translation>
    </message>
    <message>
        <source>Terminalschnittstelle:</source>
        <translation>Terminal interface:</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Anzeige Löschen</source>
        <translation>Clear display</translation>
    </message>
    <message>
        <source>Anhalten</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Mitschnitt</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Datei...</source>
        <translation>File...</translation>
    </message>
    <message>
        <source>Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in &quot;Terminalschnittstelle&quot; ausgewählten Schnittstelle an. Gültige Befehle dieser Schnittstelle werden im rechten Fenster aufgelistet. Das &apos;x&apos; zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde.</source>
        <translation>When active, the terminal shows every incoming character of the interface chosen under &quot;Terminal interface&quot;. Valid commands of this interface are listed in the right-hand window. An &apos;x&apos; means the command was passed on to an instrument.</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>»%1« gibt es schon. Anhängen (mit einer Kopfzeile mit Datum, Uhrzeit und Schnittstelle) oder überschreiben?</source>
        <translation>“%1” already exists. Append (with a header line giving date, time and interface) or overwrite?</translation>
    </message>
    <message>
        <source>Anhängen</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>Überschreiben</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Datenträger voll</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>Schreibfehler</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>%1 Bytes nicht geschrieben (%2)</source>
        <translation>%1 bytes not written (%2)</translation>
    </message>
</context>
<context>
    <name>TTerminalSheet</name>
    <message>
        <source>Gefilterte Befehle</source>
        <translation>Filtered commands</translation>
    </message>
    <message>
        <source>verarbeitet</source>
        <translation>processed</translation>
    </message>
</context>
<context>
    <name>TViewMode</name>
    <message>
        <source>Verbinden</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Trennen</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Ansicht verlassen</source>
        <translation>Leave view</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>uchanneltable</name>
    <message>
        <source>Verwendete Eingangskanäle</source>
        <translation>Input channels in use</translation>
    </message>
    <message>
        <source>Verwendete Ausgangskanäle</source>
        <translation>Output channels in use</translation>
    </message>
    <message>
        <source>empfangen</source>
        <translation>received</translation>
    </message>
    <message>
        <source>Seit dem Verbinden empfangene Kanäle</source>
        <translation>Channels received since connecting</translation>
    </message>
    <message>
        <source>Anzeigen erzeugen</source>
        <translation>Create displays</translation>
    </message>
    <message>
        <source>mit Zeitdiagramm</source>
        <translation>with time chart</translation>
    </message>
    <message>
        <source>Kanal %1</source>
        <translation>Channel %1</translation>
    </message>
</context>
<context>
    <name>uchartplot</name>
    <message>
        <source>Daten exportieren…</source>
        <translation>Export data…</translation>
    </message>
</context>
<context>
    <name>ufilehandling</name>
    <message>
        <source>Fehler beim Speichern: Datei kann nicht geöffnet werden.</source>
        <translation>Error saving: the file cannot be opened.</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Quendar Projekt (*.qndr)</source>
        <translation>Quendar project (*.qndr)</translation>
    </message>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Änderungen an »%1« speichern?</source>
        <translation>Save changes to “%1”?</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei (Pipe, Gerät oder Ordner)</source>
        <translation>not a regular file (pipe, device or folder)</translation>
    </message>
    <message>
        <source>keine Leseberechtigung</source>
        <translation>no permission to read</translation>
    </message>
    <message>
        <source>nicht lesbar</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>die Datei ist leer</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>keine Projektdatei (Zeile %1 beginnt keinen Abschnitt)</source>
        <translation>not a project file (line %1 starts no section)</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Datei &quot;%1&quot;: %2</source>
        <translation>Error opening the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>»%1« geladen, %2 beschädigte Zeilen übersprungen</source>
        <translation>“%1” loaded with %2 damaged lines skipped</translation>
    </message>
</context>
<context>
    <name>ufileproblem</name>
    <message>
        <source>keine gewöhnliche Datei (Pipe, Gerät oder Ordner), Aufzeichnung aus</source>
        <translation>not a regular file (pipe, device or folder), recording off</translation>
    </message>
    <message>
        <source>Ordner nicht gefunden, Aufzeichnung aus</source>
        <translation>folder not found, recording off</translation>
    </message>
    <message>
        <source>keine Schreibberechtigung, Aufzeichnung aus</source>
        <translation>no write permission, recording off</translation>
    </message>
    <message>
        <source>kann nicht geöffnet werden, Aufzeichnung aus</source>
        <translation>cannot be opened, recording off</translation>
    </message>
</context>
<context>
    <name>uinstruments</name>
    <message>
        <source>Analogeanzeige/-schieber</source>
        <translation>Analog display/slider</translation>
    </message>
    <message>
        <source>Numerische Anzeige</source>
        <translation>Numeric display</translation>
    </message>
    <message>
        <source>Zeitdiagramm</source>
        <translation>Time chart</translation>
    </message>
    <message>
        <source>Mehrfachzeitdiagramm</source>
        <translation>Multi time chart</translation>
    </message>
    <message>
        <source>Dateirekorder</source>
        <translation>File recorder</translation>
    </message>
    <message>
        <source>E/A-Kanal</source>
        <translation>I/O channel</translation>
    </message>
    <message>
        <source>Balkenanzeige</source>
        <translation>Bar graph</translation>
    </message>
    <message>
        <source>Numerische Ausgabe</source>
        <translation>Numeric output</translation>
    </message>
    <message>
        <source>Fernanzeige</source>
        <translation>Remote label</translation>
    </message>
    <message>
        <source>Zeichenausgabe</source>
        <translation>String send</translation>
    </message>
    <message>
        <source>Taster</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>LED-Anzeige</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Bildanzeige</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Schaltleiste</source>
        <translation>Switch bar</translation>
    </message>
    <message>
        <source>XY-Diagramm</source>
        <translation>XY chart</translation>
    </message>
</context>
<context>
    <name>ulangstrings</name>
    <message>
        <source>Analog/Digital</source>
        <translation>Analog/Digital</translation>
    </message>
    <message>
        <source>Diagramme</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Textinstrumente</source>
        <translation>Text instruments</translation>
    </message>
    <message>
        <source>Schaltinstrumente</source>
        <translation>Switch instruments</translation>
    </message>
    <message>
        <source>Optische Instr.</source>
        <translation>Visual instr.</translation>
    </message>
    <message>
        <source>Erweiterte Instr.</source>
        <translation>Extended instr.</translation>
    </message>
</context>
<context>
    <name>uportfailuretext</name>
    <message>
        <source>Port %1 ist bereits belegt</source>
        <translation>Port %1 is already in use</translation>
    </message>
    <message>
        <source>Port bereits belegt</source>
        <translation>port in use</translation>
    </message>
    <message>
        <source>Adresse %1 ist an diesem Rechner nicht vorhanden</source>
        <translation>Address %1 does not exist on this computer</translation>
    </message>
    <message>
        <source>Adresse nicht vorhanden</source>
        <translation>no such address</translation>
    </message>
    <message>
        <source>Eigene Adresse &quot;%1&quot; ist keine IPv4-Adresse</source>
        <translation>Local address &quot;%1&quot; is not an IPv4 address</translation>
    </message>
    <message>
        <source>Adresse ungültig</source>
        <translation>invalid address</translation>
    </message>
    <message>
        <source>Port &quot;%1&quot; ist keine Portnummer (0 bis 65535)</source>
        <translation>Port &quot;%1&quot; is not a port number (0 to 65535)</translation>
    </message>
    <message>
        <source>Port ungültig</source>
        <translation>invalid port</translation>
    </message>
    <message>
        <source>Gegenstelle &quot;%1&quot; ist keine IPv4-Adresse</source>
        <translation>Remote address &quot;%1&quot; is not an IPv4 address</translation>
    </message>
    <message>
        <source>Gegenstelle ungültig</source>
        <translation>invalid remote</translation>
    </message>
    <message>
        <source>Port der Gegenstelle &quot;%1&quot; ist keine Portnummer (0 bis 65535)</source>
        <translation>Remote port &quot;%1&quot; is not a port number (0 to 65535)</translation>
    </message>
    <message>
        <source>Port %1: keine Berechtigung (Ports unter 1024)</source>
        <translation>Port %1: permission denied (ports below 1024)</translation>
    </message>
    <message>
        <source>keine Berechtigung</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>%1: Gerät nicht gefunden</source>
        <translation>%1: device not found</translation>
    </message>
    <message>
        <source>Gerät nicht gefunden</source>
        <translation>device not found</translation>
    </message>
    <message>
        <source>%1: keine Berechtigung (Gruppe dialout?)</source>
        <translation>%1: permission denied (group dialout?)</translation>
    </message>
    <message>
        <source>%1: wird von einem anderen Programm benutzt</source>
        <translation>%1: in use by another program</translation>
    </message>
    <message>
        <source>Gerät belegt</source>
        <translation>device busy</translation>
    </message>
    <message>
        <source>%1: ist keine serielle Schnittstelle</source>
        <translation>%1: is not a serial interface</translation>
    </message>
    <message>
        <source>keine serielle Schnittstelle</source>
        <translation>not a serial interface</translation>
    </message>
    <message>
        <source>%1: Einstellungen werden nicht unterstützt</source>
        <translation>%1: settings not supported</translation>
    </message>
    <message>
        <source>Einstellungen nicht unterstützt</source>
        <translation>settings not supported</translation>
    </message>
    <message>
        <source>%1: Verbindung unterbrochen (Gerät entfernt?)</source>
        <translation>%1: connection lost (device removed?)</translation>
    </message>
    <message>
        <source>Gerät entfernt?</source>
        <translation>device removed?</translation>
    </message>
    <message>
        <source>%1: Verbindung abgewiesen (nimmt dort niemand Verbindungen an?)</source>
        <translation>%1: connection refused (is anything accepting connections there?)</translation>
    </message>
    <message>
        <source>Verbindung abgewiesen</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>Rechner &quot;%1&quot; nicht gefunden</source>
        <translation>Host &quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>Rechner nicht gefunden</source>
        <translation>host not found</translation>
    </message>
    <message>
        <source>%1: kein Weg zum Rechner (Netz nicht erreichbar)</source>
        <translation>%1: no route to host (network unreachable)</translation>
    </message>
    <message>
        <source>Rechner nicht erreichbar</source>
        <translation>host unreachable</translation>
    </message>
    <message>
        <source>%1: keine Antwort (Zeit abgelaufen)</source>
        <translation>%1: no answer (timed out)</translation>
    </message>
    <message>
        <source>keine Antwort</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>%1: Verbindung von der Gegenstelle beendet</source>
        <translation>%1: connection closed by the remote</translation>
    </message>
    <message>
        <source>von der Gegenstelle beendet</source>
        <translation>closed by the remote</translation>
    </message>
    <message>
        <source>Gegenstelle %1 ist die eigene Adresse: jeder Befehl käme zurück (anderen Port wählen)</source>
        <translation>Remote %1 is the interface&apos;s own address: every command would come back (choose another port)</translation>
    </message>
    <message>
        <source>sendet an sich selbst</source>
        <translation>sends to itself</translation>
    </message>
    <message>
        <source>%1: Broker nicht erreichbar (läuft dort ein MQTT-Broker?)</source>
        <translation>%1: broker unreachable (is an MQTT broker running there?)</translation>
    </message>
    <message>
        <source>Broker nicht erreichbar</source>
        <translation>broker unreachable</translation>
    </message>
    <message>
        <source>%1: der Broker hat die Verbindung abgelehnt</source>
        <translation>%1: the broker refused the connection</translation>
    </message>
    <message>
        <source>vom Broker abgelehnt</source>
        <translation>refused by the broker</translation>
    </message>
    <message>
        <source>Benutzer &quot;%1&quot;: vom Broker nicht zugelassen (Benutzer oder Passwort falsch?)</source>
        <translation>User &quot;%1&quot;: not authorised by the broker (wrong user or password?)</translation>
    </message>
    <message>
        <source>nicht zugelassen</source>
        <translation>not authorised</translation>
    </message>
    <message>
        <source>Thema &quot;%1&quot;: vom Broker nicht erlaubt</source>
        <translation>Topic &quot;%1&quot;: not allowed by the broker</translation>
    </message>
    <message>
        <source>Thema nicht erlaubt</source>
        <translation>topic not allowed</translation>
    </message>
    <message>
        <source>%1: sichere Verbindung fehlgeschlagen (Zertifikat nicht anerkannt?)</source>
        <translation>%1: secure connection failed (certificate not accepted?)</translation>
    </message>
    <message>
        <source>TLS fehlgeschlagen</source>
        <translation>TLS failed</translation>
    </message>
    <message>
        <source>Passwortdatei %1 nicht gefunden</source>
        <translation>Password file %1 not found</translation>
    </message>
    <message>
        <source>Passwortdatei fehlt</source>
        <translation>password file missing</translation>
    </message>
    <message>
        <source>Passwortdatei %1 ist keine gewöhnliche Datei</source>
        <translation>Password file %1 is not a regular file</translation>
    </message>
    <message>
        <source>Passwortdatei ungültig</source>
        <translation>password file invalid</translation>
    </message>
    <message>
        <source>Passwortdatei %1 ist für andere lesbar (nur der Besitzer darf sie lesen: chmod 600)</source>
        <translation>Password file %1 is readable by others (only its owner may read it: chmod 600)</translation>
    </message>
    <message>
        <source>Passwortdatei für andere lesbar</source>
        <translation>password file readable by others</translation>
    </message>
    <message>
        <source>Passwortdatei %1 kann nicht gelesen werden oder ist leer</source>
        <translation>Password file %1 cannot be read or is empty</translation>
    </message>
    <message>
        <source>Passwortdatei nicht lesbar</source>
        <translation>password file unreadable</translation>
    </message>
    <message>
        <source>Benutzer &quot;%1&quot;: kein Passwort (ohne Fenster nur aus einer Passwortdatei)</source>
        <translation>User &quot;%1&quot;: no password (without a window only from a password file)</translation>
    </message>
    <message>
        <source>kein Passwort</source>
        <translation>no password</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnung %1 kann nicht gelesen werden (%2)</source>
        <translation>Session capture %1 cannot be read (%2)</translation>
    </message>
    <message>
        <source>Aufzeichnung nicht lesbar</source>
        <translation>capture unreadable</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnung %1 ist keine gewöhnliche Datei</source>
        <translation>Session capture %1 is not a regular file</translation>
    </message>
    <message>
        <source>keine Datei</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>%1 ist keine Sitzungsaufzeichnung (.qcap)</source>
        <translation>%1 is not a session capture (.qcap)</translation>
    </message>
    <message>
        <source>keine Sitzungsaufzeichnung</source>
        <translation>not a session capture</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnung %1 stammt aus einer neueren Programmversion</source>
        <translation>Session capture %1 comes from a newer program version</translation>
    </message>
    <message>
        <source>neueres Format</source>
        <translation>newer format</translation>
    </message>
    <message>
        <source>Sitzungsaufzeichnung %1 ist beschädigt (Kopf unvollständig)</source>
        <translation>Session capture %1 is damaged (header incomplete)</translation>
    </message>
    <message>
        <source>Aufzeichnung beschädigt</source>
        <translation>capture damaged</translation>
    </message>
    <message>
        <source>%1: Fehler %2 (%3)</source>
        <translation>%1: error %2 (%3)</translation>
    </message>
    <message>
        <source>Fehler %1</source>
        <translation>error %1</translation>
    </message>
    <message>
        <source>Wiedergabe %1</source>
        <translation>Replay %1</translation>
    </message>
    <message>
        <source>Verbindung abgebrochen: %1 – %2</source>
        <translation>Connection lost: %1 – %2</translation>
    </message>
    <message>
        <source>Verbindung fehlgeschlagen: %1 – %2</source>
        <translation>Connection failed: %1 – %2</translation>
    </message>
    <message>
        <source>%1 Datagramme von %2 abgewiesen (nicht die Gegenstelle)</source>
        <translation>%1 datagrams from %2 refused (not the remote address)</translation>
    </message>
</context>
<context>
    <name>upropertyeditor</name>
    <message>
        <source>Eingang</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Bilddatei auswählen</source>
        <translation>Choose picture file</translation>
    </message>
    <message>
        <source>Bildformate (*.png *.bmp *.jpg *.jpeg)</source>
        <translation>Picture formats (*.png *.bmp *.jpg *.jpeg)</translation>
    </message>
</context>
<context>
    <name>uqdanalogdisp</name>
    <message>
        <source>Analoganzeige/-schieber</source>
        <translation>Analog display/slider</translation>
    </message>
    <message>
        <source>Numerischen Wert</source>
        <translation>Numeric value</translation>
    </message>
    <message>
        <source>Skalenbeschriftung</source>
        <translation>Scale labels</translation>
    </message>
    <message>
        <source>Nachkommastellen</source>
        <translation>Decimal places</translation>
    </message>
    <message>
        <source>Feste Kommastellen</source>
        <translation>Fixed decimals</translation>
    </message>
    <message>
        <source>Skalenbereich</source>
        <translation>Scale range</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation>Divisions</translation>
    </message>
    <message>
        <source>Feinteilung</source>
        <translation>Subdivisions</translation>
    </message>
    <message>
        <source>Skalenstärke</source>
        <translation>Scale width</translation>
    </message>
    <message>
        <source>Fein</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Schritte Schieber</source>
        <translation>Slider steps</translation>
    </message>
    <message>
        <source>Zeigerfarbe</source>
        <translation>Needle color</translation>
    </message>
    <message>
        <source>Skalenfarbe</source>
        <translation>Scale color</translation>
    </message>
    <message>
        <source>Skalenhintergrund</source>
        <translation>Scale background</translation>
    </message>
    <message>
        <source>Zeigt den berechneten Eingangswert auf einer analogen Skala an (Modus Eingang) oder arbeitet als Schieberegler (Modus Ausgang), oder beides. Die Eingangswerte müssen numerische (&quot;F&quot;) Befehle sein.
Beispiel: Eingang #5 und Befehl #5F12; zeigen 12 auf der Skala an.</source>
        <translation>Shows the computed input value on an analog scale (mode Input), works as a slider (mode Output), or both. The input values must be numeric (&quot;F&quot;) commands.
Example: input #5 and the command #5F12; show 12 on the scale.</translation>
    </message>
</context>
<context>
    <name>uqdbargraph</name>
    <message>
        <source>Balkenanzeige</source>
        <translation>Bar graph</translation>
    </message>
    <message>
        <source>Skalenbeschriftung</source>
        <translation>Scale labels</translation>
    </message>
    <message>
        <source>Skalenbereich</source>
        <translation>Scale range</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Anzahl Stufen</source>
        <translation>Number of steps</translation>
    </message>
    <message>
        <source>Stufenabstand</source>
        <translation>Step spacing</translation>
    </message>
    <message>
        <source>Randabstand</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source>Y=</source>
        <translation>Y=</translation>
    </message>
    <message>
        <source>Leuchteffekt</source>
        <translation>Glow effect</translation>
    </message>
    <message>
        <source>Leuchtfarbe</source>
        <translation>Glow color</translation>
    </message>
    <message>
        <source>Schattenfarbe</source>
        <translation>Shadow color</translation>
    </message>
    <message>
        <source>Balkenhintergrund</source>
        <translation>Bar background</translation>
    </message>
    <message>
        <source>Die Balkenanzeige ist je nach Modus Anzeige oder Ausgabe. Als Ausgabe sendet sie den Wert, wenn die Maustaste losgelassen wird. Sie verarbeitet und sendet numerische (&quot;F&quot;) Werte.</source>
        <translation>Depending on its mode the bar graph is a display or an output. As an output it sends the value when the mouse button is released. It takes and sends numeric (&quot;F&quot;) values.</translation>
    </message>
    <message>
        <source>Schatteneffekt</source>
        <translation>Shadow effect</translation>
    </message>
</context>
<context>
    <name>uqdbutton</name>
    <message>
        <source>Taster</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Ein-Aus-Signal</source>
        <translation>On/off signal</translation>
    </message>
    <message>
        <source>Beim Drücken des Tasters wird der Wert 1 als numerischer (&quot;F&quot;) Befehl gesendet. Im Modus &quot;Ein-Aus-Signal&quot; sendet das Drücken 1 und das Loslassen 0.
Beispiel: Ausgang #5 ergibt #5F1;</source>
        <translation>Pressing the button sends the value 1 as a numeric (&quot;F&quot;) command. In the mode &quot;On/off signal&quot; pressing sends 1 and releasing sends 0.
Example: output #5 gives #5F1;</translation>
    </message>
</context>
<context>
    <name>uqdcontrols</name>
    <message>
        <source>Abmaße</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Einheit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Name Ausgang</source>
        <translation>Output name</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Ein- und Ausgang</source>
        <translation>Input and output</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Aktiv</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>X =</source>
        <translation>X =</translation>
    </message>
    <message>
        <source>Y =</source>
        <translation>Y =</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Hintergrundfarbe</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source>Rahmenfarbe</source>
        <translation>Frame color</translation>
    </message>
    <message>
        <source>Rahmenbreite</source>
        <translation>Frame width</translation>
    </message>
</context>
<context>
    <name>uqdfilerec</name>
    <message>
        <source>Dateirekorder</source>
        <translation>File recorder</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Nummerierung</source>
        <translation>Numbering</translation>
    </message>
    <message>
        <source>Aufzeichnen</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Zeitstempel</source>
        <translation>Time stamp</translation>
    </message>
    <message>
        <source>Dateiformat</source>
        <translation>File format</translation>
    </message>
    <message>
        <source>csv-kompatibel</source>
        <translation>CSV compatible</translation>
    </message>
    <message>
        <source>Schreibt eingehende numerische Werte in Datei. Optional können die Werte durchnummeriert werden und/oder mit einem Zeitstempel (in Sekunden) versehen werden. Nach dem Öffnen des Projekts und nach &quot;Werte löschen&quot; wird die Datei überschrieben. Ansonsten werden bei mehrmaligem Verbinden die Werte jeweils angehängt.
Die Option &quot;csv-kompatibel&quot; ermöglicht eine Spaltentrennung beim Öffnen der Datei mit Tabellenkalkulationen.</source>
        <translation>Writes incoming numeric values to a file. The values can be numbered and/or given a time stamp (in seconds). After the project is opened and after &quot;Clear values&quot; the file is overwritten; otherwise each new connection appends its values.
The option &quot;CSV compatible&quot; lets spreadsheet programs split the file into columns.</translation>
    </message>
    <message>
        <source>Rekorder</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>Beim Ausführen</source>
        <translation>In run mode</translation>
    </message>
    <message>
        <source>ausblenden</source>
        <translation>hide</translation>
    </message>
    <message>
        <source>Aufgezeichnete Zeilen: %1</source>
        <translation>Lines recorded: %1</translation>
    </message>
</context>
<context>
    <name>uqdinout</name>
    <message>
        <source>Beim Ausführen</source>
        <translation>In run mode</translation>
    </message>
    <message>
        <source>ausblenden</source>
        <translation>hide</translation>
    </message>
    <message>
        <source>Eingehende Werte werden berechnet und sofort an den Ausgang geleitet. Auf diese Weise können von der Gegenstelle ausgelöste Berechungen durchgeführt werden oder auch Werte von einer Schnittstelle an die nächste weitergeleitet werden.
Wenn kein Ausgang angegeben ist, wird der Eingang dennoch berechnet.</source>
        <translation>Incoming values are computed and passed to the output at once. This way the remote side can trigger calculations, or values can be passed on from one interface to the next.
Without an output the input is still computed.</translation>
    </message>
    <message>
        <source>E/A-Kanal</source>
        <translation>I/O channel</translation>
    </message>
</context>
<context>
    <name>uqdled</name>
    <message>
        <source>LED-Anzeige</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Anzahl Farben</source>
        <translation>Number of colors</translation>
    </message>
    <message>
        <source>Nachtfarbe (=0)</source>
        <translation>Off color (=0)</translation>
    </message>
    <message>
        <source>LeuchtFarbe (=%1)</source>
        <translation>Color (=%1)</translation>
    </message>
    <message>
        <source>Eine einzelne LED mit bis zu 10 Leuchtfarben, jede über ihren Index am Eingang wählbar: 0 zeigt die Nachtfarbe, 1 die erste Leuchtfarbe und so fort. Werte dazwischen wählen die nächsthöhere Farbe.</source>
        <translation>A single LED with up to 10 colors, each chosen by its index at the input: 0 shows the off color, 1 the first color and so on. Values in between choose the next higher color.</translation>
    </message>
</context>
<context>
    <name>uqdmultitimechart</name>
    <message>
        <source>Mehrfach-Zeitdiagramm</source>
        <translation>Multi time chart</translation>
    </message>
    <message>
        <source>Eingang Kanal %1</source>
        <translation>Input channel %1</translation>
    </message>
    <message>
        <source>Farbe Messkurve %1</source>
        <translation>Color of curve %1</translation>
    </message>
    <message>
        <source>Aufzeichnung in gleicher Weise wie Zeitdiagramm, jedoch mit vier Kurven, die sich aus der jeweiligen Formel bestimmen. Eine ausgeschaltete Kurve wird weiter aufgezeichnet.</source>
        <translation>Records like the time chart, but with four curves, each computed from its own expression. A curve that is switched off is still recorded.</translation>
    </message>
</context>
<context>
    <name>uqdnumericdisp</name>
    <message>
        <source>Numerische Digitalanzeige</source>
        <translation>Numeric display</translation>
    </message>
    <message>
        <source>Nachkommastellen</source>
        <translation>Decimal places</translation>
    </message>
    <message>
        <source>Feste Kommastellen</source>
        <translation>Fixed decimals</translation>
    </message>
    <message>
        <source>Zeigt die vom Eingangsausdruck berechnete Zahl an. Die Eingangswerte müssen numerische (&quot;F&quot;) Befehle sein.
Beispiel: Eingang #5+1 und Befehl #5F12,3;</source>
        <translation>Shows the number computed by the input expression. The input values must be numeric (&quot;F&quot;) commands.
Example: input #5+1 and the command #5F12,3;</translation>
    </message>
</context>
<context>
    <name>uqdnumericout</name>
    <message>
        <source>Numerische Ausgabe</source>
        <translation>Numeric output</translation>
    </message>
    <message>
        <source>Nur Ganzzahlen</source>
        <translation>Integers only</translation>
    </message>
    <message>
        <source>Sendet Zahlen als numerische (&quot;F&quot;) Befehle an den angegebenen Kanal.
Beispiel: Ausgang #5 und Eingabe 12,3 ergeben den Befehl #5F12,3;</source>
        <translation>Sends numbers as numeric (&quot;F&quot;) commands on the given channel.
Example: output #5 and the entry 12,3 give the command #5F12,3;</translation>
    </message>
</context>
<context>
    <name>uqdpicture</name>
    <message>
        <source>Bildanzeige</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Bildmodus</source>
        <translation>Picture mode</translation>
    </message>
    <message>
        <source>Einpassen</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Feste Breite</source>
        <translation>Fixed width</translation>
    </message>
    <message>
        <source>Feste Höhe</source>
        <translation>Fixed height</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Anzahl Bilder</source>
        <translation>Number of pictures</translation>
    </message>
    <message>
        <source>Bilddatei (=%1)</source>
        <translation>Picture file (=%1)</translation>
    </message>
    <message>
        <source>Anfangswert</source>
        <translation>Initial value</translation>
    </message>
    <message>
        <source>Bildanzeige für PNG, BMP und JPG mit bis zu 10 Bildern, jedes über seinen Index am Eingang wählbar: 0 blendet das Instrument aus, 1 zeigt Bild 1 und so fort; Werte dazwischen werden aufgerundet. Bleibt der Eingang frei, zeigt das Instrument ein festes Bild.
Ein Name ohne Ordner wird neben der Projektdatei gesucht, ein Name mit &quot;:&quot; davor ist ein eingebautes Bild (&quot;:eingang&quot;).</source>
        <translation>Picture display for PNG, BMP and JPG with up to 10 pictures, each chosen by its index at the input: 0 hides the instrument, 1 shows picture 1 and so on; values in between are rounded up. With the input left empty the instrument shows a fixed picture.
A name without a folder is looked for beside the project file; a name starting with &quot;:&quot; is a built-in picture (&quot;:eingang&quot;).</translation>
    </message>
    <message>
        <source>kein eingebautes Bild dieses Namens</source>
        <translation>no built-in picture of this name</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei (Pipe, Gerät oder Ordner)</source>
        <translation>not a regular file (pipe, device or folder)</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>Datei kann nicht geöffnet werden</source>
        <translation>file cannot be opened</translation>
    </message>
    <message>
        <source>Datei größer als 50 MB</source>
        <translation>file larger than 50 MB</translation>
    </message>
    <message>
        <source>kein lesbares Bildformat (PNG, BMP, JPEG)</source>
        <translation>not a readable picture format (PNG, BMP, JPEG)</translation>
    </message>
    <message>
        <source>Bild größer als 9000 × 9000 Pixel</source>
        <translation>picture larger than 9000 × 9000 pixels</translation>
    </message>
    <message>
        <source>Bild kann nicht gelesen werden</source>
        <translation>picture cannot be read</translation>
    </message>
    <message>
        <source>Bildspeicher voll (512 MB für alle Bilder)</source>
        <translation>Picture memory full (512 MB for all pictures)</translation>
    </message>
</context>
<context>
    <name>uqdremotelabel</name>
    <message>
        <source>Fernanzeige</source>
        <translation>Remote label</translation>
    </message>
    <message>
        <source>Zeigt die Zeichenkette (&quot;S&quot;), die auf dem im Eingang angegebenen Kanal ankommt.
Beispiel: Eingang #5 und Befehl #5SEins; zeigen &quot;Eins&quot;.</source>
        <translation>Shows the string (&quot;S&quot;) that arrives on the channel given as input.
Example: input #5 and the command #5SEins; show &quot;Eins&quot;.</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
</context>
<context>
    <name>uqdstringsend</name>
    <message>
        <source>Zeichenausgabe</source>
        <translation>String send</translation>
    </message>
    <message>
        <source>Farbe Schriftfeld</source>
        <translation>Text field color</translation>
    </message>
    <message>
        <source>Sendet eine beliebige, in das Textfeld eingegebene Zeichenkette an den als Ausgang angegebenen Kanal.
Beispiel: Text &quot;Test12&quot; und Ausgang #5 ergeben den Befehl #5STest12;</source>
        <translation>Sends any string typed into the text field on the channel given as output.
Example: the text &quot;Test12&quot; and output #5 give the command #5STest12;</translation>
    </message>
</context>
<context>
    <name>uqdswitch</name>
    <message>
        <source>Schalterleiste</source>
        <translation>Switch bar</translation>
    </message>
    <message>
        <source>XOR - Radioleiste</source>
        <translation>XOR - radio bar</translation>
    </message>
    <message>
        <source>DIP-Schalter</source>
        <translation>DIP switches</translation>
    </message>
    <message>
        <source>Schaltflächen</source>
        <translation>Switches</translation>
    </message>
    <message>
        <source>Beschriftung (=%1)</source>
        <translation>Label (=%1)</translation>
    </message>
    <message>
        <source>Eine Leiste aus 1 bis 10 Schaltern, die beim Anklicken einen numerischen (&quot;F&quot;) Befehl an den Ausgangskanal sendet.

XOR - Radioleiste: genau ein Schalter ist gedrückt; gesendet wird seine Nummer (ab 0). Beispiel: Ausgang #5, der dritte Schalter von links oder oben sendet #5F2;

Schalterleiste: jeder Schalter schaltet für sich; gesendet wird seine Nummer und dahinter 1 (gedrückt) oder 0 (gelöst). Beispiel: der dritte Schalter sendet #5F20;, wenn er vorher gedrückt war, sonst #5F21;

DIP-Schalter: jeder Schalter schaltet für sich; gesendet wird die Summe von 2 hoch Nummer über alle gedrückten Schalter. Beispiel: Schalter 0 und 2 gedrückt ergeben 5 (= 1 + 4), also #5F5;</source>
        <translation>A bar of 1 to 10 switches that sends a numeric (&quot;F&quot;) command on the output channel when clicked.

XOR - radio bar: exactly one switch is down; its number (from 0) is sent. Example: output #5, the third switch from the left or the top sends #5F2;

Switch bar: each switch toggles on its own; its number is sent followed by 1 (down) or 0 (up). Example: the third switch sends #5F20; when it was down before, otherwise #5F21;

DIP switches: each switch toggles on its own; the sum of 2 to the power of the number of every switch that is down is sent. Example: switches 0 and 2 down give 5 (= 1 + 4), so #5F5;</translation>
    </message>
    <message>
        <source>Aus</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>On</translation>
    </message>
</context>
<context>
    <name>uqdtimechart</name>
    <message>
        <source>Kurvenhintergrund</source>
        <translation>Plot background</translation>
    </message>
    <message>
        <source>Speichergrenze erreicht: %1 älteste Messwerte verworfen</source>
        <translation>Memory limit reached: %1 oldest samples discarded</translation>
    </message>
    <message>
        <source>%1 Messwerte verloren (Anzeige zu lange blockiert)</source>
        <translation>%1 samples lost (display blocked too long)</translation>
    </message>
    <message>
        <source>Daten exportieren</source>
        <translation>Export data</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Die Datei konnte nicht geschrieben werden.</source>
        <translation>The file could not be written.</translation>
    </message>
    <message>
        <source>Zeitdiagramm</source>
        <translation>Time chart</translation>
    </message>
    <message>
        <source>Farbe Messkurve</source>
        <translation>Curve color</translation>
    </message>
    <message>
        <source>Zeichnet Zahlenwerte (&quot;F&quot;) auf, die sich aus der in Eingang definierten Berechnungsvorschrift bestimmen. Die Werte werden mit der Abtastperiode abgetastet, solange die Schnittstellen verbunden sind.
Mausrad: Zeitachse zoomen, Ziehen: verschieben, Doppelklick: wieder der neuesten Seite folgen.</source>
        <translation>Records numeric values (&quot;F&quot;) computed by the expression given as input. The values are sampled at the sample period while the interfaces are connected.
Mouse wheel: zoom the time axis, drag: pan, double-click: follow the newest values again.</translation>
    </message>
    <message>
        <source>Abtastperiode/Sek</source>
        <translation>Sample period/s</translation>
    </message>
    <message>
        <source>Zeitskala X</source>
        <translation>Time scale X</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Werteskala Y</source>
        <translation>Value scale Y</translation>
    </message>
    <message>
        <source>Skalenteilung</source>
        <translation>Scale divisions</translation>
    </message>
    <message>
        <source>Zeit X</source>
        <translation>Time X</translation>
    </message>
    <message>
        <source>Wert Y</source>
        <translation>Value Y</translation>
    </message>
    <message>
        <source>Abtastung nicht gestartet: kein Thread verfügbar</source>
        <translation>Sampling not started: no thread available</translation>
    </message>
</context>
<context>
    <name>uqdxychart</name>
    <message>
        <source>Kurve %1</source>
        <translation>Curve %1</translation>
    </message>
    <message>
        <source>XY-Diagramm</source>
        <translation>XY chart</translation>
    </message>
    <message>
        <source>Anzahl Kurven</source>
        <translation>Number of curves</translation>
    </message>
    <message>
        <source>Kurve %1 X</source>
        <translation>Curve %1 X</translation>
    </message>
    <message>
        <source>Kurve %1 Y</source>
        <translation>Curve %1 Y</translation>
    </message>
    <message>
        <source>Farbe Kurve %1</source>
        <translation>Color of curve %1</translation>
    </message>
    <message>
        <source>Spur (Punkte)</source>
        <translation>Trail (points)</translation>
    </message>
    <message>
        <source>Bereich X</source>
        <translation>Range X</translation>
    </message>
    <message>
        <source>Bereich Y</source>
        <translation>Range Y</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Linien</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Zeichnet für jede Kurve den Wert Y über dem Wert X, beide im selben Augenblick mit der Abtastperiode abgetastet, solange die Schnittstellen verbunden sind. Die Spur hält die letzten Punkte.
Mausrad: zoomen, Ziehen: verschieben, Doppelklick: wieder die Bereiche zeigen.</source>
        <translation>Plots, for every curve, the value Y against the value X, both sampled at the same moment at the sampling period while the interfaces are connected. The trail keeps the latest points.
Mouse wheel: zoom, drag: pan, double-click: show the ranges again.</translation>
    </message>
</context>
<context>
    <name>usheetbckgnd</name>
    <message>
        <source>Blatthintergrund</source>
        <translation>Sheet background</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>Run mode</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit mode</translation>
    </message>
    <message>
        <source>Bildmodus</source>
        <translation>Picture mode</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Feste Breite</source>
        <translation>Fixed width</translation>
    </message>
    <message>
        <source>Feste Höhe</source>
        <translation>Fixed height</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Bilddatei</source>
        <translation>Picture file</translation>
    </message>
    <message>
        <source>Hintergrundfarben und Hintergrundbild.
Die Einstellungen beziehen sich nur auf das aktuelle Blatt. Weitere Blätter werden getrennt eingestellt.</source>
        <translation>Background colors and background picture.
The settings apply to the current sheet only. Other sheets are set separately.</translation>
    </message>
</context>
<context>
    <name>utableiste</name>
    <message>
        <source>Blatt</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>Neues Blatt</source>
        <translation>New sheet</translation>
    </message>
    <message>
        <source>Blatt Löschen</source>
        <translation>Delete sheet</translation>
    </message>
    <message>
        <source>Nach Links</source>
        <translation>Move left</translation>
    </message>
    <message>
        <source>Nach Rechts</source>
        <translation>Move right</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
</context>
</TS>
