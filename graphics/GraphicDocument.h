#pragma once

#include <cstdint>
#include <vector>

#include <wx/pen.h>
#include <wx/string.h>

#include "graphics/GraphicElement.h"
#include "graphics/GraphicListener.h"
#include "graphics/RealRect.h"
#include "graphics/XDatas.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class wxInputStream;
class wxOutputStream;
class wxXmlNode;

namespace graphics {

class IResourceInputStore;
class IResourceOutputStore;
class CPaintContext;
class CGraphicDocumentMask;
struct CMatrix4x4;

// The ordered list of elements that editor modules build, paint, store and clone: index 0 is
// painted first, hit tests search from the last. The container holds one reference on each
// element and listens to it (without a reference back), so that any change of an element makes
// the cached bounding box stale; an element may stand in several containers at once. Changes
// go inside update brackets: closing the outermost one marks the bounding box stale, and
// nothing is painted while one is open. An explicit content box, when set, is what views fit.
// Typed extension data rides along. Reference-counted; GUI thread, no locks.
class CGraphicContainer : public vanto::CObject, public IGraphicListener {
public:
    CGraphicContainer();
    CGraphicContainer(const CGraphicContainer&) = delete;
    CGraphicContainer& operator=(const CGraphicContainer&) = delete;
    ~CGraphicContainer() override;

    void onElementChanged(CGraphicBase* element) override;
    virtual void beginUpdate();
    // Closing the outermost bracket (or an unbalanced close) marks the bounding box stale.
    virtual void endUpdate();
    virtual void updateBoundingBox();
    // Drops every element and the content box.
    virtual void clear();

    // The union of the elements' rotated bounds (all zero when empty), recomputed when stale.
    CRealRect getBoundingBox();
    // The explicit content box when one is set, else the bounding box.
    CRealRect getContentBox();
    void setContentBox(double x, double y, double width, double height);
    void setContentBox(const CRealRect& box) { setContentBox(box.x, box.y, box.width, box.height); }
    void clearContentBox();
    bool hasContentBox() const { return m_hasContentBox; }
    bool isBoundingBoxValid() const { return m_boundingBoxValid; }
    int getUpdateCount() const { return m_updateCount; }
    // The extension data (never null after construction unless a copy dropped it).
    vanto::P<CXDatas> getXDatas() const { return m_xdatas; }

    // Appends with a new reference and listens to the element; no check for duplicates.
    void addElement(const vanto::P<CGraphicElement>& element);
    std::int32_t getCount() const { return static_cast<std::int32_t>(m_elements.size()); }
    bool isEmpty() const { return m_elements.empty(); }
    // The caller keeps the index in 0 ... getCount() - 1.
    vanto::P<CGraphicElement> getElement(std::int32_t index) const;
    // The first index that holds the very object; -1 when absent.
    std::int32_t indexOf(const CGraphicElement* element) const;
    bool containsElement(const CGraphicElement* element) const { return indexOf(element) >= 0; }
    // The last occurrence; false when absent.
    bool removeElement(const CGraphicElement* element);
    bool removeElementsWithTag(const wxString& tag);
    bool removeSelected();
    void replaceElement(const CGraphicElement* old, const vanto::P<CGraphicElement>& replacement);
    void replaceElementEverywhere(const CGraphicElement* old,
                                  const vanto::P<CGraphicElement>& replacement);
    // Moves the element to newIndex (from the first index where it stands elsewhere).
    void moveElement(const CGraphicElement* element, std::int32_t newIndex);
    // clear without touching the content box.
    void removeAll();

    // Bulk changes, each in a bracket of its own.
    void transformAll(const CMatrix4x4& matrix);
    void transformTagged(const wxString& tag, const CMatrix4x4& matrix);
    // Stretches the content box onto the rectangle, in each direction on its own.
    void fitToRect(const CRealRect& rect);
    void fitTaggedToRect(const CRealRect& rect, const wxString& tag);
    // The pen of every line, point, circle, rectangle and dimension.
    void setPenAll(const wxPen& pen);
    void addTagToAll(const wxString& tag);
    void setModifiedAll(bool modified);
    void setVisibleAll(bool visible);
    void deselectAll();

    // The very element objects of other, appended (no copies).
    void copyElementsFrom(const CGraphicContainer& other);
    void addElementsFrom(const std::vector<vanto::P<CGraphicElement>>& elements);
    // Other's element list (not listened to), boxes and extension data (shared).
    void assignFrom(const CGraphicContainer& other);
    // A copy of every element and of the extension data.
    void copyFrom(const CGraphicContainer& other);

