#pragma once

#include "vanto/core/IBase.h"

namespace graphics {

class CGraphicBase;

// What hears of an element's changes: the containers that hold it register themselves in the
// element's listener list. Called synchronously, on the GUI thread, after every change of an
// element's centre, size, rotation or visibility.
class IGraphicListener : public virtual vanto::IBase {
public:
    virtual void onElementChanged(CGraphicBase* element) = 0;
};

}  // namespace graphics
