#pragma once
// The program's pieces, put together as the program runs them: the application delegate (the
// shared one while this lives), the document controller of Kestro packages, its user side (the
// dialogs and the one-line reports of opening and saving), and the window hooks through which a
// document makes its window and becomes the current one. Made after the application object;
// main.cpp hands the delegate and the user side to the application, which launches. The About
// box credits the texts the word-class models are trained on.

#include "document/lx_document_window_hooks.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/foundation/document_controller.hpp"
#include "shell/app_delegate.hpp"

class KestroProgram {
public:
    KestroProgram();
    ~KestroProgram();
    KestroProgram(const KestroProgram &) = delete;
    KestroProgram &operator=(const KestroProgram &) = delete;

    AppDelegate delegate;
    platform::DocumentController documents;
    platform::DocumentInteraction interaction;
    LXDocumentWindowHooks hooks;

private:
    LXDocumentWindowHooks::Installation installation_{hooks};
};
