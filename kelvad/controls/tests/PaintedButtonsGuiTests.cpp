/*
 * Shows the wizard buttons of the shipped skin over a backdrop picture and checks their states,
 * pixels, clicks and tooltips. The backdrop composes the picture at its client size and hands it
 * to the buttons, which paint it beneath themselves. One test sends mouse events straight to the
 * handlers to hold many buttons in different states at once and looks at a screenshot. The other
 * two move the real pointer, so they wait for each effect instead of reading it at once.
 */
#include "kelvad/controls/PaintedButtonCtrl.h"

#include <gtest/gtest.h>

#include <memory>

#include <tinyxml.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/PaintedSkinReader.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// A window that shows the skin's start-page picture, composed at its client size, and hands
// that picture out as the master background of every kind.
class CBackdrop : public wxPanel, public IMasterBackgroundProvider {
public:
    CBackdrop(wxWindow* parent, vanto::P<vanto::gui::IImage> picture)
        : wxPanel(parent), m_picture(std::move(picture)) {
        // The paint handler covers the whole area, so wx need not erase the background first,
        // which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            Compose();
            paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) {
                if (m_composed) {
                    surface.drawImage({0, 0}, *m_composed->getImage(), nullptr, false);
                }
            });
        });
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            // Dropping the background marks the picture as out of date; the next paint or request
            // composes it at the new size. Skip lets the default size handling run as well.
            m_background = nullptr;
            event.Skip();
        });
    }

    // A button may ask before the backdrop has painted, so the picture is composed here on demand.
    // The kind is ignored. The result is null while there is no picture or the client area is
    // empty.
    vanto::P<IMasterBackground> getMasterBackground(std::int32_t) override {
        Compose();
        return m_background;
    }

private:
    void Compose() {
        const wxSize size = GetClientSize();
        // An existing background means the picture still fits the client size. Without a picture
        // or an area there is nothing to compose, and a later call tries again.
        if (m_background || !m_picture || size.x <= 0 || size.y <= 0) {
            return;
        }
        m_composed = std::make_unique<vanto::gui::win32::CDIBDraw>(vanto::CSize{size.x, size.y});
        m_composed->drawImageScaled({0, 0, size.x, size.y}, *m_picture, nullptr, false);
        m_background = makeMasterBackground(m_composed->getImage().get(), this);
    }

    vanto::P<vanto::gui::IImage> m_picture;
    std::unique_ptr<vanto::gui::win32::CDIBDraw> m_composed;
    vanto::P<IMasterBackground> m_background;
};

// Runs the handlers before it returns and leaves the real pointer where it is, so several buttons
// can be hovered or pressed together. The default position lies inside a button.
void sendMouse(wxWindow& window, wxEventType type, wxPoint position = wxPoint(8, 8)) {
    wxMouseEvent event(type);
    event.SetPosition(position);
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
}

// The buttons belong to the backdrop, their parent window; the row only points at them.
struct SWizardRow {
    CPaintedButtonCtrl* help = nullptr;
    CPaintedButtonCtrl* back = nullptr;
    CPaintedButtonCtrl* next = nullptr;
    CPaintedButtonCtrl* exit = nullptr;

    std::vector<CPaintedButtonCtrl*> all() const { return {help, back, next, exit}; }
};

class PaintedButtonsGui : public ::testing::Test {
protected:
    PaintedButtonsGui() {
        frame = new wxFrame(nullptr, wxID_ANY, "Wizard buttons", wxPoint(30, 30), wxSize(640, 300));
        const vanto::P<vanto::gui::IImage> picture = loadSkinImage(
            vanto::String::copyOf((shipped.imagesFolder() + u"selectproject").c_str()), false);
        backdrop = new CBackdrop(frame, picture);
        // EXPECT instead of ASSERT, because ASSERT returns from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(picture) << "the shipped skin's start-page picture";
        EXPECT_TRUE(loadCurrentSkinDocument(skin));
    }
    ~PaintedButtonsGui() override {
        frame->Destroy();
        yieldToEvents();
    }

