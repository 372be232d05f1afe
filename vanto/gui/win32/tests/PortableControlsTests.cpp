/*
 * Builds a burn settings dialog from an XML fixture and drives it with simulated mouse and
 * keyboard input. CBurnSettings registers the test window system, builds the window and takes both
 * back at its end. Input reaches the native controls through the event loop, so the tests wait for
 * the portable control to change before they go on. Listeners and callbacks write into one shared
 * log, whose order is then compared. The second test sends no input and reads native sizes and
 * label alignment.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vanto/gui/Button.h"
#include "vanto/gui/CheckBox.h"
#include "vanto/gui/DropList.h"
#include "vanto/gui/EditField.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/SelectField.h"
#include "vanto/gui/TextField.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/win32/CoreEditField.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

// Writes its name into a shared log for every kind of notice it can get.
class CNoticeLog : public CObject,
                   public IButtonListener,
                   public ICheckBoxStateListener,
                   public IDropListSelectionListener,
                   public IEditFieldTextChangeListener {
public:
    // The log is held by reference, so the entries of several listeners fall into one common
    // order.
    CNoticeLog(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void buttonPressed(IButton&) override { m_log.push_back(m_name); }
    void checkBoxStateChanged(ICheckBox& box) override {
        // Asks the box for its state at the time of the notice, so the entry also proves that the
        // state had changed before the listeners were told.
        m_log.push_back(m_name + (box.isChecked() ? ":on" : ":off"));
    }
    void selectionChanged(IDropList& list) override {
        m_log.push_back(m_name + ":" + std::to_string(list.getSelectedIndex()));
    }
    void textChanged(IEditField&) override { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// The burn settings dialog of the fixture, built by the GUI builder on the back end.
class CBurnSettings {
public:
    CBurnSettings() {
        // Comes before the build, so that the builder's windows find this back end under the
        // default name.
        getWindowSystemRegistry()->put(String(u"default"), testWindowSystem());
        std::ifstream in(std::filesystem::path(TW_GUI_FIXTURES) / "controls-basic.xml");
        std::stringstream text;
        text << in.rdbuf();
        const P<CGUIBuilder> builder = newObject<CGUIBuilder>();
        builder->loadFromString(String::fromUTF8Bytes(text.str()));
        window = builder->build(String(u"burnSettings"), nullptr, nullptr, true);
        frame = dynamic_cast<CFrameWindow*>(window.get());
    }
    ~CBurnSettings() {
        // The window is taken down while its window system is still registered. Clearing the entry
        // afterwards keeps it from reaching the next test.
        window->setVisible(false);
        window->unrealize();
        getWindowSystemRegistry()->put(String(u"default"), nullptr);
        yieldToEvents();
    }
    bool show() {
        // Fixes the width at 480 and leaves the height to the content, which suits the wrapping
        // intro text.
        const SLayoutSize request{480, 0, true, false};
        frame->fitToContent(kPreferredSize, &request);
        frame->setPosition(CPoint{40, 40});
        frame->setVisible(true);
        return waitFor([this] { return nativeOf(*window)->IsShownOnScreen(); });
    }
    template <class T>
    T& get(const char16_t* id) {
        // The id must exist, since the result is dereferenced unchecked; a control of another type
        // throws std::bad_cast. The reference stays good as long as the dialog holds the control.
        return dynamic_cast<T&>(*window->findChild(String(id), true));
    }
    // Gives screen coordinates, because the simulator moves the pointer on the screen and not
    // within a window.
    wxPoint centreOf(const char16_t* id) {
        wxWindow* const native = nativeOf(get<IWindow>(id));
        return native->ClientToScreen(
            wxPoint(native->GetSize().GetWidth() / 2, native->GetSize().GetHeight() / 2));
    }
    void focus(const char16_t* id) {
        nativeOf(get<IWindow>(id))->SetFocus();
        // Lets the focus change take effect, so that keys sent next go to this control.
        yieldToEvents();
    }

    P<IWindow> window;
    // Points to the same object as window, which owns it; null if the built root is not a
    // CFrameWindow.
    CFrameWindow* frame = nullptr;
};

TEST(PortableControlsTest, ABuiltDialogTakesClicksChoicesAndTyping) {
    // Declared ahead of the dialog, so it is released only after the dialog has gone.
    const CInputLock input;
    CBurnSettings dialog;
    ASSERT_TRUE(dialog.show());
    saveScreenshot(captureWindow(*nativeOf(*dialog.window)), "controls-basic");

    std::vector<std::string> log;
    std::vector<P<CNoticeLog>> kept;
    // Makes a listener and keeps a reference in kept, so the raw pointer handed out stays valid.
    // The position in kept follows the order of the calls.
    const auto notice = [&log, &kept](const char* name) {
        const P<CNoticeLog> made = newObject<CNoticeLog>(log, name);
        kept.push_back(made);
        return made.get();
    };
    wxUIActionSimulator sim;

    // A click: the listeners last added first, then the callbacks last added first.
    auto& burn = dialog.get<IButton>(u"burn");
    burn.addButtonListener(notice("A"));
    burn.addButtonListenerFrail(notice("B"));
    burn.getCallbacks().add([&log](IButton&) { log.push_back("C"); });
    burn.getCallbacks().add([&log](IButton&) { log.push_back("D"); });
    clickAt(sim, dialog.centreOf(u"burn"));
    // Waits for at least four entries but compares the whole log, so a surplus notice that has
    // arrived by then fails too.
    ASSERT_TRUE(waitFor([&log] { return log.size() >= 4; }));
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "D", "C"}));
    // kept[1] is B. It is taken off the button here because kept lets go of its listeners before
    // the dialog is destroyed.
    burn.removeButtonListener(kept[1].get());

    // A check box toggled twice.
    log.clear();
    auto& verify = dialog.get<ICheckBox>(u"verify");
    verify.addCheckBoxStateListener(notice("verify"));
    clickAt(sim, markOf(verify));
    // Each toggle is awaited before the next click, so the two clicks cannot run together and the
    // log holds both states in order.
    ASSERT_TRUE(waitFor([&verify] { return verify.isChecked(); }));
    clickAt(sim, markOf(verify));
    ASSERT_TRUE(waitFor([&verify] { return !verify.isChecked(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"verify:on", "verify:off"}));

    // A select group: a click selects one field and clears the other.
    auto& dao = dialog.get<ISelectField>(u"dao");
    auto& tao = dialog.get<ISelectField>(u"tao");
    clickAt(sim, markOf(dao));
    ASSERT_TRUE(waitFor([&dao] { return dao.isSelected(); }));
    clickAt(sim, markOf(tao));
    ASSERT_TRUE(waitFor([&tao] { return tao.isSelected(); }));
    // The portable state of the field left behind has to follow too, not just that of the clicked
    // one.
    EXPECT_FALSE(dao.isSelected());
    EXPECT_FALSE(dialog.get<ISelectField>(u"sao").isSelected());
    EXPECT_FALSE(wxDynamicCast(nativeOf(dao), wxControl)->GetLabel().empty());

    // Entry 4 of the drop list, picked with the keyboard in its opened list.
    log.clear();
    auto& speed = dialog.get<IDropList>(u"speed");
    ASSERT_EQ(speed.getSelectedIndex(), 0);
    speed.addSelectionListener(notice("speed"));
    clickAt(sim, dialog.centreOf(u"speed"));
    // Gives the list a fixed time to open, as the test has no state of it to wait for; keys sent
    // too early could go elsewhere.
    wxMilliSleep(300);
    yieldToEvents();
    // Starting from entry 0, four steps down reach entry 4, and Return picks it. The log must then
    // hold one entry, so the steps on the way may not send notices.
    for (int i = 0; i < 4; ++i) {
        sim.Char(WXK_DOWN);
        yieldToEvents();
    }
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([&speed] { return speed.getSelectedIndex() == 4; }));
    EXPECT_EQ(log, (std::vector<std::string>{"speed:4"}));

    // Typing: the text-change listeners, last added first, for every change.
    log.clear();
    auto& title = dialog.get<IEditField>(u"title");
    title.addTextChangeListener(notice("first"));
    title.addTextChangeListener(notice("second"));
    dialog.focus(u"title");
    // Moves the caret behind the existing text and drops any selection, so that the typed
    // character is appended and replaces nothing.
    sim.Char(WXK_END);
    sim.Text("!");
    ASSERT_TRUE(waitFor([&title] { return title.getText() == String(u"Holiday 2026!"); }));
    ASSERT_GE(log.size(), 2u);
    // One typed character may cause more than one change, so just the first round of notices is
    // compared.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2),
              (std::vector<std::string>{"second", "first"}));

    // The password field keeps the typed text but shows only mask characters.
    auto& password = dialog.get<IEditField>(u"password");
    dialog.focus(u"password");
    sim.Text("s3cret");
    ASSERT_TRUE(waitFor([&password] { return password.getText() == String(u"s3cret"); }));
    auto* const entry = GTK_ENTRY(nativeOf(password)->GetHandle());
    ASSERT_TRUE(GTK_IS_ENTRY(entry));
    // GTK reports false when an entry shows mask characters. The title field serves as the
    // counterpart that shows its text.
    EXPECT_FALSE(gtk_entry_get_visibility(entry));
    EXPECT_TRUE(gtk_entry_get_visibility(GTK_ENTRY(nativeOf(title)->GetHandle())));

    // The read-only log refuses typing.
    auto& logArea = dialog.get<IEditField>(u"log");
    const String before = logArea.getText();
    dialog.focus(u"log");
    sim.Text("xyz");
    // That nothing happens cannot be waited for, so the keys get a fixed time to arrive before the
    // text is compared.
    yieldToEvents();
    wxMilliSleep(100);
    yieldToEvents();
    EXPECT_EQ(logArea.getText(), before);
    EXPECT_TRUE(logArea.isReadOnly());
    saveScreenshot(captureWindow(*nativeOf(*dialog.window)), "controls-basic-used");
}

TEST(PortableControlsTest, WidthLinkedLabelsAndButtonsShareTheirWidths) {
    CBurnSettings dialog;
    ASSERT_TRUE(dialog.show());
    // Measures the native window, so it checks the widths really laid out and not just the wish
    // for them.
    const auto width = [&dialog](const char16_t* id) {
        return nativeOf(dialog.get<IWindow>(id))->GetSize().GetWidth();
    };
    EXPECT_EQ(width(u"titleLabel"), width(u"passwordLabel"));
    EXPECT_EQ(width(u"titleLabel"), width(u"speedLabel"));
    EXPECT_EQ(width(u"cancel"), width(u"burn"));
    // The intro wraps over more than one line; its peer is the wrapping label.
    EXPECT_GT(nativeOf(dialog.get<IWindow>(u"intro"))->GetSize().GetHeight(),
              nativeOf(dialog.get<IWindow>(u"modeLabel"))->GetSize().GetHeight() + 4);
    // Right-aligned labels put their text at the right end of the shared width.
    auto& label = dialog.get<ITextField>(u"titleLabel");
    EXPECT_EQ(label.getTextAlign(), 2);
    // GTK's xalign runs from 0.0 at the left to 1.0 at the right: alignment 2 gives 1.0 and 1
    // gives 0.5. These values are exact in a float, so a plain comparison will do.
    EXPECT_EQ(gtk_label_get_xalign(GTK_LABEL(nativeOf(label)->GetHandle())), 1.0F);
    label.setTextAlign(1);
    EXPECT_EQ(gtk_label_get_xalign(GTK_LABEL(nativeOf(label)->GetHandle())), 0.5F);
    label.setTextAlign(7);  // kept, shown left
    EXPECT_EQ(label.getTextAlign(), 7);
    EXPECT_EQ(gtk_label_get_xalign(GTK_LABEL(nativeOf(label)->GetHandle())), 0.0F);
}

}  // namespace
}  // namespace vanto::gui::win32
