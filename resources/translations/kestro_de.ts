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
</context>
</TS>
