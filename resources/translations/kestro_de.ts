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
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Fill the gaps with the following words</source>
        <translation>Füllen Sie die Lücken mit den folgenden Wörtern</translation>
    </message>
    <message>
        <source>and bring the paragraphs into the correct order</source>
        <translation>und bringen Sie die Absätze in die richtige Reihenfolge</translation>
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
        <source>The changes made in the preview of “%@” will be lost.</source>
        <translation>Die Änderungen in der Vorschau von „%@“ gehen verloren.</translation>
    </message>
    <message>
        <source>Saving keeps the text and the settings, not what was typed or formatted in the preview. To keep those changes, print the exercise or export it as RTF before closing.</source>
        <translation>Beim Speichern bleiben der Text und die Einstellungen erhalten, nicht aber, was in der Vorschau getippt oder formatiert wurde. Um diese Änderungen zu behalten, drucken Sie die Übung oder exportieren Sie sie als RTF, bevor Sie schließen.</translation>
    </message>
    <message>
        <source>Close Anyway</source>
        <translation>Trotzdem schließen</translation>
    </message>
    <message>
        <source>Move the slider to choose n</source>
        <translation>Wählen Sie n mit dem Regler</translation>
    </message>
    <message>
        <source>changes in the preview</source>
        <translation>Änderungen in der Vorschau</translation>
    </message>
    <message>
        <source>changes in the document and in the preview</source>
        <translation>Änderungen im Dokument und in der Vorschau</translation>
    </message>
    <message>
        <source>The changes made in the preview are not part of the document.</source>
        <translation>Die Änderungen in der Vorschau gehören nicht zum Dokument.</translation>
    </message>
    <message>
        <source>Saving stored the text and the settings. What was typed or formatted in the preview is printed and goes into the PDF and the RTF file, but it is not saved; a change of the text or a setting makes the preview anew without it.</source>
        <translation>Gespeichert wurden der Text und die Einstellungen. Was in der Vorschau getippt oder formatiert wurde, wird gedruckt und steht in der PDF- und der RTF-Datei, aber es wird nicht gespeichert; nach einer Änderung des Textes oder einer Einstellung wird die Vorschau ohne diese Änderungen neu erstellt.</translation>
    </message>
    <message>
        <source>The changes made in the preview of “%@” are lost either way: saving keeps the text and the settings, not what was typed or formatted in the preview. To keep those changes, print the exercise or export it as RTF first.</source>
        <translation>Die Änderungen in der Vorschau von „%@“ gehen in jedem Fall verloren: Beim Speichern bleiben der Text und die Einstellungen erhalten, nicht aber, was in der Vorschau getippt oder formatiert wurde. Um diese Änderungen zu behalten, drucken Sie die Übung zuerst oder exportieren Sie sie als RTF.</translation>
    </message>
    <message>
        <source>Export Anyway</source>
        <translation>Trotzdem exportieren</translation>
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
        <translation>Bitte wählen Sie einen gültigen Dateipfad.</translation>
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
        <source>its folders nest more than %1 deep</source>
        <translation>seine Ordner sind mehr als %1 Ebenen tief verschachtelt</translation>
    </message>
    <message>
        <source>another program is saving into the folder “%1”</source>
        <translation>ein anderes Programm speichert gerade in den Ordner „%1“</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>“%1” could not be saved: %2. The version on disk is unchanged.</source>
        <translation>„%1“ konnte nicht gespeichert werden: %2. Die gespeicherte Version ist unverändert.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>“%1” has not been saved to a file yet.</source>
        <translation>„%1“ wurde noch nicht in einer Datei gespeichert.</translation>
    </message>
    <message>
        <source>“%1” has no saved version to revert to.</source>
        <translation>Von „%1“ gibt es keine gespeicherte Version, zu der zurückgekehrt werden kann.</translation>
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
        <source>it is a folder without %@ and %@, not a document package</source>
        <translation>es ist ein Ordner ohne %@ und %@, kein Dokumentpaket</translation>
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
        <source>%1$@: “%2$@” held %3$@, which is none of its choices; it is now set to “%4$@”.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, was keine der Möglichkeiten ist; eingestellt ist jetzt „%4$@“.</translation>
    </message>
    <message>
        <source>%1$@: “%2$@” held %3$@, which lies outside the slider’s range from %4$@ to %5$@; it is now set to %6$@.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, was außerhalb des Schiebereglers von %4$@ bis %5$@ liegt; eingestellt ist jetzt %6$@.</translation>
    </message>
    <message>
        <source>%1$@: “%2$@” held %3$@, which is no stop of the slider; it is now set to %4$@.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, was keine Stufe des Schiebereglers ist; eingestellt ist jetzt %4$@.</translation>
    </message>
    <message>
        <source>%1$@: “%2$@” held %3$@, which is not a number; it is now set to %4$@.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, was keine Zahl ist; eingestellt ist jetzt %4$@.</translation>
    </message>
    <message>
        <source>%1$@: “%2$@” held %3$@, which means neither on nor off; the box is now ticked.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, was weder „an“ noch „aus“ bedeutet; das Kästchen ist jetzt angekreuzt.</translation>
    </message>
    <message>
        <source>%1$@: “%2$@” held %3$@, which means neither on nor off; the box is now unticked.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, was weder „an“ noch „aus“ bedeutet; das Kästchen ist jetzt nicht angekreuzt.</translation>
    </message>
    <message>
        <source>%1$@: “%2$@” held %3$@, which is not a text; the field is now empty.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, was kein Text ist; das Feld ist jetzt leer.</translation>
    </message>
    <message>
        <source>%1$@: “%2$@” held %3$@, which is not a text; the field now holds “%4$@”.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, was kein Text ist; im Feld steht jetzt „%4$@“.</translation>
    </message>
    <message>
        <source>%1$@: “%2$@” held %3$@, which is no character to draw a gap with; the field now holds “%4$@”.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, was kein Zeichen ist, mit dem sich eine Lücke zeichnen lässt; im Feld steht jetzt „%4$@“.</translation>
    </message>
    <message>
        <source>%1$@: the internal setting “%2$@” held %3$@, which does not fit it; it is now %4$@.</source>
        <translation>%1$@: Die interne Einstellung „%2$@“ enthielt %3$@, was nicht zu ihr passt; jetzt gilt %4$@.</translation>
    </message>
    <message>
        <source>“%@”</source>
        <translation>„%@“</translation>
    </message>
    <message>
        <source>a yes-or-no value</source>
        <translation>einen Ja-Nein-Wert</translation>
    </message>
    <message>
        <source>an invalid number</source>
        <translation>eine ungültige Zahl</translation>
    </message>
    <message>
        <source>a list</source>
        <translation>eine Liste</translation>
    </message>
    <message>
        <source>a table of values</source>
        <translation>eine Wertetabelle</translation>
    </message>
    <message>
        <source>data of an unknown kind (%@)</source>
        <translation>Daten unbekannter Art (%@)</translation>
    </message>
    <message>
        <source>on</source>
        <translation>an</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Gap every n-th word</source>
        <translation>Jedes n-te Wort eine Lücke</translation>
    </message>
    <message>
        <source>Some settings of “%@” could not be used and are at their defaults.</source>
        <translation>Einige Einstellungen von „%@“ waren nicht verwendbar und stehen auf ihren Standardwerten.</translation>
    </message>
    <message>
        <source>Saving the document stores the values now in use.</source>
        <translation>Beim Speichern des Dokuments werden die jetzt verwendeten Werte geschrieben.</translation>
    </message>
    <message>
        <source>%@ is not UTF-8 text</source>
        <translation>%@ ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the text is %@ characters long, more than the %@ a document holds</source>
        <translation>der Text ist %@ Zeichen lang, mehr als die %@, die ein Dokument fasst</translation>
    </message>
    <message>
        <source>the settings cannot be written to %@: %@</source>
        <translation>die Einstellungen können nicht in %@ geschrieben werden: %@</translation>
    </message>
    <message>
        <source>The text cannot be longer than %@ characters.</source>
        <translation>Der Text kann nicht länger als %@ Zeichen sein.</translation>
    </message>
    <message>
        <source>Inserting %@ characters would make it %@ characters long. Nothing was inserted; the text is as it was.</source>
        <translation>Mit %@ eingefügten Zeichen wäre er %@ Zeichen lang. Es wurde nichts eingefügt; der Text ist, wie er war.</translation>
    </message>
    <message>
        <source>The HTML cannot be read.</source>
        <translation>Das HTML kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>It is longer or more deeply nested than the program reads. Nothing was inserted; the text is as it was.</source>
        <translation>Es ist länger oder tiefer verschachtelt, als das Programm liest. Es wurde nichts eingefügt; der Text ist, wie er war.</translation>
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
    <message>
        <source>About %@</source>
        <translation>Über %@</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quit %@</source>
        <translation>%@ beenden</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>New from template…</source>
        <translation>Neu aus Vorlage…</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Öffnen…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Speichern…</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Speichern unter…</translation>
    </message>
    <message>
        <source>Revert to Saved</source>
        <translation>Zurück zur gespeicherten Version</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>RTF …</source>
        <translation>RTF …</translation>
    </message>
    <message>
        <source>Word …</source>
        <translation>Word …</translation>
    </message>
    <message>
        <source>Page Setup…</source>
        <translation>Papierformat…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken…</translation>
    </message>
    <message>
        <source>Turn selection into gap</source>
        <translation>Auswahl in Lücke verwandeln</translation>
    </message>
    <message>
        <source>Remove all gaps</source>
        <translation>Alle Lücken entfernen</translation>
    </message>
    <message>
        <source>Show Source</source>
        <translation>Ausgangstext anzeigen</translation>
    </message>
    <message>
        <source>Show Preview</source>
        <translation>Vorschau anzeigen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Paste and Match Style</source>
        <translation>Einfügen und Stil anpassen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Debug Views</source>
        <translation>Ansichten ausgeben</translation>
    </message>
    <message>
        <source>Debug SourceTextView</source>
        <translation>Textansicht ausgeben</translation>
    </message>
    <message>
        <source>Add Debug Text</source>
        <translation>Testtext einfügen</translation>
    </message>
    <message>
        <source>Add Debug Text - de</source>
        <translation>Testtext einfügen - de</translation>
    </message>
    <message>
        <source>Add Debug Text - en</source>
        <translation>Testtext einfügen - en</translation>
    </message>
    <message>
        <source>Add Numbered Debug Text</source>
        <translation>Nummerierten Testtext einfügen</translation>
    </message>
    <message>
        <source>Add Paragraph Debug Text</source>
        <translation>Testtext mit Absätzen einfügen</translation>
    </message>
    <message>
        <source>Add MC Debug Text</source>
        <translation>Multiple-Choice-Testtext einfügen</translation>
    </message>
    <message>
        <source>Log Caret Position</source>
        <translation>Position der Einfügemarke ausgeben</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Show Fonts</source>
        <translation>Schriften einblenden</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Bigger</source>
        <translation>Größer</translation>
    </message>
    <message>
        <source>Smaller</source>
        <translation>Kleiner</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>Blocksatz</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Show Ruler</source>
        <translation>Lineal einblenden</translation>
    </message>
    <message>
        <source>Copy Ruler</source>
        <translation>Lineal kopieren</translation>
    </message>
    <message>
        <source>Paste Ruler</source>
        <translation>Lineal einfügen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Show nth-test</source>
        <translation>Jedes-n-te-Wort-Test anzeigen</translation>
    </message>
    <message>
        <source>Show tagger</source>
        <translation>Wortarten anzeigen</translation>
    </message>
    <message>
        <source>Show c-test</source>
        <translation>C-Test anzeigen</translation>
    </message>
    <message>
        <source>Show gap setup</source>
        <translation>Lücken einrichten</translation>
    </message>
    <message>
        <source>Show hint setup</source>
        <translation>Hinweise einrichten</translation>
    </message>
    <message>
        <source>Show task setup</source>
        <translation>Aufgabe einrichten</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoomen</translation>
    </message>
    <message>
        <source>Bring All To Front</source>
        <translation>Alle nach vorne bringen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>%@ Help</source>
        <translation>%@-Hilfe</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Choose a template…</source>
        <translation>Vorlage auswählen…</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Ausgangstext</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Words: %@</source>
        <translation>Wörter: %@</translation>
    </message>
    <message>
        <source>Characters: %@</source>
        <translation>Zeichen: %@</translation>
    </message>
    <message>
        <source>The command “%1” could not be completed.</source>
        <translation>Der Befehl „%1“ konnte nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>A new document could not be made.</source>
        <translation>Ein neues Dokument konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>No window was opened for it.</source>
        <translation>Es wurde kein Fenster dafür geöffnet.</translation>
    </message>
    <message>
        <source>No new document could be made from “%1”.</source>
        <translation>Aus „%1“ konnte kein neues Dokument erstellt werden.</translation>
    </message>
    <message>
        <source>The document “%1” could not be opened.</source>
        <translation>Das Dokument „%1“ konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The document “%1” could not be saved.</source>
        <translation>Das Dokument „%1“ konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The package on disk is unchanged, and the document keeps its changes.</source>
        <translation>Das Paket auf dem Datenträger ist unverändert, und das Dokument behält seine Änderungen.</translation>
    </message>
    <message>
        <source>“%1” is open in another window.</source>
        <translation>„%1“ ist in einem anderen Fenster geöffnet.</translation>
    </message>
    <message>
        <source>The document “%1” could not be reverted.</source>
        <translation>Das Dokument „%1“ konnte nicht auf die gespeicherte Version zurückgesetzt werden.</translation>
    </message>
    <message>
        <source>The document is as it was before.</source>
        <translation>Das Dokument ist so wie zuvor.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>RTF documents (*.rtf)</source>
        <translation>RTF-Dokumente (*.rtf)</translation>
    </message>
    <message>
        <source>Word documents (*.docx)</source>
        <translation>Word-Dokumente (*.docx)</translation>
    </message>
    <message>
        <source>%1 documents (*.%2)</source>
        <translation>%1-Dokumente (*.%2)</translation>
    </message>
    <message>
        <source>%1 document</source>
        <translation>%1-Dokument</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Do you want to save the changes you made in the document “%1”?</source>
        <translation>Möchten Sie die Änderungen im Dokument „%1“ speichern?</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don’t save them.</source>
        <translation>Ihre Änderungen gehen verloren, wenn Sie sie nicht speichern.</translation>
    </message>
    <message>
        <source>Don’t Save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>Do you want to revert to the most recently saved version of the document “%1”?</source>
        <translation>Möchten Sie das Dokument „%1“ auf die zuletzt gespeicherte Version zurücksetzen?</translation>
    </message>
    <message>
        <source>The file has been changed by another program. Save anyway?</source>
        <translation>Die Datei wurde von einem anderen Programm geändert. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>Saving the document “%1” replaces what the other program wrote.</source>
        <translation>Wenn Sie das Dokument „%1“ speichern, wird ersetzt, was das andere Programm geschrieben hat.</translation>
    </message>
    <message>
        <source>Save Anyway</source>
        <translation>Trotzdem speichern</translation>
    </message>
    <message>
        <source>Your current changes will be lost.</source>
        <translation>Ihre aktuellen Änderungen gehen verloren.</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>“%1” already exists. Do you want to replace it?</source>
        <translation>„%1“ existiert bereits. Möchten Sie es ersetzen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Credits total: %@cr</source>
        <translation>Punkte insgesamt: %@</translation>
    </message>
    <message>
        <source>%@cr</source>
        <translation>%@ P.</translation>
    </message>
    <message>
        <source>key</source>
        <translation>Lösungsschlüssel</translation>
    </message>
    <message>
        <source>Paragraph</source>
        <translation>Absatz</translation>
    </message>
    <message>
        <source>The RTF file could not be written.</source>
        <translation>Die RTF-Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The Word file could not be written.</source>
        <translation>Die Word-Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>“%@” could not be written: %@. A file already there under this name is unchanged.</source>
        <translation>„%@“ konnte nicht geschrieben werden: %@. Eine Datei, die schon unter diesem Namen dort war, ist unverändert.</translation>
    </message>
    <message>
        <source>The document could not be printed.</source>
        <translation>Das Dokument konnte nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>The document has no window to build the exercise in.</source>
        <translation>Das Dokument hat kein Fenster, in dem die Übung erstellt werden kann.</translation>
    </message>
    <message>
        <source>Nothing was printed.</source>
        <translation>Es wurde nichts gedruckt.</translation>
    </message>
    <message>
        <source>Gaps</source>
        <translation>Lücken</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>Sentences</source>
        <translation>Sätze</translation>
    </message>
    <message>
        <source>Reading time</source>
        <translation>Lesezeit</translation>
    </message>
    <message>
        <source>The Word file “%@” could not be written: %@. A file already there under this name is unchanged.</source>
        <translation>Die Word-Datei „%@“ konnte nicht geschrieben werden: %@. Eine Datei, die schon unter diesem Namen dort war, ist unverändert.</translation>
    </message>
    <message>
        <source>no file was chosen</source>
        <translation>es wurde keine Datei gewählt</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Size gaps</source>
        <translation>Lücken bemessen</translation>
    </message>
    <message>
        <source>proportionally</source>
        <translation>proportional</translation>
    </message>
    <message>
        <source>equally</source>
        <translation>gleich lang</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source> * word-length</source>
        <translation> * Wortlänge</translation>
    </message>
    <message>
        <source>Length of gaps</source>
        <translation>Länge der Lücken</translation>
    </message>
    <message>
        <source>Gap fill character: </source>
        <translation>Füllzeichen der Lücken: </translation>
    </message>
    <message>
        <source>Number gaps</source>
        <translation>Lücken nummerieren</translation>
    </message>
    <message>
        <source>Hint multiple words</source>
        <translation>Lücke je Wort teilen</translation>
    </message>
    <message>
        <source>Hint multiple words in gap with whitespace</source>
        <translation>Eine Lösung aus mehreren Wörtern bekommt eine Lücke je Wort, so sieht man, wie viele Wörter fehlen</translation>
    </message>
    <message>
        <source>credits</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Show credits behind gaps</source>
        <translation>Punkte hinter den Lücken zeigen</translation>
    </message>
    <message>
        <source>Show hints…</source>
        <translation>Hinweise zeigen…</translation>
    </message>
    <message>
        <source>before text</source>
        <translation>vor dem Text</translation>
    </message>
    <message>
        <source>behind gaps (grammar tests, mc tests)</source>
        <translation>hinter den Lücken (Grammatiktests, MC-Tests)</translation>
    </message>
    <message>
        <source>behind text (with folding mark)</source>
        <translation>nach dem Text (mit Faltmarke)</translation>
    </message>
    <message>
        <source>behind text (no folding mark)</source>
        <translation>nach dem Text (ohne Faltmarke)</translation>
    </message>
    <message>
        <source>no hints</source>
        <translation>keine Hinweise</translation>
    </message>
    <message>
        <source>distractors</source>
        <translation>Ablenker</translation>
    </message>
    <message>
        <source>Add distractors (enter separated by comma)</source>
        <translation>Ablenker hinzufügen (durch Kommas getrennt)</translation>
    </message>
    <message>
        <source>Random distractors from text</source>
        <translation>Zufallsablenker aus dem Text</translation>
    </message>
    <message>
        <source>Add random text distractors</source>
        <translation>Zufällige Wörter des Textes als Ablenker hinzufügen</translation>
    </message>
    <message>
        <source>Obfuscate words by…</source>
        <translation>Wörter verfremden durch…</translation>
    </message>
    <message>
        <source>don&apos;t obfuscate</source>
        <translation>nicht verfremden</translation>
    </message>
    <message>
        <source>anagrams</source>
        <translation>Anagramme</translation>
    </message>
    <message>
        <source>remove vowels</source>
        <translation>Vokale entfernen</translation>
    </message>
    <message>
        <source>remove consonants</source>
        <translation>Konsonanten entfernen</translation>
    </message>
    <message>
        <source>Remove punctuation</source>
        <translation>Satzzeichen entfernen</translation>
    </message>
    <message>
        <source>Convert hints to lowercase</source>
        <translation>Hinweise in Kleinbuchstaben</translation>
    </message>
    <message>
        <source>Include task</source>
        <translation>Aufgabe einfügen</translation>
    </message>
    <message>
        <source>Task text</source>
        <translation>Aufgabentext</translation>
    </message>
    <message>
        <source>Show total credits in task</source>
        <translation>Gesamtpunkte in der Aufgabe</translation>
    </message>
    <message>
        <source>Include key</source>
        <translation>Lösungsschlüssel anhängen</translation>
    </message>
    <message>
        <source>Number paragraphs</source>
        <translation>Absätze nummerieren</translation>
    </message>
    <message>
        <source>Scramble paragraphs</source>
        <translation>Absätze vermischen</translation>
    </message>
    <message>
        <source>Scramble task text</source>
        <translation>Zusatz beim Vermischen</translation>
    </message>
    <message>
        <source>Scramble task</source>
        <translation>Zusatz zur Aufgabe</translation>
    </message>
    <message>
        <source>Text to add to the task for scramble instructions</source>
        <translation>Text, der die Aufgabe beim Vermischen der Absätze ergänzt</translation>
    </message>
    <message>
        <source>Nth-Word-Test</source>
        <translation>Jedes-n-te-Wort-Test</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>Schieberegler</translation>
    </message>
    <message>
        <source>Language Tagger</source>
        <translation>Wortarten</translation>
    </message>
    <message>
        <source>Choose word type…</source>
        <translation>Wortart wählen…</translation>
    </message>
    <message>
        <source>Noun</source>
        <translation>Nomen</translation>
    </message>
    <message>
        <source>Verb</source>
        <translation>Verb</translation>
    </message>
    <message>
        <source>Adverb</source>
        <translation>Adverb</translation>
    </message>
    <message>
        <source>Pronoun</source>
        <translation>Pronomen</translation>
    </message>
    <message>
        <source>Adjective</source>
        <translation>Adjektiv</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Markieren</translation>
    </message>
    <message>
        <source>CTest</source>
        <translation>C-Test</translation>
    </message>
    <message>
        <source>Create CTest</source>
        <translation>C-Test erstellen</translation>
    </message>
    <message>
        <source>Word classes are recognised by models trained on the Universal Dependencies treebanks UD English EWT and UD German GSD, licensed under CC BY-SA 4.0. The models are shared under the same licence: https://creativecommons.org/licenses/by-sa/4.0/</source>
        <translation>Wortarten werden mit Modellen erkannt, die mit den Baumbanken UD English EWT und UD German GSD des Projekts Universal Dependencies trainiert sind, lizenziert unter CC BY-SA 4.0. Die Modelle stehen unter derselben Lizenz: https://creativecommons.org/licenses/by-sa/4.0/</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Schriften</translation>
    </message>
    <message>
        <source>The changes made in the preview will not be in the Word file.</source>
        <translation>Die Änderungen in der Vorschau werden nicht in der Word-Datei stehen.</translation>
    </message>
    <message>
        <source>The Word file holds the exercise as it is made from the text and the settings. Printing and the RTF export take the preview as it stands.</source>
        <translation>Die Word-Datei enthält die Übung, wie sie aus dem Text und den Einstellungen entsteht. Drucken und der RTF-Export übernehmen die Vorschau so, wie sie ist.</translation>
    </message>
    <message>
        <source>the folder “%1” is gone</source>
        <translation>der Ordner „%1“ ist nicht mehr da</translation>
    </message>
    <message>
        <source>the folder “%1” was replaced by another</source>
        <translation>der Ordner „%1“ wurde durch einen anderen ersetzt</translation>
    </message>
    <message>
        <source>the folder “%1” does not exist</source>
        <translation>den Ordner „%1“ gibt es nicht</translation>
    </message>
    <message>
        <source>other saves of it kept removing its working copy</source>
        <translation>andere Speichervorgänge haben seine Arbeitskopie immer wieder entfernt</translation>
    </message>
    <message>
        <source>“%1” could not be saved: %2, so nothing was written.</source>
        <translation>„%1“ konnte nicht gespeichert werden: %2, daher wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>%1, so nothing was written; the document keeps its changes.</source>
        <translation>%1, daher wurde nichts geschrieben; das Dokument behält seine Änderungen.</translation>
    </message>
    <message>
        <source>Another program has changed the document “%1” on disk.</source>
        <translation>Ein anderes Programm hat das Dokument „%1“ auf dem Datenträger geändert.</translation>
    </message>
    <message>
        <source>Reload it to see that version? The changes you made here since you last saved will be lost.</source>
        <translation>Möchten Sie es neu laden, um diese Version zu sehen? Die Änderungen, die Sie hier seit dem letzten Speichern gemacht haben, gehen dann verloren.</translation>
    </message>
    <message>
        <source>Reload it to see that version?</source>
        <translation>Möchten Sie es neu laden, um diese Version zu sehen?</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Keep This Version</source>
        <translation>Diese Version behalten</translation>
    </message>
    <message>
        <source>the text is longer than the %@ characters a document holds</source>
        <translation>der Text ist länger als die %@ Zeichen, die ein Dokument fasst</translation>
    </message>
    <message>
        <source>“%@” could not be written: a folder has this name. The folder is unchanged.</source>
        <translation>„%@“ konnte nicht geschrieben werden: Ein Ordner trägt diesen Namen. Der Ordner ist unverändert.</translation>
    </message>
    <message>
        <source>“%@” could not be written: a named pipe has this name. The named pipe is unchanged.</source>
        <translation>„%@“ konnte nicht geschrieben werden: Eine benannte Pipe trägt diesen Namen. Die benannte Pipe ist unverändert.</translation>
    </message>
    <message>
        <source>“%@” could not be written: a socket has this name. The socket is unchanged.</source>
        <translation>„%@“ konnte nicht geschrieben werden: Ein Socket trägt diesen Namen. Der Socket ist unverändert.</translation>
    </message>
    <message>
        <source>“%@” could not be written: a device has this name. The device is unchanged.</source>
        <translation>„%@“ konnte nicht geschrieben werden: Ein Gerät trägt diesen Namen. Das Gerät ist unverändert.</translation>
    </message>
    <message>
        <source>The Word file “%@” could not be written: a folder has this name. The folder is unchanged.</source>
        <translation>Die Word-Datei „%@“ konnte nicht geschrieben werden: Ein Ordner trägt diesen Namen. Der Ordner ist unverändert.</translation>
    </message>
    <message>
        <source>%1$@: “%2$@” held %3$@, a text with half a character in it (shown as �); the field now holds “%4$@”.</source>
        <translation>%1$@: „%2$@“ enthielt %3$@, einen Text mit einem halben Zeichen darin (als � gezeigt); im Feld steht jetzt „%4$@“.</translation>
    </message>
    <message>
        <source>Not available: %@</source>
        <translation>Nicht verfügbar: %@</translation>
    </message>
    <message>
        <source>“%@” cannot be made into a gap.</source>
        <translation>Aus „%@“ kann keine Lücke werden.</translation>
    </message>
    <message>
        <source>In a gap, “/” separates answers, “[…]” is a hint, “(2cr)” the credits, “&lt;…&gt;” an addition to the answer and “_” the gap’s end, so this gap would ask for something else. The text is as it was.</source>
        <translation>In einer Lücke trennt „/“ Antworten, „[…]“ ist ein Hinweis, „(2cr)“ die Punkte, „&lt;…&gt;“ ein Zusatz zur Antwort und „_“ das Ende der Lücke; diese Lücke würde also nach etwas anderem fragen. Der Text ist, wie er war.</translation>
    </message>
</context>
</TS>
