/*
 * Keeps the codec masks and proxy logs shared by all handlers behind one mutex, and the installed
 * adapter test behind another. A handler copies the test when it is made, so a later
 * setAdapterTest affects only handlers made afterwards.
 */
#include "moviedisc/handler/MovieDiscHandler.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "moviedisc/handler/CindervoxError.h"

namespace moviedisc::handler {
namespace {

std::mutex g_testLock;
AdapterTest g_test;

// The engine's state of the process.
struct SEngineState {
    std::mutex lock;
    std::uint64_t decoderCodecs = 0;
    std::uint64_t encoderCodecs = 0;
    std::vector<vanto::P<vanto::ILog>> proxyLogs;
};

SEngineState& engine() {
    static SEngineState state;
    return state;
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined. Low
// 1 and high 2 give 0x200000001.
std::uint64_t joined(std::uint32_t low, std::uint32_t high) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace

void softwareOnlyAdapterTest() {
    logEngineLine(vanto::kLogInfo, vanto::String(u"no graphics hardware available: menus and "
                                                 u"previews are rendered in software"));
    throw CCindervoxError(kCodeAdapterNotAvailable,
                          "The movie-disc engine renders in software only.");
}

void logEngineLine(std::int32_t level, const vanto::String& text) {
    // The copied references keep a log alive that is removed meanwhile; it may still receive this
    // line.
    std::vector<vanto::P<vanto::ILog>> logs;
    {
        const std::lock_guard lock(engine().lock);
        logs = engine().proxyLogs;
    }
    // Outside the lock: a log may take its time.
    for (const vanto::P<vanto::ILog>& log : logs) {
        log->log(level, vanto::String(u"moviedisc"), text, vanto::kLogTimeNow);
    }
}

void setAdapterTest(AdapterTest test) {
    const std::lock_guard lock(g_testLock);
    g_test = std::move(test);
}

CMovieDiscHandler::CMovieDiscHandler() {
    const std::lock_guard lock(g_testLock);
    m_test = g_test ? g_test : AdapterTest(&softwareOnlyAdapterTest);
}

// The mode is ignored, as the stored test takes no argument. Whatever the test throws reaches the
// caller.
void CMovieDiscHandler::checkGraphicsAdapter(int) {
    m_test();
}

void CMovieDiscHandler::setAllowedDecoderCodecs(std::uint32_t low, std::uint32_t high) {
    const std::lock_guard lock(engine().lock);
    engine().decoderCodecs = joined(low, high);
}

void CMovieDiscHandler::setAllowedEncoderCodecs(std::uint32_t low, std::uint32_t high) {
    const std::lock_guard lock(engine().lock);
    engine().encoderCodecs = joined(low, high);
}

std::uint64_t CMovieDiscHandler::getAllowedDecoderCodecs() const {
    const std::lock_guard lock(engine().lock);
    return engine().decoderCodecs;
}

std::uint64_t CMovieDiscHandler::getAllowedEncoderCodecs() const {
    const std::lock_guard lock(engine().lock);
    return engine().encoderCodecs;
}

void CMovieDiscHandler::addProxyLog(const vanto::P<vanto::ILog>& log) {
    if (!log) {
        return;
    }
    const std::lock_guard lock(engine().lock);
    auto& logs = engine().proxyLogs;
    // A log held twice would receive each line twice.
    if (std::find(logs.begin(), logs.end(), log) == logs.end()) {
        logs.push_back(log);
    }
}

void CMovieDiscHandler::removeProxyLog(const vanto::P<vanto::ILog>& log) {
    // Declared before the lock and so destroyed after it is released: if this is the last
    // reference, the log's destructor runs without the mutex and may call the engine again.
    vanto::P<vanto::ILog> dropped;
    const std::lock_guard lock(engine().lock);
    auto& logs = engine().proxyLogs;
    const auto at = std::find(logs.begin(), logs.end(), log);
    if (at != logs.end()) {
        dropped = *at;
        logs.erase(at);
    }
}

}  // namespace moviedisc::handler
