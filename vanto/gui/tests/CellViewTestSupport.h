#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/TimeManager.h"
#include "vanto/gui/CellView.h"
#include "vanto/gui/tests/RecordingDraw.h"
#include "vanto/gui/tests/TestCellContent.h"
#include "vanto/win32/KeyboardManager.h"

namespace vanto::gui::test {

inline std::string colourText(CColor colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.getRed(), colour.getGreen(),
                  colour.getBlue());
    return text;
}

// A recording surface that also writes down lines, frames and fills with their colour.
class CShapeDraw : public CRecordingDraw {
public:
    void drawLine(CPoint from, CPoint to) override {
        calls.push_back("line " + std::to_string(from.x) + "," + std::to_string(from.y) + "-" +
                        std::to_string(to.x) + "," + std::to_string(to.y) + " " +
                        colourText(getTextColor()));
    }
    void drawRect(const CRect& rect) override {
        calls.push_back("rect " + text(rect) + " " + colourText(getTextColor()));
    }
    void fillRect(const CRect& rect) override {
        calls.push_back("fill " + text(rect) + " " + colourText(getTextColor()));
    }
    // The calls that start with the word.
    std::vector<std::string> starting(const std::string& word) const {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            if (call.rfind(word, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }
};

// Key states as a display would report them, by virtual key (Control 17, Shift 16).
class CHeldKeys : public CObject, public win32::IKeyStateSource {
public:
    bool isVirtualKeyDown(std::int32_t key) override { return down.count(key) != 0; }
    bool isVirtualKeyDownAsync(std::int32_t key) override { return down.count(key) != 0; }
    std::set<std::int32_t> down;
};

// Installs held keys into the process's keyboard manager for as long as it lives.
class CKeyboardScope {
public:
    CKeyboardScope() : m_keys(newObject<CHeldKeys>()) { manager().setKeyStateSource(m_keys.get()); }
    ~CKeyboardScope() { manager().setKeyStateSource(nullptr); }
    void hold(bool control, bool shift) {
        m_keys->down.clear();
        if (control) {
            m_keys->down.insert(17);
        }
        if (shift) {
            m_keys->down.insert(16);
        }
    }

private:
    static win32::CKeyboardManager& manager() {
        return dynamic_cast<win32::CKeyboardManager&>(*globalObject<IKeyboardManager>());
    }
    P<CHeldKeys> m_keys;
};

// A cell view whose automatic scroll runs on a clock the test moves; waits are written down
// and move the clock.
class CClockedCellView : public CCellView {
public:
    CClockedCellView() : CCellView(nullptr, true, 0, nullptr) {}
    std::int64_t now = getTimeManager()->getCurrentTimeMs() + 1000;
    std::vector<std::uint32_t> sleeps;

protected:
    std::int64_t currentTimeMs() override { return now; }
    void sleepMs(std::uint32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        now += milliseconds;
    }
};

}  // namespace vanto::gui::test
