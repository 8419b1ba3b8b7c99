<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>TConsoleSheet</name>
    <message>
        <source>Konsole</source>
        <translation>Console</translation>
    </message>
</context>
<context>
    <name>TEEEIntPaar</name>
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
</context>
<context>
    <name>TEEERealFeld</name>
    <message>
        <source>Abtastperiode/Sek</source>
        <translation>Sample period/s</translation>
    </message>
</context>
<context>
    <name>TEEERealPaar</name>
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
        <source>Port %1 ist bereits belegt</source>
        <translation>Port %1 is already in use</translation>
    </message>
    <message>
        <source>Adresse %1 ist an diesem Rechner nicht vorhanden</source>
        <translation>Address %1 does not exist on this computer</translation>
    </message>
    <message>
        <source>Eigene Adresse &quot;%1&quot; ist keine IPv4-Adresse</source>
        <translation>Local address &quot;%1&quot; is not an IPv4 address</translation>
    </message>
    <message>
        <source>Port &quot;%1&quot; ist keine Portnummer (0 bis 65535)</source>
        <translation>Port &quot;%1&quot; is not a port number (0 to 65535)</translation>
    </message>
    <message>
        <source>Gegenstelle &quot;%1&quot; ist keine IPv4-Adresse</source>
        <translation>Remote address &quot;%1&quot; is not an IPv4 address</translation>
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
        <source>%1: Gerät nicht gefunden</source>
        <translation>%1: device not found</translation>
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
        <source>%1: ist keine serielle Schnittstelle</source>
        <translation>%1: is not a serial interface</translation>
    </message>
    <message>
        <source>%1: Einstellungen werden nicht unterstützt</source>
        <translation>%1: settings not supported</translation>
    </message>
    <message>
        <source>%1: Verbindung unterbrochen (Gerät entfernt?)</source>
        <translation>%1: connection lost (device removed?)</translation>
    </message>
    <message>
        <source>%1: Fehler %2 (%3)</source>
        <translation>%1: error %2 (%3)</translation>
    </message>
    <message>
        <source>Port bereits belegt</source>
        <translation>port in use</translation>
    </message>
    <message>
        <source>Adresse nicht vorhanden</source>
        <translation>no such address</translation>
    </message>
    <message>
        <source>Adresse ungültig</source>
        <translation>invalid address</translation>
    </message>
    <message>
        <source>Port ungültig</source>
        <translation>invalid port</translation>
    </message>
    <message>
        <source>Gegenstelle ungültig</source>
        <translation>invalid remote</translation>
    </message>
    <message>
        <source>keine Berechtigung</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>Gerät nicht gefunden</source>
        <translation>device not found</translation>
    </message>
    <message>
        <source>Gerät belegt</source>
        <translation>device busy</translation>
    </message>
    <message>
        <source>keine serielle Schnittstelle</source>
        <translation>not a serial interface</translation>
    </message>
    <message>
        <source>Einstellungen nicht unterstützt</source>
        <translation>settings not supported</translation>
    </message>
    <message>
        <source>Gerät entfernt?</source>
        <translation>device removed?</translation>
    </message>
    <message>
        <source>Fehler %1</source>
        <translation>error %1</translation>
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
        <source>Serielle Schnittstelle</source>
        <translation>Serial interface</translation>
    </message>
    <message>
        <source>IP/UDP Socket</source>
        <translation>IP/UDP socket</translation>
    </message>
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
        <source>Keine Schnittstellen verfügbar</source>
        <translation>No interfaces available</translation>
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
        <source>Getrennt</source>
        <translation>Disconnected</translation>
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
        <source>Verbinden</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Trennen</source>
        <translation>Disconnect</translation>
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
        <source>Analog/Digital</source>
        <translation>Analog/Digital</translation>
    </message>
    <message>
        <source>Numerische Anzeige</source>
        <translation>Numeric display</translation>
    </message>
    <message>
        <source>Numerische Ausgabe</source>
        <translation>Numeric output</translation>
    </message>
    <message>
        <source>Analogeanzeige/-schieber</source>
        <translation>Analog display/slider</translation>
    </message>
    <message>
        <source>Balkenanzeige</source>
        <translation>Bar graph</translation>
    </message>
    <message>
        <source>Erweiterte Instr.</source>
        <translation>Extended instr.</translation>
    </message>
    <message>
        <source>E/A-Kanal</source>
        <translation>I/O channel</translation>
    </message>
    <message>
        <source>Dateirekorder</source>
        <translation>File recorder</translation>
    </message>
    <message>
        <source>Zeitdiagramm</source>
        <translation>Time chart</translation>
    </message>
    <message>
        <source>Mehrfach-Zeitdiagramm</source>
        <translation>Multi time chart</translation>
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
        <source>Verbindungstest</source>
        <translation>Connection test</translation>
    </message>
    <message>
        <source>Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden nur Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und gesendet (Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar).</source>
        <translation>Several interfaces can be set up. With the channel filter on, only commands whose channels lie within the given ranges are received (input) and sent (output). Channels #0 to #49 are broadcast channels (never filtered).</translation>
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
        <source>Aufzeichnung</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Datei...</source>
        <translation>File...</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Zeilenumbrüche werden mit &quot;\n&quot; erzeugt.</source>
        <translation>Line breaks are made with &quot;\n&quot;.</translation>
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
        <source>Anhalten</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Mitschnitt</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in &quot;Terminalschnittstelle&quot; ausgewählten Schnittstelle an. Gültige Befehle dieser Schnittstelle werden im rechten Fenster aufgelistet. Das &apos;x&apos; zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde.</source>
        <translation>When active, the terminal shows every incoming character of the interface chosen under &quot;Terminal interface&quot;. Valid commands of this interface are listed in the right-hand window. An &apos;x&apos; means the command was passed on to an instrument.</translation>
    </message>
    <message>
        <source>Ansicht verlassen</source>
        <translation>Leave view</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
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
    <name>uchanneltable</name>
    <message>
        <source>Verwendete Eingangskanäle</source>
        <translation>Input channels in use</translation>
    </message>
    <message>
        <source>Verwendete Ausgangskanäle</source>
        <translation>Output channels in use</translation>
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
        <source>Fehler beim Öffnen der Datei.</source>
        <translation>Error opening the file.</translation>
    </message>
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
        <source>Fehler beim Öffnen der Datei &quot;%1&quot;</source>
        <translation>Error opening the file &quot;%1&quot;</translation>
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
</context>
<context>
    <name>uqdtimechart</name>
    <message>
        <source>Kurvenhintergrund</source>
        <translation>Plot background</translation>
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
