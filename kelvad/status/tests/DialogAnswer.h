#pragma once
// A timer that answers the modal dialogs of a class while a test drives a page.

#include <functional>
#include <utility>

#include <wx/timer.h>
#include <wx/toplevel.h>

namespace pagetest {

// Answers every modal dialog of the class that shows while it lives: the test's action gets
// the dialog (and ends it, as a click on one of its buttons does); what it saw is counted.
template <class Dialog>
class CDialogAnswer : public wxTimer {
public:
    using Action = std::function<void(Dialog& dialog)>;
    explicit CDialogAnswer(Action action) : m_action(std::move(action)) { Start(40); }
    ~CDialogAnswer() override { Stop(); }
    CDialogAnswer(const CDialogAnswer&) = delete;
    CDialogAnswer& operator=(const CDialogAnswer&) = delete;

    void Notify() override {
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const dialog = dynamic_cast<Dialog*>(window);
            if (dialog && dialog->IsModal() && !m_busy) {
                m_busy = true;
                ++seen;
                m_action(*dialog);
                m_busy = false;
                return;
            }
        }
    }

    int seen = 0;

private:
    Action m_action;
    bool m_busy = false;
};

}  // namespace pagetest
