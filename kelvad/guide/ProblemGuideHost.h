#pragma once
// What the troubleshooting window asks of the application.

#include "kelvad/support/ProblemGuide.h"

class wxWindow;

// Implemented by the application (and by the tests' fakes); called on the GUI thread.
class IProblemGuideHost {
public:
    virtual ~IProblemGuideHost() = default;
    // "General"/"ShowProblemGuide": whether the guide opens by itself when errors occur.
    virtual bool GetShowProblemGuide() = 0;
    virtual void SetShowProblemGuide(bool show) = 0;
    // Applies the control skin to the window and its children.
    virtual void SkinWindow(wxWindow* window) = 0;
    // The colours and the footer of the pages.
    virtual SProblemGuidePageLook GetPageLook() = 0;
};
