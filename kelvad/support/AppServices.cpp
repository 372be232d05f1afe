#include "kelvad/support/AppServices.h"

namespace {
IAppServices* g_services = nullptr;
}

IAppServices* getAppServices() {
    return g_services;
}

void setAppServices(IAppServices* services) {
    g_services = services;
}

std::u16string expandString(const std::u16string& text, int flags) {
    return g_services != nullptr ? g_services->ExpandString(text, flags) : text;
}
