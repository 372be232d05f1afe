#include "graphics/SkinManager.h"

#include <wx/font.h>

namespace graphics {

CRichTextBufferFactory::CRichTextBufferFactory(const wxRichTextAttr& defaults)
    : m_defaults(defaults) {}

wxRichTextBuffer* CRichTextBufferFactory::createBuffer(const wxRichTextBuffer* source) {
    auto* buffer = source != nullptr ? new wxRichTextBuffer(*source) : new wxRichTextBuffer;
    buffer->SetBasicStyle(m_defaults);
    buffer->SetDefaultStyle(m_defaults);
    return buffer;
}

wxRichTextAttr CRichTextBufferFactory::standardAttributes() {
    wxRichTextAttr attributes;
    attributes.SetFontFaceName(wxS("DejaVu Sans"));
    attributes.SetFontFamily(wxFONTFAMILY_SWISS);
    attributes.SetFontSize(12);
    attributes.SetFontStyle(wxFONTSTYLE_NORMAL);
    attributes.SetFontWeight(wxFONTWEIGHT_NORMAL);
    attributes.SetFontUnderlined(false);
    attributes.SetTextColour(*wxBLACK);
    attributes.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
    return attributes;
}

CSkinManager::CSkinManager()
    : m_richTextFactory(
          vanto::newObject<CRichTextBufferFactory>(CRichTextBufferFactory::standardAttributes())) {}

wxColour CSkinManager::getColour(int kind) const {
    switch (kind) {
        case 0:
            return wxColour(191, 191, 191);
        case 1:
            return wxColour(128, 128, 128);
        default:
            return *wxBLACK;
    }
}

}  // namespace graphics

void vanto::TGlobalObjectCreator<graphics::CSkinManager>::create(
    vanto::P<graphics::CSkinManager>& out) {
    out = vanto::newObject<graphics::CSkinManager>();
}
