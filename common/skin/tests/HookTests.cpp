/*
 * Checks that an exception thrown by a painter stops at the skin hooks: it is logged, and the
 * control then draws its own look. A message override that throws on each paint is installed on a
 * button through the GTK hooks and on a tree through the wxWidgets hooks. After a forced repaint
 * the test reads the log and captures both controls to see that something was drawn.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <wx/button.h>
#include <wx/treectrl.h>

#include "common/skin/SkinHooks.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/WindowMap.h"
#include "common/skin/tests/SkinSceneSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin {
namespace {

namespace gui = vanto::gui::win32::testing;

// An override whose painters fail on every paint, as a painter over a broken skin would.
class CFailingOverride : public CBaseSkinMessageOverride {
public:
    // Raised just before the throw, so the test can tell that a paint was attempted even though it
    // never completes. Both controls share one override and add to the same count.
    int paints = 0;
    MessageResult onTreeViewMessage(WindowHandle window, SSkinMessage& message,
                                    vanto::gui::IBaseSkinProvider* provider,
                                    bool& handled) override {
        fail(message);
        return CBaseSkinMessageOverride::onTreeViewMessage(window, message, provider, handled);
    }
    MessageResult onButtonMessage(WindowHandle window, SSkinMessage& message,
                                  vanto::gui::IBaseSkinProvider* provider, bool& handled) override {
        fail(message);
        return CBaseSkinMessageOverride::onButtonMessage(window, message, provider, handled);
    }

private:
    // Throws for paint messages only. Other messages return from here and go on to the base class,
    // so the controls keep working normally between paints.
    void fail(const SSkinMessage& message) {
        if (message.kind == EMessage::Paint) {
            ++paints;
            throw std::runtime_error("painter failed");
        }
    }
};

TEST(SkinHooks, AnErrorInAPainterIsLoggedAndTheControlDrawsItself) {
    testing::SSkinScene scene;
    auto* button = new wxButton(scene.panel, wxID_ANY, "Burn", wxPoint(10, 10), wxSize(120, 32));
    auto* tree = new wxTreeCtrl(scene.panel, wxID_ANY, wxPoint(10, 60), wxSize(160, 100));
    tree->AddRoot("Disc");
    scene.show();
    auto override = std::make_shared<CFailingOverride>();
    const testing::CLogCapture log;
    // The hooks are installed by hand and not with scene.skin(), so that the failing override is
    // the one used. The button is hooked through its GTK widget, the tree through its wxWidgets
    // window.
    installGtkSkinHooks(button->GetHandle(), EPainterKind::Button, override, scene.testSkin,
                        button);
    installWxSkinHooks(*tree, EPainterKind::TreeView, override, scene.testSkin);
    button->Refresh();
    tree->Refresh();
    ASSERT_TRUE(gui::waitFor([&] { return override->paints >= 2; }));
    gui::yieldToEvents();
    const std::vector<std::string> errors = log.errors();
    // A lower bound, because the system may ask for further paints and each failing one can log
    // again.
    ASSERT_GE(errors.size(), 2u);
    for (const std::string& error : errors) {
        EXPECT_NE(error.find("painter failed; the control draws itself"), std::string::npos)
            << error;
    }
    // GTK drew the button, wx the tree: both show their own look, not an empty area.
    const wxImage buttonImage = gui::captureWindow(*button);
    const wxImage treeImage = gui::captureWindow(*tree);
    // Tells a drawn control from a blank one: true as soon as one pixel differs from the top left
    // pixel.
    const auto varied = [](const wxImage& image) {
        const wxColour first(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) !=
                    first) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(varied(buttonImage));
    EXPECT_TRUE(varied(treeImage));
    // Takes the hooks off while the windows, the override and the log capture still exist.
    unskinWindow(scene.frame);
}

}  // namespace
}  // namespace common::skin
