/*
 * Holds one process-wide factory slot from which editors are made, and derives the module's
 * resource folder from the program's.
 */
#include "med/EmbeddedMovieEditor.h"

namespace med {

namespace {

// Built on first use, so a factory can be installed even while other source files initialise their
// statics.
EmbeddedMovieEditorFactory& installedMovieEditorFactory() {
    static EmbeddedMovieEditorFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<CEmbeddedMovieEditor> createEmbeddedMovieEditor(const SEnvironment& environment) {
    const EmbeddedMovieEditorFactory& factory = installedMovieEditorFactory();
    return factory ? factory(environment) : nullptr;
}

void setEmbeddedMovieEditorFactory(EmbeddedMovieEditorFactory factory) {
    installedMovieEditorFactory() = std::move(factory);
}

wxString resourceFolder(const wxString& programResourceFolder) {
    wxString folder = programResourceFolder;
    // An empty folder stays relative: "" gives "med/", not "/med/".
    if (!folder.empty() && !folder.EndsWith("/")) {
        folder += "/";
    }
    return folder + "med/";
}

}  // namespace med
