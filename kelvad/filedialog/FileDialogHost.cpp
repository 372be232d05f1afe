/*
 * Keeps one pointer to the application's host, not owned, which a throwing and a null-returning
 * lookup both read, and maps stored dialog versions to 0, 1 or 2.
 */
#include "kelvad/filedialog/FileDialogHost.h"

#include "vanto/core/Exception.h"

namespace kelvat {

namespace {
IFileDialogHost* s_host = nullptr;
}

IFileDialogHost& fileDialogHost() {
    if (s_host == nullptr) {
        throw vanto::CError(vanto::String("No application for the file dialogs."));
    }
    return *s_host;
}

IFileDialogHost* findFileDialogHost() {
    return s_host;
}

void setFileDialogHost(IFileDialogHost* host) {
    s_host = host;
}

int readOpenFileDialogVersion(int stored) {
    return stored < 0 || stored >= 3 ? 2 : stored;
}

}  // namespace kelvat
