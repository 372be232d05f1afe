#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/gui/win32/DragDropOperation.h"
#include "vanto/gui/win32/DropTarget.h"
#include "vanto/gui/win32/DropTargetBridge.h"
#include "vanto/gui/win32/MultiFormatDataToDataObject.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

// A drop handler that keeps the content type and formats of what is dropped.
class CDropRecorder : public CObject, public IDragDropTarget {
public:
    std::int32_t getAcceptedEffects(IMultiFormatData*) override { return kDropCopy; }
    void dragEnter(IDragDropTargetEvent&) override { ++entered; }
    void dragOver(IDragDropTargetEvent&) override {}
    void dragLeave(IDragDropTargetEvent&) override {}
    void drop(IDragDropTargetEvent& event) override {
        const P<IMultiFormatData> data = event.getData();
        contentType = data ? data->getContentType().toStdString() : "(none)";
        if (data) {
            const P<IConstEnum> names = data->getFormats();
            while (names->hasMore()) {
                const PC<IBase> name = names->nextConst();
                formats.push_back(
                    String(const_cast<IString*>(interfaceCast<const IString>(name.get())))
                        .toStdString());
            }
        }
    }

    int entered = 0;
    std::string contentType;
    std::vector<std::string> formats;
};

// Moves the pointer from the source to the target in small steps while the drag runs (the
// drag loop runs the timer), then releases the button over the target.
class CPointerPath : public wxTimer {
public:
    CPointerPath(wxPoint from, wxPoint to) : m_from(from), m_to(to) {}
    void Notify() override {
        constexpr int kSteps = 24;
        if (m_step <= kSteps) {
            const wxPoint at(m_from.x + (m_to.x - m_from.x) * m_step / kSteps,
                             m_from.y + (m_to.y - m_from.y) * m_step / kSteps);
            m_sim.MouseMove(at);
        } else if (m_step == kSteps + 6) {
            m_sim.MouseUp();
            Stop();
        }
        ++m_step;
    }

private:
    wxUIActionSimulator m_sim;
    wxPoint m_from;
    wxPoint m_to;
    int m_step = 0;
};

// One drag of a file list from a source window to a framework drop target in another window,
// started by start (which runs the drag modally) when the pointer moves with the button down.
struct SDragOutcome {
    bool started = false;
    int entered = 0;
    std::string contentType;
    std::vector<std::string> formats;
    std::int32_t effect = -1;
};

SDragOutcome dragFileList(const std::function<std::int32_t(IMultiFormatData&, wxWindow&)>& start) {
    SDragOutcome outcome;
    auto* const source = new wxFrame(nullptr, wxID_ANY, "Files", wxPoint(40, 40), wxSize(220, 160));
    auto* const target =
        new wxFrame(nullptr, wxID_ANY, "Project", wxPoint(420, 40), wxSize(220, 160));
    const auto handler = newObject<CDropRecorder>();
    const auto dropTarget = newObject<CDropTarget>(nullptr, handler.get(), false);
    auto* const area = new wxPanel(target);
    registerDragDrop(*area, dropTarget);
    source->Show();
    target->Show();
    waitFor([&] { return source->IsShownOnScreen() && target->IsShownOnScreen(); });

    const auto files = newObject<CMultiFormatData>();
    files->addFormat("multipleURIs", "stringEnum",
                     newStringEnum({"file:///tmp/a.txt", "file:///tmp/b%20c.txt"}).get());
    const wxPoint from = source->ClientToScreen(wxPoint(110, 80));
    const wxPoint to = target->ClientToScreen(wxPoint(110, 80));
    CPointerPath path(from + wxPoint(12, 0), to);
    source->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        if (!event.LeftIsDown() || outcome.started) {
            return;
        }
        outcome.started = true;
        path.Start(40);
        outcome.effect = start(*files, *source);
    });

    wxUIActionSimulator sim;
    sim.MouseMove(from);
    yieldToEvents();
    sim.MouseDown();
    yieldToEvents();
    sim.MouseMove(from + wxPoint(6, 0));
    waitFor([&] { return outcome.started; });
    waitFor([&] { return !handler->contentType.empty(); });
    yieldToEvents();
    path.Stop();
    sim.MouseUp();
    yieldToEvents();

    outcome.entered = handler->entered;
    outcome.contentType = handler->contentType;
    outcome.formats = handler->formats;
    revokeDragDrop(*area);
    source->Destroy();
    target->Destroy();
    yieldToEvents();
    return outcome;
}

TEST(DragBetweenWindowsTest, AFileListDraggedToAnotherWindowArrivesAsURIs) {
    const CInputLock input;
    struct Case {
        const char* name;
        std::function<std::int32_t(IMultiFormatData&, wxWindow&)> start;
    };
    const Case cases[] = {
        // Through the toolkit's selection, as a drag of another program arrives.
        {"wx drop source",
         [](IMultiFormatData& data, wxWindow& origin) {
             vanto::win32::CMultiFormatDataToDataObject offered(&data);
             wxDropSource drag(offered, &origin);
             return effectOfDragResult(drag.DoDragDrop(wxDrag_CopyOnly));
         }},
        // The framework's own drag: the drop target reads the data of this process.
        {"framework drag operation",
         [](IMultiFormatData& data, wxWindow& origin) {
             const auto operation = newObject<CDragDropOperation>(&data, 0, kDropCopy, &origin);
             operation->start();
             return operation->getResultEffect();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDragOutcome outcome = dragFileList(c.start);
        ASSERT_TRUE(outcome.started);
        // The other window heard the drag come in and took the file list at the drop.
        EXPECT_GT(outcome.entered, 0);
        EXPECT_EQ(outcome.contentType, "multipleURIs");
        EXPECT_EQ(outcome.formats, (std::vector<std::string>{"stringEnum"}));
        EXPECT_EQ(outcome.effect, kDropCopy);
    }
}

}  // namespace
}  // namespace vanto::gui::win32
