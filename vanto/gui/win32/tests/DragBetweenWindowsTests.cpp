#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "vanto/core/Cast.h"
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

TEST(DragBetweenWindowsTest, AFileListDraggedToAnotherWindowArrivesAsURIs) {
    const CInputLock input;
    auto* const source = new wxFrame(nullptr, wxID_ANY, "Files", wxPoint(40, 40), wxSize(220, 160));
    auto* const target =
        new wxFrame(nullptr, wxID_ANY, "Project", wxPoint(420, 40), wxSize(220, 160));
    const auto handler = newObject<CDropRecorder>();
    const auto dropTarget = newObject<CDropTarget>(nullptr, handler.get(), false);
    auto* const area = new wxPanel(target);
    registerDragDrop(*area, dropTarget);
    source->Show();
    target->Show();
    ASSERT_TRUE(waitFor([&] { return source->IsShownOnScreen() && target->IsShownOnScreen(); }));

    const auto files = newObject<CMultiFormatData>();
    files->addFormat("multipleURIs", "stringEnum",
                     newStringEnum({"file:///tmp/a.txt", "file:///tmp/b%20c.txt"}).get());
    const wxPoint start = source->ClientToScreen(wxPoint(110, 80));
    const wxPoint end = target->ClientToScreen(wxPoint(110, 80));
    wxDragResult result = wxDragNone;
    bool started = false;
    CPointerPath path(start + wxPoint(12, 0), end);
    source->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        if (!event.LeftIsDown() || started) {
            return;
        }
        started = true;
        vanto::win32::CMultiFormatDataToDataObject offered(files.get());
        wxDropSource drag(offered, source);
        path.Start(40);
        result = drag.DoDragDrop(wxDrag_CopyOnly);
    });

    wxUIActionSimulator sim;
    sim.MouseMove(start);
    yieldToEvents();
    sim.MouseDown();
    yieldToEvents();
    sim.MouseMove(start + wxPoint(6, 0));
    waitFor([&] { return started; });
    waitFor([&] { return !handler->contentType.empty(); });
    yieldToEvents();
    path.Stop();
    sim.MouseUp();
    yieldToEvents();

    const int entered = handler->entered;
    revokeDragDrop(*area);
    source->Destroy();
    target->Destroy();
    yieldToEvents();
    ASSERT_TRUE(started);
    // The other window heard the drag come in and took the file list at the drop.
    EXPECT_GT(entered, 0);
    EXPECT_EQ(handler->contentType, "multipleURIs");
    EXPECT_EQ(handler->formats, (std::vector<std::string>{"stringEnum"}));
    EXPECT_EQ(result, wxDragCopy);
}

}  // namespace
}  // namespace vanto::gui::win32
