/*
 * Collects log and debug output in memory so that a test can look at it afterwards. The
 * constructor hooks the object into the log manager and the debugging channel, and stop takes both
 * hooks out again.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/data/Log.h"
#include "vanto/win32/DebugOutput.h"

namespace FolderSync::testing {

// Takes the lines of the process log and of the debugging channel until stop.
class TraceCapture : public vanto::CObject, public vanto::ILog {
public:
    TraceCapture() {
        vanto::getLogManager()->addLog(vanto::String(""), vanto::P<vanto::ILog>(this));
        // The handler holds a bare this pointer, so stop must run before the object is destroyed.
        vanto::win32::setDebugOutputHandler([this](const vanto::String& text) {
            const std::lock_guard lock(m_mutex);
            debugLines.push_back(text.toStdString());
        });
    }
    void stop() {
        vanto::win32::setDebugOutputHandler(nullptr);
        vanto::getLogManager()->removeLog(vanto::String(""), vanto::P<vanto::ILog>(this));
    }

    void setFormat(const vanto::String& /*component*/, const vanto::String& /*format*/) override {}
    void setLogLevel(std::int32_t /*level*/) override {}
    std::int32_t getLogLevel() override { return vanto::kLogDebug; }
    void log(std::int32_t level, const vanto::String& component, const vanto::String& message,
             std::int64_t /*time*/) override {
        const std::lock_guard lock(m_mutex);
        // Only the folder synchronisation's own component.
        if (component.isEmpty()) {
            // The level goes in front as a number: level 2 with the text "done" is kept as "2
            // done".
            logLines.push_back(std::to_string(level) + " " + message.toStdString());
        }
    }

    // Guards both lists, since lines may arrive on different threads.
    std::mutex m_mutex;
    std::vector<std::string> logLines;
    std::vector<std::string> debugLines;
};

}  // namespace FolderSync::testing
