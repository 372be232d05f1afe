#pragma once

#include <wx/string.h>

#include "graphics/ReusableResource.h"
#include "vanto/core/IBase.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Ptr.h"

class wxBitmap;
class wxFileName;
class wxRichTextBuffer;
class wxXmlNode;

namespace graphics {

// The common base of the two directions of a resource store: while a graphic document is
// written its elements hand their images, rich texts and byte blobs to an output store, and
// while it is read they ask an input store for them by the same names. Byte blobs travel as
// framework memory blocks (reference-counted byte buffers). A store serves one document pass.
class IResourceStore : public virtual vanto::IBase {};

// Where the elements of a document being written put their binary parts. A resource named N
// under a parent node is found again by an input store under the same parent and name.
class IResourceOutputStore : public virtual IResourceStore {
public:
    virtual void writeRichText(wxXmlNode* parent, const wxString& name,
                               wxRichTextBuffer* buffer) = 0;
    // sourceFile (may be null) names the file the picture came from.
    virtual void writeImage(wxXmlNode* parent, const wxString& name, const wxBitmap* bitmap,
                            const wxFileName* sourceFile) = 0;
    // Marks node as a reference to the shared resource of the given type and writes the
    // resource itself at its first reference only; a null resource writes nothing.
    virtual void writeReusable(wxXmlNode* node, const wxString& type,
                               IReusableResource* resource) = 0;
    // Writes the bytes in use of buffer (its size, not its capacity).
    virtual void writeMemory(wxXmlNode* parent, const wxString& name,
                             const vanto::IMemoryBlock* buffer) = 0;
    // Whether pictures are kept without loss (stores that compress pictures honour it).
    virtual void setLosslessImages(bool lossless) = 0;
    virtual bool getLosslessImages() = 0;
};

// Where the elements of a document being read find their binary parts. Returned bitmaps and
// rich-text buffers are new objects that the caller owns; null means the resource is absent
// or could not be decoded.
class IResourceInputStore : public virtual IResourceStore {
public:
    virtual wxRichTextBuffer* readRichText(wxXmlNode* parent, const wxString& name) = 0;
    // sourceFile (may be null) names the file the picture came from; a store that reads the
    // picture from its own data clears it.
    virtual wxBitmap* readImage(wxXmlNode* parent, const wxString& name,
                                wxFileName* sourceFile) = 0;
    // As readImage, with the wx bitmap type of the stored data given.
    virtual wxBitmap* readImageOfType(wxXmlNode* parent, const wxString& name, int bitmapType,
                                      wxFileName* sourceFile) = 0;
    virtual vanto::P<vanto::IMemoryBlock> readMemory(wxXmlNode* parent, const wxString& name) = 0;
    // The type text a shared resource was written with; empty when node has none.
    virtual wxString getResourceType(wxXmlNode* node) = 0;
    // The object to use for the shared resource referenced by node: the one already read
    // under the same id, else fresh after it has read itself from node.
    virtual vanto::P<IReusableResource> readReusable(wxXmlNode* node, const wxString& type,
                                                     IReusableResource* fresh) = 0;
};

}  // namespace graphics
