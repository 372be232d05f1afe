#pragma once

#include <wx/richtext/richtextbuffer.h>

#include "vanto/core/IBase.h"

namespace graphics {

// Makes the rich-text buffers of a graphic document's texts in the skin's default text style.
// GUI thread.
class ICreateRichTextBufferFactory : public virtual vanto::IBase {
public:
    // A new buffer that the caller owns: a copy of source, or an empty one when source is
    // null, with the default attributes as its basic style.
    virtual wxRichTextBuffer* createBuffer(const wxRichTextBuffer* source) = 0;
    // The default text attributes (font, size, colour) of new texts.
    virtual wxRichTextAttr getDefaultAttributes() = 0;
};

}  // namespace graphics
