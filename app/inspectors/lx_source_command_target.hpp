#pragma once
// The source editor of an inspector's own window, for the source-mode commands. Null, with one
// diagnostic line naming the command, when the window or its editor is missing.

class LXSourceTextviewController;
class LXWindowControllerInterface;
class QString;

LXSourceTextviewController *source_editor_for_command(LXWindowControllerInterface *window, const QString &command);
