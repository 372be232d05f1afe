#pragma once

#include <gtk/gtk.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

class wxImage;

namespace vanto::gui::win32::testing {

// Drives the next modal GTK dialog that comes up while the code under test runs its modal
// loop: once the dialog has been on screen for a moment, each step runs on a timer tick until
// it reports done, then the next. Create it before the call that shows the dialog.
class CModalDialogDriver : public wxTimer {
public:
    using Step = std::function<bool(GtkWidget* dialog)>;

    explicit CModalDialogDriver(std::vector<Step> steps);
    ~CModalDialogDriver() override;
    CModalDialogDriver(const CModalDialogDriver&) = delete;
    CModalDialogDriver& operator=(const CModalDialogDriver&) = delete;

    // All steps ran.
    bool finished() const { return m_next == m_steps.size(); }
    void Notify() override;

private:
    // Ticks the dialog stays untouched after it was mapped, so that it is drawn.
    static constexpr int kSettleTicks = 4;

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_mappedTicks = 0;
};

// The dialog's picture as the display shows it.
wxImage captureDialog(GtkWidget* dialog);

// The centre of a widget in screen coordinates.
wxPoint screenCentreOf(GtkWidget* widget);

// The button of a response id, or null.
GtkWidget* buttonOf(GtkWidget* dialog, int response);

// The label of the button of a response id in lower case, without its mnemonic mark or stock
// prefix ("yes", "abort"); empty when there is no such button.
std::string buttonLabelOf(GtkWidget* dialog, int response);

}  // namespace vanto::gui::win32::testing
