#pragma once
// Answers for the dialogs that open inside a call the test makes (a toggle's click, the actions
// after a write): the action runs once a dialog of the class runs its modal loop proper.

#include <functional>
#include <memory>

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace afterburntest {

// Lives for the call; runs the action on the first modal dialog of the class it finds.
template <class Dialog>
class CDialogAnswer {
public:
    explicit CDialogAnswer(std::function<void(Dialog&)> action) : m_action(std::move(action)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        m_timer.Start(20);
    }
    ~CDialogAnswer() { m_timer.Stop(); }
    CDialogAnswer(const CDialogAnswer&) = delete;
    CDialogAnswer& operator=(const CDialogAnswer&) = delete;

    int answered() const { return m_answered; }

private:
    void Look() {
        const wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
        if (loop == nullptr || loop->IsYielding()) {
            return;
        }
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const dialog = dynamic_cast<Dialog*>(window);
            if (dialog != nullptr && dialog->IsModal()) {
                m_timer.Stop();
                ++m_answered;
                m_action(*dialog);
                return;
            }
        }
    }

    std::function<void(Dialog&)> m_action;
    wxTimer m_timer;
    int m_answered = 0;
};

}  // namespace afterburntest
