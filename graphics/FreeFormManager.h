#pragma once

#include <vector>

#include <wx/string.h>

#include "graphics/FreeForm.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// The process-wide registry of the free-form kinds (vanto::globalObject): one prototype of
// each built-in outline, in the order star, trapeze, triangle, parallelogram, arrow; shapes
// read from XML get their outline back by name through it. GUI thread.
class CFreeFormManager : public vanto::CObject {
public:
    CFreeFormManager();

    // The prototype of exactly that name (case-sensitive); empty when none.
    vanto::P<CFreeForm> findByName(const wxString& name) const;
    // A new free form of the kind of that name; empty when none.
    vanto::P<CFreeForm> createByName(const wxString& name) const;
    const std::vector<vanto::P<CFreeForm>>& getPrototypes() const { return m_prototypes; }

private:
    std::vector<vanto::P<CFreeForm>> m_prototypes;
};

}  // namespace graphics

template <>
struct vanto::TGlobalObjectCreator<graphics::CFreeFormManager> {
    static void create(vanto::P<graphics::CFreeFormManager>& out);
};
