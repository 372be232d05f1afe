/*
 * Writes the log lines of the media synchronisation and holds the small text and URI helpers used
 * to build them.
 */
#include "sync/MediaSync/MediaSyncLog.h"

#include "vanto/core/StringFormat.h"
#include "vanto/core/URI.h"
#include "vanto/data/Log.h"
#include "vanto/win32/DebugOutput.h"

namespace MediaSync {

namespace {
const vanto::String kComponent("MediaSyncLib");
}  // namespace

void log(const vanto::String& text) {
    log(text, true);
}

void log(const vanto::String& text, bool toLogManager) {
    if (text.isEmpty()) {
        return;
    }
    if (toLogManager) {
        // Without a log manager the line still goes to the debugging channel below.
        if (const auto& manager = vanto::getLogManager()) {
            manager->info(kComponent, text);
        }
    }
    vanto::win32::outputDebugString(text + "\n");
}

vanto::String formatLine(const char* format, std::initializer_list<LineArg> args) {
    vanto::CStringFormat formatter{vanto::String(format)};
    for (const LineArg& arg : args) {
        if (arg.isText) {
            // A null text is filled in as an empty one, so it still uses up its "%s" and later
            // arguments keep their places.
            formatter.doString(arg.text.isNull() ? vanto::String("") : arg.text);
        } else {
            formatter.doInt(arg.number, true);
        }
    }
    return formatter.toString();
}

vanto::String uriText(const vanto::IURI* uri, const char* fallback) {
    return uri ? uri->toString() : vanto::String(fallback);
}

vanto::P<vanto::IURI> parseStoredUri(const vanto::String& text) {
    if (text.isEmpty()) {
        return nullptr;
    }
    return vanto::newObject<vanto::CURI>(text.replaceAll(" ", "%20"));
}

}  // namespace MediaSync
