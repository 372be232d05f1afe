/*
 * Keeps one unowned, unlocked pointer; callers must test for null.
 */
#include "kelvad/util/UtilHost.h"

namespace {

IUtilHost* g_host = nullptr;

}  // namespace

IUtilHost* getUtilHost() {
    return g_host;
}

void setUtilHost(IUtilHost* host) {
    g_host = host;
}