    // The wizard buttons as the main window lays them out: Help at the left, Back, Next and
    // Exit at the right, each of the size its skin section describes.
    SWizardRow addRow(int top) {
        SWizardRow row;
        const auto button = [&](const char* section, const wxString& text) {
            auto* const made =
                new CPaintedButtonCtrl(backdrop, 1, backdrop, wxID_ANY, text, wxPoint(0, top));
            // The size comes from the skin section, so the skin must be applied before the size is
            // read.
            made->ApplySkin(true, &skin, section, true);
            const vanto::CSize size = made->GetDescribedSize();
            made->SetSize(size.width, size.height);
            return made;
        };
        row.help = button("paintedbuttons", "&Help");
        row.back = button("paintedbuttons", "< &Back");
        row.next = button("highlightedpaintedbuttons", "&Next >");
        row.exit = button("paintedbuttons", "E&xit");
        // Help's width serves for all four, which holds while both sections describe the same
        // width. With 110, Exit starts at 640 - 20 - 110 = 510, Next at 510 - 8 - 110 = 392 and
        // Back at 274.
        const int width = row.help->GetSize().x;
        const int gap = 8;
        row.help->Move(130, top);
        row.exit->Move(640 - 20 - width, top);
        row.next->Move(row.exit->GetPosition().x - gap - width, top);
        row.back->Move(row.next->GetPosition().x - gap - width, top);
        auto* const label =
            new CTransparentStatic(backdrop, wxID_ANY, "", wxPoint(24, top + 8), wxSize(100, 20));
        label->SetTextColor(0x00332A1F);
        labels.push_back(label);
        return row;
    }

    // Declared first, so the skin is loaded before the constructor body makes any window, and is
    // released only after the destructor body has destroyed the frame.
    controlstest::CShippedSkin shipped;
    TiXmlDocument skin;
    wxFrame* frame = nullptr;
    CBackdrop* backdrop = nullptr;
    std::vector<CTransparentStatic*> labels;
};

TEST_F(PaintedButtonsGui, TheWizardButtonsInEveryState) {
    const SWizardRow normal = addRow(28);
    const SWizardRow hover = addRow(88);
    const SWizardRow pressed = addRow(148);
    const SWizardRow disabled = addRow(208);
    const wxString names[] = {"Normal", "Hover", "Pressed", "Disabled"};
    // Labels were added row by row, so the names must stand in the order of the addRow calls.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i]->SetText(names[i]);
    }
    frame->Show();
    yieldToEvents();
    for (CPaintedButtonCtrl* const button : hover.all()) {
        sendMouse(*button, wxEVT_ENTER_WINDOW);
    }
    for (CPaintedButtonCtrl* const button : pressed.all()) {
        // The pointer enters before the button goes down, as it would with a real mouse.
        sendMouse(*button, wxEVT_ENTER_WINDOW);
        sendMouse(*button, wxEVT_LEFT_DOWN);
    }
    for (CPaintedButtonCtrl* const button : disabled.all()) {
        button->Disable();
    }
    for (CPaintedButtonCtrl* const button : normal.all()) {
        EXPECT_EQ(button->GetState(), kPaintedNormal);
        EXPECT_EQ(button->GetDescribedSize(), (vanto::CSize{110, 32}));
    }
    EXPECT_EQ(hover.next->GetState(), kPaintedHover);
    EXPECT_EQ(pressed.back->GetState(), kPaintedPressed);
    EXPECT_EQ(disabled.exit->GetState(), kPaintedDisabled);
    // Update paints at once what Refresh has marked, so the screenshot shows the states set above.
    frame->Refresh();
    frame->Update();
    yieldToEvents();
    const wxImage shot = captureWindow(*frame);
    EXPECT_FALSE(saveScreenshot(shot, "painted-buttons").empty());

    // Under a button lies the backdrop's picture: a corner pixel of the rounded plate shows
    // the light page, not the control's own fill.
    const wxPoint corner = normal.back->GetPosition();
    EXPECT_GT(shot.GetRed(corner.x, corner.y), 200);
    EXPECT_GT(shot.GetBlue(corner.x, corner.y), 200);
    // The Next button is the blue one.
    const wxPoint centre = normal.next->GetPosition() + wxPoint(6, 16);
    EXPECT_GT(shot.GetBlue(centre.x, centre.y), shot.GetRed(centre.x, centre.y) + 60);
    const std::vector<CPaintedButtonCtrl*> held = pressed.all();
    // Released in reverse order of pressing, as wx stacks mouse captures and expects the last one
    // back first. The position lies outside the button, so the release is not a click on it.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        sendMouse(**it, wxEVT_LEFT_UP, wxPoint(-50, -50));
    }
}

