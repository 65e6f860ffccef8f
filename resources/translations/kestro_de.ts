<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Kestro</name>
    <message>
        <source>langcode</source>
        <translation>de</translation>
    </message>
    <message>
        <source>fold here</source>
        <translation>hier falten</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Widerrufen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Fill the gaps with the following words</source>
        <translation>Fülle die Lücken mit den folgenden Wörtern</translation>
    </message>
    <message>
        <source>and bring the paragraphs into the correct order</source>
        <translation>und bringe die Absätze in die richtige Reihenfolge</translation>
    </message>
    <message>
        <source>Gap every %@-nth word</source>
        <translation>Jedes %@-te Wort eine Lücke</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Invalid file path.</source>
        <translation>Ungültiger Dateipfad.</translation>
    </message>
    <message>
        <source>Please choose a valid file path.</source>
        <translation>Bitte einen gültigen Dateipfad wählen.</translation>
    </message>
    <message>
        <source>“%1” could not be read: %2</source>
        <translation>„%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it is neither a file nor a folder</source>
        <translation>es ist weder eine Datei noch ein Ordner</translation>
    </message>
    <message>
        <source>its folders nest too deeply</source>
        <translation>seine Ordner sind zu tief verschachtelt</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>“%1” could not be saved: %2. The version on disk is unchanged.</source>
        <translation>„%1“ konnte nicht gesichert werden: %2. Die gesicherte Fassung ist unverändert.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>“%1” has not been saved to a file yet.</source>
        <translation>„%1“ wurde noch nicht in einer Datei gesichert.</translation>
    </message>
    <message>
        <source>“%1” has no saved version to revert to.</source>
        <translation>Von „%1“ gibt es keine gesicherte Fassung, zu der zurückgekehrt werden kann.</translation>
    </message>
    <message>
        <source>This package is not a Kestro document: %@</source>
        <translation>Dieses Paket ist kein Kestro-Dokument: %@</translation>
    </message>
    <message>
        <source>“%@” is not a Kestro document: %@</source>
        <translation>„%@“ ist kein Kestro-Dokument: %@</translation>
    </message>
    <message>
        <source>%@ is missing</source>
        <translation>%@ fehlt</translation>
    </message>
    <message>
        <source>%@ is a folder, not a file</source>
        <translation>%@ ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>%@ is not a settings archive (%@)</source>
        <translation>%@ ist kein Einstellungsarchiv (%@)</translation>
    </message>
    <message>
        <source>the settings archive does not hold a map of settings</source>
        <translation>das Einstellungsarchiv enthält keine Zuordnung von Einstellungen</translation>
    </message>
    <message>
        <source>the settings archive holds no %@</source>
        <translation>im Einstellungsarchiv fehlt %@</translation>
    </message>
    <message>
        <source>the setting “%@” of %@ does not hold a value of the type “%@”</source>
        <translation>die Einstellung „%@“ von %@ hat keinen Wert vom Typ „%@“</translation>
    </message>
    <message>
        <source>%@ is not UTF-8 text</source>
        <translation>%@ ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>it is a named pipe (FIFO), not a folder</source>
        <translation>es ist eine benannte Pipe (FIFO), kein Ordner</translation>
    </message>
    <message>
        <source>it is a device, not a folder</source>
        <translation>es ist ein Gerät, kein Ordner</translation>
    </message>
    <message>
        <source>%1 is a named pipe (FIFO), not a file</source>
        <translation>%1 ist eine benannte Pipe (FIFO), keine Datei</translation>
    </message>
    <message>
        <source>%1 is a device, not a file</source>
        <translation>%1 ist ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is a link that leads out of the package</source>
        <translation>%1 ist ein Verweis, der aus dem Paket hinausführt</translation>
    </message>
    <message>
        <source>%1 is a link that leads round in a loop</source>
        <translation>%1 ist ein Verweis, der im Kreis führt</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB</source>
        <translation>%1 ist größer als %2 MiB</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes</source>
        <translation>%1 ist größer als %2 Byte</translation>
    </message>
    <message>
        <source>%1 could not be carried over: %2</source>
        <translation>%1 konnte nicht übernommen werden: %2</translation>
    </message>
    <message>
        <source>“%1” cannot be opened: %2.</source>
        <translation>„%1“ kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>it is a file, not a Kestro package folder</source>
        <translation>es ist eine Datei, kein Kestro-Paketordner</translation>
    </message>
</context>
</TS>
