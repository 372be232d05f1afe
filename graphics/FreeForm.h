#pragma once

#include <wx/string.h>

#include "graphics/GraphicDocument.h"
#include "graphics/RealPoint.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class wxXmlNode;

namespace graphics {

class IResourceInputStore;
class IResourceOutputStore;

// A named outline that shapes of the free-form kind take: a small graphic document whose
// point elements, in list order, are the outline, centred on the origin when the free form is
// made. Only the proportions count: the shape fits the outline to its own size. GUI thread.
class CFreeForm : public vanto::CObject {
public:
    // Keeps the document and moves its elements so that its bounding box is centred on (0, 0).
    CFreeForm(const wxString& name, const vanto::P<CGraphicDocument>& document);

    wxString getName() const { return m_name; }
    virtual wxString getDisplayName() const = 0;
    virtual vanto::P<CGraphicDocument> getDocument() const { return m_document; }
    // A new, separately built free form of the same kind.
    virtual vanto::P<CFreeForm> createNew() const = 0;

    // Attribute "name", child "graphic-document" with the outline.
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) const;
    void readXml(wxXmlNode* node, IResourceInputStore& store);

private:
    wxString m_name;
    vanto::P<CGraphicDocument> m_document;
};

// A new point element at the point.
vanto::P<CGraphicElement> createGraphicPoint(const CRealPoint& point);

// The built-in outlines: "freeform.star", "freeform.trapeze", "freeform.triangle",
// "freeform.parallelogram" and "freeform.arrow".
class CFreeFormStar : public CFreeForm {
public:
    CFreeFormStar();
    wxString getDisplayName() const override;
    vanto::P<CFreeForm> createNew() const override;
};

class CFreeFormTrapeze : public CFreeForm {
public:
    CFreeFormTrapeze();
    wxString getDisplayName() const override;
    vanto::P<CFreeForm> createNew() const override;
};

class CFreeFormTriangle : public CFreeForm {
public:
    CFreeFormTriangle();
    wxString getDisplayName() const override;
    vanto::P<CFreeForm> createNew() const override;
};

class CFreeFormParallelogram : public CFreeForm {
public:
    CFreeFormParallelogram();
    wxString getDisplayName() const override;
    vanto::P<CFreeForm> createNew() const override;
};

class CFreeFormArrow : public CFreeForm {
public:
    CFreeFormArrow();
    wxString getDisplayName() const override;
    vanto::P<CFreeForm> createNew() const override;
};

}  // namespace graphics
