/*
 * Gives each window test a borderless frame at a fixed spot on the display, with a wrapped wx
 * panel as the portable root and one plain window in it. The event log turns each listener call
 * into a line of text, so tests compare strings. SetUp() takes the input lock before any window
 * exists, and TearDown() gives it back only after the frame is gone. Pointer moves are followed by
 * a short round of event handling so that their effects arrive.
 */
#include "vanto/gui/win32/tests/CoreWindowFixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "vanto/core/URI.h"

namespace vanto::gui::win32 {

namespace {

std::string pointText(CPoint point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// Indexed by the event's action value without a range check, so the order must match the values 0
// to 3.
const char* const kActions[] = {"pressed", "released", "clicked", "double-clicked"};

}  // namespace

void CEventLog::handleMouseButton(IMouseButtonEvent& event) {
    entries.push_back(std::string(kActions[event.getAction()]) + " " +
                      std::to_string(event.getButton()));
}

void CEventLog::handleDragStart(IMouseDragEvent& event) {
    entries.push_back("drag start " + pointText(event.getStartPosition()) + " " +
                      pointText(event.getPosition()));
}

void CEventLog::handleDrag(IMouseDragEvent& event) {
    entries.push_back("drag " + pointText(event.getPosition()));
}

void CEventLog::handleDragEnd(IMouseDragEvent& event, bool cancelled) {
    entries.push_back(std::string(cancelled ? "drag cancelled " : "drag end ") +
                      pointText(event.getPosition()));
}

void CEventLog::handleMouseMove(IMouseMoveEvent& event) {
    // Moves are left out unless a test asks for them, since a single pointer move can add entries
    // that upset the expected counts.
    if (recordMoves) {
        entries.push_back("move " + pointText(event.getPosition()));
    }
}

void CEventLog::handleMouseCross(IMouseCrossEvent& event) {
    entries.push_back(event.getCrossing() == kPointerEntered ? "entered" : "left");
}

void CEventLog::rectChanged(IWindow&) {
    entries.push_back("rect");
}

void CEventLog::handleFileDrop(IFileDropEvent& event) {
    std::string line = "drop " + pointText(event.getPosition());
    const P<IEnum> files = event.getFiles();
    while (files->hasMore()) {
        // The URIs follow the position on the same line, separated by spaces, so one drop is one
        // entry however many files it holds.
        line += " " + interfaceCast<IURI>(files->next().get())->toString().toStdString();
    }
    entries.push_back(line);
}

std::vector<std::string> CEventLog::starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : entries) {
        // Matches at position 0 only. The prefix "drag" also finds "drag start", "drag end" and
        // "drag cancelled" entries, and an empty prefix finds every entry.
        if (entry.rfind(prefix, 0) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

void CoreWindowTest::SetUp() {
    // The frame's spot on the screen is this test's while it runs.
    inputLock = std::make_unique<testing::CInputLock>();
    windowSystem = newObject<CWindowSystem>();
    frame = new wxFrame(nullptr, wxID_ANY, "core window", wxPoint(kFrameX, kFrameY),
                        wxSize(420, 320), wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    // The frame sizes its one child to its client area: the windows live in that child.
    host = new wxPanel(frame, wxID_ANY);
    host->SetBackgroundColour(wxColour(236, 239, 244));
    frame->Show();
    // The root must exist before addWindow(), which adds its window to it.
    root = newObject<CWrappedWindow>(host, nullptr, true, 0, windowSystem.get());
    window = addWindow(CRect{40, 30, 200, 150});
    testing::waitFor([this] { return frame->IsShownOnScreen(); });
}

void CoreWindowTest::TearDown() {
    // Input still on its way belongs to this test's windows, not to the next test's.
    simulator.MouseMove(screenOf(*host, CPoint{-50, -50}));
    for (int round = 0; round < 10; ++round) {
        step();
    }
    // The portable windows are released before the native frame, and the window system after both.
    window = nullptr;
    root = nullptr;
    frame->Hide();
    frame->Destroy();
    // Deletes the frame now, so that the next test's frame is alone on its spot.
    wxTheApp->ProcessIdle();
    testing::yieldToEvents();
    windowSystem = nullptr;
    inputLock.reset();
}

P<CPlainWindow> CoreWindowTest::addWindow(const CRect& rect) {
    const P<CPlainWindow> added = newObject<CPlainWindow>();
    root->addChild(added.get(), nullptr);
    added->setPosition(CPoint{rect.x, rect.y});
    added->setSize(CSize{rect.width, rect.height});
    return added;
}

wxPoint CoreWindowTest::screenOf(wxWindow& target, CPoint point) {
    return target.ClientToScreen(wxPoint(point.x, point.y));
}

bool CoreWindowTest::waitForEntries(std::size_t count) {
    // The count covers the whole log since the test began, not just new entries, unless the test
    // clears it.
    return testing::waitFor([this, count] { return log->entries.size() >= count; });
}

void CoreWindowTest::step() {
    testing::yieldToEvents();
    // The first yield handles what is already queued; the pause lets the system deliver simulated
    // input, which the second yield then handles.
    wxMilliSleep(20);
    testing::yieldToEvents();
}

void CoreWindowTest::moveTo(wxWindow& target, CPoint point) {
    simulator.MouseMove(screenOf(target, point));
    step();
}

}  // namespace vanto::gui::win32
