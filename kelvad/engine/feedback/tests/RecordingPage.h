#pragma once
// A page window of the tests: a real frame that records every window message it receives, in
// order, taking the posted objects as a page does.

#include <wx/frame.h>

#include <optional>
#include <string>
#include <vector>

#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/engine/feedback/tests/TestValues.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

struct SPosted {
    uint32_t message = 0;
    int32_t wParam = 0;
    int64_t lParam = 0;
    // The wide text of a posted engine string.
    std::string text = {};
    std::optional<double> value = {};

    bool operator==(const SPosted&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SPosted& posted) {
    out << "{" << posted.message << ", " << posted.wParam << ", " << posted.lParam << ", \""
        << posted.text << "\"";
    if (posted.value) {
        out << ", " << *posted.value;
    }
    return out << "}";
}

class CRecordingPage {
public:
    explicit CRecordingPage(const wxString& title = "Recording page")
        : m_frame(new wxFrame(nullptr, wxID_ANY, title)) {
        m_frame->Bind(EVT_WINDOW_MESSAGE, &CRecordingPage::onMessage, this);
    }
    // What is still queued for the frame goes with it, unrecorded (and its objects released).
    ~CRecordingPage() {
        m_frame->Unbind(EVT_WINDOW_MESSAGE, &CRecordingPage::onMessage, this);
        m_frame->Destroy();
    }
    CRecordingPage(const CRecordingPage&) = delete;
    CRecordingPage& operator=(const CRecordingPage&) = delete;

    wxFrame* window() const { return m_frame; }

    // Everything received since the last call, after the waiting events have run.
    std::vector<SPosted> take() {
        vanto::gui::win32::testing::yieldToEvents();
        return std::exchange(m_received, {});
    }

    // Registers the page for every target of the sink, with the pages' message ids.
    void registerWith(CFeedback_Impl& sink) {
        sink.SetStatusTarget(m_frame, kMsgStatusText);
        sink.SetProgressTarget(m_frame, kMsgProgress);
        sink.SetResetTarget(m_frame, kMsgProgress);
        sink.SetBufferLevelTarget(m_frame, kMsgBufferLevel);
        sink.SetMessageDetailTarget(m_frame, kMsgMessageDetail);
        sink.SetSpeedTarget(m_frame, kMsgSpeed);
        sink.SetDiscEventTarget(m_frame, kMsgDiscEvent);
        sink.SetPhaseProgressTarget(m_frame, kMsgPhaseProgress);
        sink.SetValueTarget(m_frame, kMsgRemainingSeconds);
    }

private:
    void onMessage(CWindowMessageEvent& event) {
        SPosted posted{
            event.getMessage(), event.getWParam(), event.getLParam(), {}, event.getValue()};
        const auto text = vorx::query<vorx::IString>(event.takeObject().get(), vorx::kIdString);
        if (text) {
            posted.text = narrow(text->GetWideText());
        }
        m_received.push_back(posted);
    }

    wxFrame* m_frame;
    std::vector<SPosted> m_received;
};
