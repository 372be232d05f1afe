#pragma once
// A small movie editor for tests: installed with installTestMovieEditor, it keeps the
// environment of the last editor made and answers its theme download as the test sets it.

#include <memory>

#include "med/EmbeddedMovieEditor.h"

namespace med::testmodule {

struct STestMovieModule {
    // What downloadThemes answers, and how often it ran.
    bool themeInstalled = false;
    int downloads = 0;
    int editorsMade = 0;
    SEnvironment environment;
};

std::shared_ptr<STestMovieModule> installTestMovieEditor();

}  // namespace med::testmodule
