#pragma once

#include "graphics/GraphicDocument.h"
#include "graphics/GraphicElement.h"

namespace graphics {

// A reflection: the mirror's own document (usually the elements just above it) painted upside
// down into the mirror's box, fading from alpha 100 at its top edge to nothing at its bottom.
// Copies share the document; clones get their own list of the same elements. A box less than
// a pixel high or wide shows no reflection. On screen (quality 1 and 2) a dotted outline
// shows where the mirror is.
class CGraphicMirror : public CGraphicElement {
public:
    CGraphicMirror();
    static vanto::P<CGraphicMirror> create() { return vanto::newObject<CGraphicMirror>(); }

    vanto::P<CGraphicDocument> getDocument() const { return m_document; }
    void setDocument(const vanto::P<CGraphicDocument>& document) { m_document = document; }

    void paint(CPaintContext& context) override;
    bool isEmpty() const override { return m_document == nullptr; }
    vanto::P<CGraphicElement> clone() const override;
    void copyFrom(const vanto::IBase* object) override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) override;
    void readXml(wxXmlNode* node, IResourceInputStore& store) override;

private:
    vanto::P<CGraphicDocument> m_document;
};

// Fades the reflection: row by row from the top every alpha is held at most at a limit that
// starts at 100 and falls by 100 / height per row (truncated, never below 0).
void fadeMirrorReflection(wxImage& image);

}  // namespace graphics
