#pragma once

#include "vanto/core/IBase.h"

namespace html {

// An element of the page a browser shows. Its wrappers ask the browser at every call and keep
// the browser's element alive while they live. GUI thread only.
class IHtmlElement : public virtual vanto::IBase {};

}  // namespace html