TEST_F(PaintedButtonsGui, ThePointerAndAClickDriveTheButton) {
    const SWizardRow row = addRow(40);
    int clicks = 0;
    row.next->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent&) { ++clicks; });
    frame->Show();
    yieldToEvents();
    const vanto::gui::win32::testing::CInputLock input;
    wxUIActionSimulator simulator;
    // Simulated input arrives through the event queue, hence the wait after each action.
    simulator.MouseMove(row.next->GetScreenRect().GetPosition() + wxPoint(20, 12));
    EXPECT_TRUE(waitFor([&] { return row.next->IsHover(); }));
    simulator.MouseClick();
    EXPECT_TRUE(waitFor([&] { return clicks == 1; }));
    simulator.MouseMove(frame->GetScreenRect().GetBottomRight() + wxPoint(50, 50));
    EXPECT_TRUE(waitFor([&] { return !row.next->IsHover(); }));
    // The content size of a paint: margins and the caption, measured in the skin's font.
    row.next->PaintControl();
    EXPECT_GT(row.next->GetContentSize().width, 20 + 30);
    EXPECT_GE(row.next->GetContentSize().height, 12);
}

// A click whose command opens a modal dialog (queued, as the start page's option buttons post
// theirs): the pointer leaves while the dialog holds the input, so the button never sees it go.
// After the dialog the button is neither highlighted nor showing its tooltip; both come back
// when the pointer returns.
TEST_F(PaintedButtonsGui, AButtonWhoseClickOpensADialogIsNotLeftHighlighted) {
    const SWizardRow row = addRow(40);
    row.next->SetToolTip("Goes on");
    bool dialogShown = false;
    wxUIActionSimulator simulator;
    const wxPoint away = frame->GetScreenRect().GetBottomRight() + wxPoint(50, 50);
    row.next->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        // Queued, so the click handler has returned before the dialog opens.
        wxTheApp->CallAfter([&] {
            // The dialog is centred on the point the pointer goes to: 100 and 60 are half of its
            // 200 x 120.
            wxDialog dialog(frame, wxID_ANY, "About", away - wxPoint(100, 60), wxSize(200, 120));
            // Must be queued before ShowModal, which blocks until the dialog ends; the dialog's
            // own event loop then runs it. The reference to the dialog stays valid because
            // ShowModal cannot return before EndModal is called here.
            wxTheApp->CallAfter([&] {
                waitFor([&] { return dialog.IsShownOnScreen(); });
                dialogShown = true;
                simulator.MouseMove(away);
                yieldToEvents();
                dialog.EndModal(wxID_OK);
            });
            dialog.ShowModal();
        });
    });
    frame->Show();
    yieldToEvents();
    const vanto::gui::win32::testing::CInputLock input;
    simulator.MouseMove(row.next->GetScreenRect().GetPosition() + wxPoint(20, 12));
    ASSERT_TRUE(waitFor([&] { return row.next->IsHover(); }));
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return dialogShown; }));
    // Lets events left over from the closed dialog reach the button before its state is read.
    yieldToEvents();
    EXPECT_FALSE(row.next->IsHover());
    EXPECT_EQ(row.next->GetToolTip(), nullptr) << "a tip shown at the click would stay";
    simulator.MouseMove(row.next->GetScreenRect().GetPosition() + wxPoint(24, 14));
    EXPECT_TRUE(waitFor([&] { return row.next->IsHover(); }));
    // Stops the test on a missing tooltip, since the next line reads through the pointer.
    ASSERT_NE(row.next->GetToolTip(), nullptr);
    EXPECT_EQ(row.next->GetToolTip()->GetTip(), "Goes on");
}

}  // namespace
