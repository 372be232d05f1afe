// The modal frame driven through its events: the loop disables the other windows and serves
// framework timers, the buttons and Escape end it with their codes, hiding ends it with -1, and
// the hooks see the loop's events.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/validate.h>
#include <wx/wx.h>

#include <functional>
#include <vector>

#include "common/modalframe/wx/ModalFrame.h"
#include "vanto/core/Timer.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::modalframe::wx {
namespace {

namespace gt = vanto::gui::win32::testing;

// Runs the action inside the frame's modal loop, once it has started.
void inLoop(CModalFrame& frame, std::function<void()> action) {
    // Queued before showModal is called, so the action waits for the loop to process pending
    // events. It may capture the caller's locals by reference, because the caller stays blocked in
    // showModal meanwhile.
    frame.CallAfter(std::move(action));
}

// Sends the click straight to the button's handler, whether or not the button is enabled or shown.
// It has to exist, though.
void click(wxWindow& frame, int id) {
    auto* const button = frame.FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Presses Escape in the frame; true when the frame let the key go on.
bool pressEscape(wxWindow& frame) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(key);
    // The frame skips the key only when it found no button to click, so false means that Escape
    // was turned into a click.
    return key.GetSkipped();
}

TEST(ModalFrame, FrameworkTimerFiresInsideTheLoopWhileOtherWindowsAreDisabled) {
    auto* const other = new wxFrame(nullptr, wxID_ANY, "Other window");
    other->Show();
    auto* const frame = new CModalFrame(nullptr, wxID_ANY, "Modal");
    new wxButton(frame, wxID_OK, "OK");

    int fired = 0;
    // Both flags start opposite to what is expected, so a callback that never got this far fails
    // the test.
    bool otherEnabledInside = true;
    bool frameEnabledInside = false;
    const vanto::P<vanto::ITimer> timer = vanto::getTimerManager()->createTimer();
    timer->setInterval(20);
    timer->callbacks.add([&](vanto::ITimer&) {
        // Waiting for the third tick shows that the timer keeps repeating inside the loop. Further
        // ticks may follow before the loop ends, hence the check for at least 3.
        if (++fired == 3) {
            otherEnabledInside = other->IsEnabled();
            frameEnabledInside = frame->IsEnabled();
            click(*frame, wxID_OK);
        }
    });
    timer->start();
    const wxWeakRef<wxWindow> gone(frame);
    const int result = frame->showModal();
    // The callback uses the frame, which is on its way to deletion, so the timer stops before more
    // events are processed.
    timer->stop();

    EXPECT_EQ(result, wxID_OK);
    EXPECT_GE(fired, 3);
    EXPECT_FALSE(otherEnabledInside);
    EXPECT_TRUE(frameEnabledInside);
    EXPECT_TRUE(other->IsEnabled());
    // OK closed the frame through wx's default close handling, which destroys it.
    EXPECT_TRUE(gt::waitFor([&] { return !gone; }));
    other->Destroy();
}

TEST(ModalFrame, EscapeClicksTheEscapeButtonOrGoesOn) {
    struct Case {
        const char* name;
        int escapeId;
        bool withCancel;
        bool cancelEnabled;
        bool cancelShown;
        int expected;  // 42: Escape went on and the test ended the run itself
    };
    // Without a Cancel button, wxID_ANY finds nothing to click for wxID_CANCEL and falls back to
    // OK. A disabled or hidden Cancel is passed over too, but with the escape id fixed at
    // wxID_CANCEL there is no fallback, so the key goes on and the test ends the run with 42.
    const Case cases[] = {
        {"cancel button", wxID_CANCEL, true, true, true, wxID_CANCEL},
        {"any id with cancel", wxID_ANY, true, true, true, wxID_CANCEL},
        {"any id without cancel clicks OK", wxID_ANY, false, true, true, wxID_OK},
        {"escape not handled", wxID_NONE, true, true, true, 42},
        {"disabled cancel", wxID_CANCEL, true, false, true, 42},
        {"hidden cancel", wxID_CANCEL, true, true, false, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* const frame = new CModalFrame(nullptr, wxID_ANY, c.name);
        frame->setEscapeId(c.escapeId);
        new wxButton(frame, wxID_OK, "OK");
        if (c.withCancel) {
            auto* const cancel = new wxButton(frame, wxID_CANCEL, "Cancel");
            cancel->Enable(c.cancelEnabled);
            cancel->Show(c.cancelShown);
        }
        bool skipped = false;
        inLoop(*frame, [&] {
            skipped = pressEscape(*frame);
            if (skipped) {
                frame->endModal(42);
            }
        });
        const int result = frame->showModal();
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(skipped, c.expected == 42);
        // Ending by code alone does not close the frame, so it is destroyed here. In the other
        // rows the click closed it and wx's default handling destroyed it.
        if (c.expected == 42) {
            frame->Destroy();
        }
        gt::yieldToEvents();
    }
}

TEST(ModalFrame, HidingOrClosingEndsTheRunWithMinusOne) {
    for (const bool byClose : {true, false}) {
        SCOPED_TRACE(byClose ? "close box" : "hide");
        auto* const frame = new CModalFrame(nullptr, wxID_ANY, "Modal");
        inLoop(*frame, [&] {
            if (byClose) {
                frame->Close(false);
            } else {
                frame->Hide();
            }
        });
        // Neither way sets an end code, so the initial -1 comes back. Closing gets there through
        // Destroy, which hides the frame; hiding does so directly.
        EXPECT_EQ(frame->showModal(), -1);
        EXPECT_FALSE(frame->isModal());
        if (!byClose) {
            frame->Destroy();
        }
        gt::yieldToEvents();
    }
}

// Counts what the frame asks of the text field's validator.
class CCountingValidator : public wxValidator {
public:
    // wx gives the text field a clone of the validator it is passed. The counters are therefore
    // references to the test's own variables, which the clone shares; plain members would count in
    // an object the test cannot see.
    CCountingValidator(int& validations, int& transfers, bool valid)
        : m_validations(validations), m_transfers(transfers), m_valid(valid) {}
    wxObject* Clone() const override { return new CCountingValidator(*this); }
    bool Validate(wxWindow*) override {
        ++m_validations;
        return m_valid;
    }
    bool TransferFromWindow() override {
        ++m_transfers;
        return true;
    }
    bool TransferToWindow() override { return true; }

private:
    int& m_validations;
    int& m_transfers;
    bool m_valid;
};

TEST(ModalFrame, ApplyTransfersWithoutClosingAndInvalidDataKeepsTheFrameOpen) {
    for (const bool valid : {true, false}) {
        SCOPED_TRACE(valid ? "valid" : "invalid");
        auto* const frame = new CModalFrame(nullptr, wxID_ANY, "Modal");
        int validations = 0;
        int transfers = 0;
        new wxTextCtrl(frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                       CCountingValidator(validations, transfers, valid));
        new wxButton(frame, wxID_APPLY, "Apply");
        new wxButton(frame, wxID_OK, "OK");
        bool shownAfterApply = false;
        bool runningAfterOk = false;
        inLoop(*frame, [&] {
            click(*frame, wxID_APPLY);
            shownAfterApply = frame->IsShown() && frame->isModal();
            click(*frame, wxID_OK);
            runningAfterOk = frame->IsShown();
            if (runningAfterOk) {
                // With invalid data OK leaves the loop running, so the test has to end it, using a
                // code no button gives.
                frame->endModal(7);
            }
        });
        const int result = frame->showModal();
        EXPECT_TRUE(shownAfterApply);
        // Apply and OK validate once each, which makes 2 either way. Valid data is also
        // transferred by both clicks, while a failed validation stops each of them before the
        // transfer, which leaves 0.
        EXPECT_EQ(validations, 2);
        EXPECT_EQ(transfers, valid ? 2 : 0);
        EXPECT_EQ(runningAfterOk, !valid);
        EXPECT_EQ(result, valid ? wxID_OK : 7);
        if (!valid) {
            frame->Destroy();
        }
        gt::yieldToEvents();
    }
}

// A frame that keeps itself on close, so that it can run again.
class CKeptFrame : public CModalFrame {
public:
    CKeptFrame() : CModalFrame(nullptr, wxID_ANY, "Kept") {
        new wxButton(this, wxID_OK, "OK");
        // This handler does not skip the event, so wx's default handling, which would destroy the
        // frame, stays out. The close still counts as accepted: hiding asks the loop to exit, and
        // the button's path then sets wxID_OK as the code.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    }
};

TEST(ModalFrame, AFrameThatKeepsItselfRunsAgainWithNewModalData) {
    auto* const frame = new CKeptFrame;
    std::vector<const CModalFrameModalData*> runs;
    for (int run = 0; run < 2; ++run) {
        inLoop(*frame, [&] {
            // Only the address is kept for comparing. The frame drops its reference to the first
            // run's data when the second run begins, so the pointer must not be followed later.
            runs.push_back(frame->getModalData().get());
            click(*frame, wxID_OK);
        });
        EXPECT_EQ(frame->showModal(), wxID_OK);
        EXPECT_FALSE(frame->IsShown());
    }
    ASSERT_EQ(runs.size(), 2u);
    // The second data is made while the frame still holds the first, so the two cannot share an
    // address.
    EXPECT_NE(runs[0], runs[1]);
    frame->Destroy();
    gt::yieldToEvents();
}

TEST(ModalFrame, EndingTheOuterFrameFromAnInnerRunOnlyRecordsTheCode) {
    auto* const outer = new CModalFrame(nullptr, wxID_ANY, "Outer");
    auto* const inner = new CModalFrame(outer, wxID_ANY, "Inner");
    int innerResult = 0;
    int recorded = 0;
    bool outerStillRunning = false;
    inLoop(*outer, [&] {
        inLoop(*inner, [&] {
            // The inner loop is the active one here, so the outer data stores 11 without leaving
            // its loop. The next line ends the inner run with 22.
            outer->endModal(11);
            inner->endModal(22);
        });
        innerResult = inner->showModal();
        recorded = outer->getModalData()->getReturnCode();
        outerStillRunning = outer->isModal();
        // The outer loop is active again, so this call replaces 11 with 33 and really ends the
        // run.
        outer->endModal(33);
    });
    EXPECT_EQ(outer->showModal(), 33);
    EXPECT_EQ(innerResult, 22);
    EXPECT_EQ(recorded, 11);
    EXPECT_TRUE(outerStillRunning);
    // The inner frame is a child of the outer one and goes with it.
    outer->Destroy();
    gt::yieldToEvents();
}

// Consumes button clicks of one id and records the events it saw after processing.
class CRecordingHook : public vanto::CObject, public IModalMessageHook {
public:
    explicit CRecordingHook(int consumedId) : m_consumedId(consumedId) {}
    bool beforeMessage(const SLoopMessage& message) override {
        return message.type == wxEVT_BUTTON && message.id == m_consumedId;
    }
    void afterMessage(const SLoopMessage& message) override {
        // The hook hears of whatever events the loop processes, so everything but button clicks is
        // left out to keep the list exact.
        if (message.type == wxEVT_BUTTON) {
            after.push_back(message.id);
        }
    }
    std::vector<int> after;

private:
    int m_consumedId;
};

TEST(ModalFrame, HooksConsumeEventsBeforeHandlersAndSeeTheOthersAfterwards) {
    auto* const frame = new CModalFrame(nullptr, wxID_ANY, "Hooked");
    constexpr int kBlocked = 4711;
    constexpr int kPassed = 4712;
    int handled = 0;
    for (const int id : {kBlocked, kPassed}) {
        auto* const button = new wxButton(frame, id, "Button");
        button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++handled; });
    }
    const auto hook = vanto::newObject<CRecordingHook>(kBlocked);
    inLoop(*frame, [&] {
        // The hook can be set only from inside the run, since showModal makes the modal data it
        // belongs to.
        frame->getModalData()->setOwnedMessageHook(hook);
        for (const int id : {kBlocked, kPassed}) {
            wxCommandEvent event(wxEVT_BUTTON, id);
            // wx queues a copy, so the local event may go out of scope at once.
            frame->FindWindow(id)->GetEventHandler()->AddPendingEvent(event);
        }
        // Two more rounds of queued calls put off the end, so that both clicks are processed
        // before the loop is asked to exit.
        frame->CallAfter([&] { frame->CallAfter([&] { frame->endModal(1); }); });
    });
    EXPECT_EQ(frame->showModal(), 1);
    EXPECT_EQ(handled, 1);
    // A consumed event is never noted for the end of the turn, so 4711 reaches neither its handler
    // nor afterMessage, while 4712 reaches both.
    EXPECT_EQ(hook->after, std::vector<int>({kPassed}));
    frame->Destroy();
    gt::yieldToEvents();
}

}  // namespace
}  // namespace common::modalframe::wx
