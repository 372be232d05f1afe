/*
 * Keeps one borrowed host pointer, null until a host is set.
 */
#include "kelvad/mediainfo/MediaInfoHost.h"

namespace {
IMediaInfoHost* g_host = nullptr;
}

IMediaInfoHost* getMediaInfoHost() {
    return g_host;
}

void setMediaInfoHost(IMediaInfoHost* host) {
    g_host = host;
}
