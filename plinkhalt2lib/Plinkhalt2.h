#pragma once
// Keeps the desktop from opening its own window for a disc the user inserts while the program
// runs.

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace cap {

// The AutoPlay suppressor of the program and of the authoring editor's disc pages. Here the
// desktop's handling of inserted media follows the MIME types of the program's desktop entry
// ("x-content/..."), so there is no companion program to run: start starts nothing and
// succeeds. Reference counted; GUI thread only.
class CPlinkhalt2 : public vanto::CObject {
public:
    // True: suppression is in place for as long as the object lives.
    bool start();
    // Whether start was called.
    bool isStarted() const { return m_started; }

private:
    bool m_started = false;
};

}  // namespace cap

// The application's factory of the suppressor.
vanto::P<cap::CPlinkhalt2> newPlinkhalt2();