    // The first element whose content id equals id ignoring case.
    vanto::P<CGraphicElement> findByContentId(const wxString& id) const;
    vanto::P<CGraphicElement> findWithTag(const wxString& tag) const;
    vanto::P<CGraphicElement> findWithTags(const wxString& tagA, const wxString& tagB) const;
    bool hasElementWithTag(const wxString& tag) const { return bool(findWithTag(tag)); }
    // Every tag some element carries, once each, ascending.
    std::vector<wxString> collectTags() const;
    // The topmost visible element that shares a flag bit with mask and holds the point; one
    // tagged "transparent-hit" only where it is painted. Empty when none.
    vanto::P<CGraphicElement> elementAt(double x, double y, const CPaintContext& context,
                                        int mask) const;
    // The editable elements whose rotated outline meets the rectangle, top to bottom.
    std::vector<vanto::P<CGraphicElement>> elementsInRect(double x, double y, double width,
                                                          double height, int mask) const;
    // Whether an element of this container overlaps one of other's.
    bool overlaps(CGraphicContainer& other);

    // Paints every visible element, first to last; nothing while a bracket is open.
    virtual void paint(CPaintContext& context);
    // Paints every visible element that meets rect (document units), brackets or not.
    void paintInRect(CPaintContext& context, const CRealRect& rect);
    // Paints through the mask: the document shows only where the mask's elements paint, the
    // device keeps its content elsewhere. Without a mask or with an empty one, paint.
    void paintMasked(CPaintContext& context, CGraphicDocumentMask* mask);
    // paintMasked with a mask of one white rectangle.
    void paintClipped(CPaintContext& context, const CRealRect& rect);

    // The container as XML in node (named by the caller); pictures, rich texts, memory blocks
    // and shared elements go to the store.
    void writeXml(wxXmlNode* node, IResourceOutputStore& store);
    // Replaces the elements by those of node, inside a bracket of its own. An unknown type
    // name raises wxutil::CWXError; the elements read before it stay.
    void readXml(wxXmlNode* node, IResourceInputStore& store);
    // The container as a whole UTF-8 XML file whose root element is named rootName, written one
    // element at a time (the file never stands as one tree): the bytes that writeXml into such a
    // root gives when wxutil::saveXmlDocument saves it. False when the stream fails.
    bool saveXml(wxOutputStream& stream, const wxString& rootName, IResourceOutputStore& store);
    // readXml of a whole file's root element, read one element at a time. False with the error
    // for a file that is no well-formed XML; the elements read before the fault stay.
    bool loadXml(wxInputStream& stream, IResourceInputStore& store, wxString& error);

protected:
    // Drops the references that assignFrom took, which were never listened to.
    void dropAssignedElements() {
        m_elements.clear();
        m_boundingBoxValid = false;
    }

private:
    // What the reading of the container's children has found so far.
    struct SXmlReadProgress {
        bool contentBox = false;
        bool xdata = false;
    };

    // The container's own attributes and boxes.
    void writeXmlHead(wxXmlNode* node);
    void writeXmlElement(wxXmlNode* child, CGraphicElement& element, IResourceOutputStore& store);
    void beginXmlRead();
    void readXmlChild(wxXmlNode& child, IResourceInputStore& store, SXmlReadProgress& progress);
    void unlistenAll();
    // Takes one place's registration off the element.
    void unlistenOnce(CGraphicElement& element);

    std::vector<vanto::P<CGraphicElement>> m_elements;
    int m_updateCount = 0;
    bool m_boundingBoxValid = false;
    CRealRect m_boundingBox;
    bool m_hasContentBox = false;
    CRealRect m_contentBox;
    vanto::P<CXDatas> m_xdatas;
};

// An update bracket of a container for the time of a scope.
class CGraphicUpdateBracket {
public:
    explicit CGraphicUpdateBracket(CGraphicContainer& container) : m_container(container) {
        m_container.beginUpdate();
    }
    ~CGraphicUpdateBracket() { m_container.endUpdate(); }
    CGraphicUpdateBracket(const CGraphicUpdateBracket&) = delete;
    CGraphicUpdateBracket& operator=(const CGraphicUpdateBracket&) = delete;

private:
    CGraphicContainer& m_container;
};

// A graphic document: the container modules hold as their document. Reference-counted; GUI
// thread.
class CGraphicDocument : public CGraphicContainer {
public:
    static vanto::P<CGraphicDocument> create();
    // A deep copy: every element copied, extension data copied.
    vanto::P<CGraphicDocument> clone() const;
};

}  // namespace graphics
