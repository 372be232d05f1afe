#pragma once

#include "html/ScriptCall.h"
#include "vanto/core/IBase.h"
#include "vanto/core/String.h"

namespace html {

// Receives the calls that a page's scripts make on the functions of its external object
// (window.external): the whole dotted path of the function and the call's arguments. Its
// answer becomes the call's result; a js::Exception it raises goes back to the page as the
// call's error. Called on the GUI thread.
class IHtmlExternalListener : public virtual vanto::IBase {
public:
    virtual js::Handler onExternalCall(const vanto::String& path, js::Arguments arguments) = 0;
};

}  // namespace html
