#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <wx/string.h>

#include "graphics/GraphicBase.h"
#include "graphics/PaintContext.h"
#include "graphics/RealRect.h"
#include "graphics/ReusableResource.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// What the elements of a graphic document share beyond the base: group numbers, the content
// and text ids under which modules fill them, a hint, the coloured and modified marks, an
// attachment of the element's users, the program-wide id under which the resource stores share
// the element, copying and the XML of the common attributes. Every kind derives from it, names
// its type number and makes its own copies. Reference-counted; GUI thread.
class CGraphicElement : public CGraphicBase, public IReusableResource {
public:
    CGraphicElement();
    ~CGraphicElement() override;

    // The name, or the display name of the element's type when it has none.
    wxString getDisplayName() const override;
    // The hint; "Double click to edit" for an empty editable element without one.
    wxString getHint() const override;

    // Whether the document point lies inside the rotated rectangle (left and top edges inside).
    virtual bool contains(double x, double y) const;
    // Whether the document point misses the element's painted pixels (alpha below 10) when the
    // element is painted with the context: rendered once into a cached mask per device box.
    virtual bool isTransparentAt(double x, double y, const CPaintContext& context);
    // A new element of the same kind with this one's fields (copyFrom), with its own id.
    virtual vanto::P<CGraphicElement> clone() const = 0;
    // Copies the common fields of another element; nothing when object is no element. Kinds
    // copy their own fields after it.
    virtual void copyFrom(const vanto::IBase* object);
    // The number of the element's kind.
    virtual int getType() const = 0;
    // The XML type name of a module's own kind; empty for the built-in kinds.
    virtual wxString getCustomTypeName() const = 0;
    virtual void setColoured(bool coloured) { m_coloured = coloured; }
    virtual bool isColoured() const { return m_coloured; }
    virtual void setHint(const wxString& hint) { m_hint = hint; }
    // Drops loaded content; the base has none.
    virtual void releaseContent() {}
    // Overlap by the pair of kinds: circles with circles, rectangles and shapes; rectangles
    // with rectangles; shapes with shapes. Any other pair does not overlap.
    virtual bool intersects(const CGraphicElement& other) const;

    // The common attributes; kinds write and read their own after them.
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) override;
    void readXml(wxXmlNode* node, IResourceInputStore& store) override;
    std::int64_t getResourceId() override { return static_cast<std::int64_t>(m_resourceId); }
    // The id under which the element is shared: 1 ... 2^63 - 1, drawn when it is made.
    std::uint64_t getUniqueId() const { return m_resourceId; }

    void addGroup(int nr) { m_groups[nr] = true; }
    void removeGroup(int nr) { m_groups[nr] = false; }
    // Leaves a false entry for an unknown number.
    bool isInGroup(int nr) { return m_groups[nr]; }
    bool isInGroup(int nr) const;
    std::vector<int> getGroups() const;
    void setGroups(const std::vector<int>& groups);
    bool hasGroups() const;
    bool sharesGroupWith(const CGraphicElement& other) const;

    const wxString& getContentId() const { return m_contentId; }
    void setContentId(const wxString& id) { m_contentId = id; }
    int getContentIndex() const { return m_contentIndex; }
    void setContentIndex(int index) { m_contentIndex = index; }
    const wxString& getTextId() const { return m_textId; }
    void setTextId(const wxString& id) { m_textId = id; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    vanto::P<vanto::IBase> getAttachment() const { return m_attachment; }
    void setAttachment(const vanto::P<vanto::IBase>& attachment) { m_attachment = attachment; }

    // Frees the cached hit mask; the next transparency test renders the element again.
    void invalidateHitMask();

private:
    // Paints the element alone into a bitmap of the device box and keeps its alpha values.
    void renderHitMask(const CPaintContext& context, const CRealRect& box);

    std::map<int, bool> m_groups;
    bool m_coloured = true;
    bool m_modified = false;
    wxString m_contentId;
    int m_contentIndex = 0;
    wxString m_textId;
    wxString m_hint;
    vanto::P<vanto::IBase> m_attachment;
    std::uint64_t m_resourceId;
    std::vector<std::uint8_t> m_hitMask;
    CRealRect m_hitMaskRect;
};

}  // namespace graphics
