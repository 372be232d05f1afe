/*
 * Checks how long a master background and its image live. A holder keeps a background after its
 * provider has replaced it, the image goes with the last holder, and a background whose window is
 * destroyed reports no window and an empty rectangle.
 */
#include "kelvad/controls/MasterBackground.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

// An image that reports when it is destroyed.
class CWatchedImage : public vanto::gui::CRGBAImage {
public:
    explicit CWatchedImage(bool& destroyed)
        : CRGBAImage(vanto::CSize{4, 4}, vanto::gui::CRGBAPixelFormat::rgba32()),
          m_destroyed(destroyed) {}
    ~CWatchedImage() override { m_destroyed = true; }

private:
    // Refers to a local of the test, which must outlive the image because the destructor writes to
    // it.
    bool& m_destroyed;
};

TEST(MasterBackground, OutlivesItsProvidersReplacementAndItsWindow) {
    auto* const frame =
        new wxFrame(nullptr, wxID_ANY, "Background", wxPoint(60, 60), wxSize(420, 320));
    auto* const dialog = new wxPanel(frame);
    frame->Show();
    yieldToEvents();
    bool firstGone = false;
    bool secondGone = false;
    // The temporary pointer to the image ends with this statement, so from here on the background
    // alone keeps the image alive and the flag follows the background's lifetime.
    vanto::P<IMasterBackground> provided =
        makeMasterBackground(vanto::newObject<CWatchedImage>(firstGone).get(), dialog);
    EXPECT_EQ(provided->getWindow(), dialog);
    vanto::P<IMasterBackground> held = provided;
    provided = makeMasterBackground(vanto::newObject<CWatchedImage>(secondGone).get(), dialog);
    EXPECT_FALSE(firstGone) << "the holder keeps the replaced one";
    EXPECT_EQ(held->getImage()->getSize(), (vanto::CSize{4, 4}));

    const wxPoint corner = dialog->ClientToScreen(wxPoint(0, 0));
    EXPECT_EQ(held->getScreenRect(), (vanto::CRect{corner.x, corner.y, dialog->GetClientSize().x,
                                                   dialog->GetClientSize().y}));

    held = nullptr;
    EXPECT_TRUE(firstGone) << "released with its last holder";
    EXPECT_FALSE(secondGone);

    // Once its window is gone it says so instead of reading a dead window.
    dialog->Destroy();
    EXPECT_EQ(provided->getWindow(), nullptr);
    EXPECT_EQ(provided->getScreenRect(), vanto::CRect{});
    provided = nullptr;
    EXPECT_TRUE(secondGone);
    frame->Destroy();
    yieldToEvents();
}

}  // namespace
