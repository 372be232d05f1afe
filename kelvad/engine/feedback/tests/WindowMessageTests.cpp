#include <gtest/gtest.h>
#include <wx/frame.h>

#include "kelvad/engine/EngineString.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

// The references an engine object holds besides the test's own.
int32_t otherReferences(vorx::IInterface* object) {
    const int32_t count = object->AddRef();
    object->Release();
    return count - 2;
}

TEST(WindowMessage, PostedObjectsBelongToTheWindowAndAreNeverLost) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Page");
    const auto text = vorx::Ref<vorx::IString>::adopt(new CString_Impl(u"status", -1));
    // No window: nothing is posted and the object is released at once.
    EXPECT_FALSE(postWindowMessage({}, 0, 0, text));
    EXPECT_EQ(otherReferences(text.get()), 0);
    // A window that does not handle the message: released with the event.
    EXPECT_TRUE(postWindowMessage({frame, kMsgStatusText}, 0, 0, text));
    EXPECT_EQ(otherReferences(text.get()), 1);
    vanto::gui::win32::testing::yieldToEvents();
    EXPECT_EQ(otherReferences(text.get()), 0);
    // A window that takes it owns it; the pump of the GUI thread delivers it.
    vorx::Ref<vorx::IInterface> taken;
    std::optional<double> value;
    frame->Bind(EVT_WINDOW_MESSAGE, [&](CWindowMessageEvent& event) {
        taken = event.takeObject();
        value = event.getValue();
    });
    postWindowMessage({frame, kMsgStatusText}, 0, 0, text, 2.5);
    pumpWindowMessages();
    EXPECT_EQ(taken.get(), text.get());
    EXPECT_EQ(value, 2.5);
    taken.reset();
    EXPECT_EQ(otherReferences(text.get()), 0);
    frame->Destroy();
}

}  // namespace
