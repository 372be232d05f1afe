#pragma once

#include <wx/colour.h>
#include <wx/filename.h>

#include <wx/richtext/richtextbuffer.h>

#include "graphics/RichTextBufferFactory.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// Makes rich-text buffers whose basic style is a fixed set of default attributes (font face,
// size, colour, alignment). GUI thread; raises nothing.
class CRichTextBufferFactory : public vanto::CObject, public ICreateRichTextBufferFactory {
public:
    explicit CRichTextBufferFactory(const wxRichTextAttr& defaults);

    wxRichTextBuffer* createBuffer(const wxRichTextBuffer* source) override;
    wxRichTextAttr getDefaultAttributes() override { return m_defaults; }

    // The attributes of new texts of graphic documents: 12-point DejaVu Sans (a Swiss-family
    // face where it is missing), black, left-aligned.
    static wxRichTextAttr standardAttributes();

private:
    wxRichTextAttr m_defaults;
};

// The graphic documents' process-wide look (vanto::globalObject): the factory that gives new
// rich texts the skin's default style. GUI thread.
class CSkinManager : public vanto::CObject {
public:
    CSkinManager();

    vanto::P<ICreateRichTextBufferFactory> getRichTextFactory() const { return m_richTextFactory; }
    // The folder the graphic editors' skin pictures are read from (a folder name with an empty
    // file name); empty until the host sets it.
    void setSkinFolder(const wxFileName& folder) { m_skinFolder = folder; }
    const wxFileName& getSkinFolder() const { return m_skinFolder; }

    // The fixed colours: 0 the grey of dotted frames (191, 191, 191), 1 (128, 128, 128), any
    // other kind opaque black.
    wxColour getColour(int kind) const;

private:
    vanto::P<ICreateRichTextBufferFactory> m_richTextFactory;
    wxFileName m_skinFolder;
};

}  // namespace graphics

template <>
struct vanto::TGlobalObjectCreator<graphics::CSkinManager> {
    static void create(vanto::P<graphics::CSkinManager>& out);
};
