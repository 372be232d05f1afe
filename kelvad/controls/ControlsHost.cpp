#include "kelvad/controls/ControlsHost.h"

namespace {

IControlsHost* g_host = nullptr;

}  // namespace

IControlsHost* getControlsHost() {
    return g_host;
}

void setControlsHost(IControlsHost* host) {
    g_host = host;
}
