#pragma once
// The treebanks the word and sentence rules are measured on, each with its language; the build
// unpacks them into KESTRO_UD_FOLDER.

struct TreebankFile {
    const char *file;
    const char *language;
};

inline constexpr TreebankFile kTreebankFiles[] = {
    {"de_gsd-ud-dev.conllu", "de"},
    {"de_pud-ud-test.conllu", "de"},
    {"en_ewt-ud-dev.conllu", "en"},
};
