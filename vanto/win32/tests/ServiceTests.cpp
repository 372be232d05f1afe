/*
 * Checks how the service class fails on a system without a service manager. Each case runs one
 * call on a new service object and compares three things: the result, the exact debugging lines
 * and the last error. DebugLines takes over the process-wide debug output for the length of a
 * case, so the lines of one case do not mix with those of the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vanto/win32/DebugOutput.h"
#include "vanto/win32/Service.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

// Collects the debugging lines while it lives.
class DebugLines {
public:
    DebugLines() {
        // The handler holds a pointer to this object, so the destructor must unset it; otherwise
        // later output would be appended to a destroyed vector.
        setDebugOutputHandler([this](const String& text) { lines.push_back(text.toStdString()); });
    }
    ~DebugLines() { setDebugOutputHandler({}); }
    std::vector<std::string> lines;
};

constexpr const char* kStateFailed = "CService::getState -> OpenSCManager failed (50)\n";
constexpr const char* kOpenFailed = "CService::Start -> OpenSCManager failed (50)\n";

TEST(Service, WithoutAServiceManagerEveryQuestionFailsAsTheManagerCannotBeOpened) {
    // The calls are brought to one signature, with bool results turned into 1 or 0. Start and Stop
    // expect two lines because they first ask for the state and then try to open the manager
    // themselves.
    const struct {
        const char* name;
        std::function<std::int32_t(CService&)> call;
        std::int32_t result;
        std::vector<std::string> lines;
    } cases[] = {
        {"getState", [](CService& s) { return s.getState(true, 500); }, 0, {kStateFailed}},
        {"isRunning", [](CService& s) { return s.isRunning(); }, 0, {kStateFailed}},
        {"isStopped", [](CService& s) { return s.isStopped(); }, 0, {kStateFailed}},
        {"Start", [](CService& s) { return s.Start() ? 1 : 0; }, 0, {kStateFailed, kOpenFailed}},
        {"Stop", [](CService& s) { return s.Stop() ? 1 : 0; }, 0, {kStateFailed, kOpenFailed}},
        {"GetRealServiceState",
         [](CService& s) { return s.GetRealServiceState(0, false, 30000); },
         0,
         {"CService::GetRealServiceState -> invalid service handle\n"}},
    };
    for (const auto& c : cases) {
        // Created before the service, so output from its constructor would be caught and fail the
        // comparison too.
        DebugLines debug;
        const P<CService> service = newObject<CService>(String("ShellHWDetection"));
        EXPECT_EQ(service->getLastError(), 0u) << c.name;
        EXPECT_EQ(c.call(*service), c.result) << c.name;
        EXPECT_EQ(debug.lines, c.lines) << c.name;
        // GetRealServiceState is given a null handle and stops there without trying to open the
        // manager, hence the different error.
        EXPECT_EQ(service->getLastError(), std::string(c.name) == "GetRealServiceState"
                                               ? kErrorInvalidHandle
                                               : kErrorNotSupported)
            << c.name;
    }
}

}  // namespace
}  // namespace vanto::win32
