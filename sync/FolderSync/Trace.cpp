#include "sync/FolderSync/Trace.h"

#include "vanto/data/Log.h"
#include "vanto/win32/DebugOutput.h"

namespace FolderSync {

namespace {

// The folder synchronisation writes under the empty component name.
const vanto::String& component() {
    static const vanto::String name("");
    return name;
}

void writeDebugLine(const vanto::String& text) {
    // The scan traces every file: the line is not put together when nobody takes it.
    if (!vanto::win32::isDebugOutputTaken()) {
        return;
    }
    vanto::String line(text);
    line += "\n";
    vanto::win32::outputDebugString(line);
}

}  // namespace

void trace(const vanto::String& text) {
    if (text.isEmpty()) {
        return;
    }
    if (const vanto::P<vanto::ILogManager>& log = vanto::getLogManager()) {
        log->info(component(), text);
    }
    writeDebugLine(text);
}

void traceException(bool handled, const std::exception* error) {
    vanto::String text("std::exception");
    if (handled) {
        text += " (HANDLED)";
    }
    if (error) {
        if (const char* what = error->what()) {
            text += ": ";
            text += vanto::String::copyOf(what);
        }
    } else {
        vanto::String unknown("unknown ");
        unknown += text;
        text = unknown;
    }
    if (const vanto::P<vanto::ILogManager>& log = vanto::getLogManager()) {
        log->error(component(), text);
    }
    writeDebugLine(text);
}

}  // namespace FolderSync
