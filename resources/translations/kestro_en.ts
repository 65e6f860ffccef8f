<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Kestro</name>
    <message>
        <source>langcode</source>
        <translation>en</translation>
    </message>
</context>
</TS>
