#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/discaccess/PelkEntryPoints.h"

namespace common::anvil::wx::testing {

// A disc-access engine of the tests' own, for the answers the real engine cannot be brought to
// give (a refused instance, media it has no drive for, scripted progress, refused items). It
// records every call that changes something, in order, and counts the handles it handed out
// that are still alive. One fake is active at a time; its entry points reach it.
class CFakePelk {
public:
    struct Entry {
        std::u16string name;
        bool folder = false;
        std::int64_t size = 0;
    };
    struct Disc {
        std::int32_t mediumType = PELK_MEDIUM_DVD_R;
        std::vector<std::int32_t> components{PELK_COMPONENT_DATA};
        std::int64_t capacity = 4'700'000'000;
        double usedFraction = 0.0;
        bool empty = false;
        std::u16string title;
        std::vector<Entry> topLevel;
        std::vector<double> speeds{8.0, 4.0, 0.0};
    };
    struct Drive {
        std::u16string name;
        std::u16string path;
        bool hasDisc = true;
        Disc disc;
    };
    struct Progress {
        std::int32_t phase;
        double value;
    };

    CFakePelk();
    ~CFakePelk();
    CFakePelk(const CFakePelk&) = delete;
    CFakePelk& operator=(const CFakePelk&) = delete;

    const PelkEntryPoints& entryPoints() const;

    // Scripted answers.
    bool refuseInstance = false;
    bool refuseEnumeration = false;
    bool refuseDestDisc = false;
    // Answers of adding items to a virtual disc by their path on the disc; refused items set
    // PELK_ERROR_NOT_FOUND.
    std::function<bool(const std::u16string& path)> acceptItem = [](const std::u16string&) {
        return true;
    };
    bool refuseVideoTs = false;
    std::vector<Drive> drives;
    // The progress reports of a write, in order; the write waits for the gate first.
    std::vector<Progress> progress;
    int writeResult = 1;
    void openGate();
    void closeGate() { m_gateOpen = false; }

    // Records "operation(arguments)" of every configuring call, in order.
    std::vector<std::string> calls() const;
    void clearCalls();
    int liveHandles() const { return m_live.load(); }
    void setLastError(int code);

    // For the entry points.
    static CFakePelk& active();
    void record(const std::string& call);
    void handleCreated() { ++m_live; }
    void handleReleased() { --m_live; }
    void waitForGate();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::atomic<int> m_live{0};
    std::atomic<bool> m_gateOpen{true};
};

// UTF-8 of an engine text, for messages.
std::string narrow(const std::u16string& text);

}  // namespace common::anvil::wx::testing
