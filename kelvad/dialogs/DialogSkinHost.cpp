#include "kelvad/dialogs/DialogSkinHost.h"

namespace {

IDialogSkinHost* g_host = nullptr;

}  // namespace

IDialogSkinHost* getDialogSkinHost() {
    return g_host;
}

void setDialogSkinHost(IDialogSkinHost* host) {
    g_host = host;
}
