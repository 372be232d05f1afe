#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <wx/string.h>

#include "graphics/RealAnchorFrame.h"
#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"
#include "vanto/core/Object.h"

namespace graphics {

class CPaintContext;
class IGraphicListener;
struct CMatrix4x4;

// What every item of a graphic document and every screen control of the editor has: a
// rectangle given by its centre, its unrotated size and a rotation in degrees about the centre
// (a positive rotation turns clockwise on screen), a flag word, three state bits, a name, tags
// and the list of the containers that listen to it. Centre, size, rotation and visibility
// changes notify the listeners synchronously; flag and state changes do not. Reference-counted;
// GUI thread, no locks.
class CGraphicBase : public vanto::CObject {
public:
    // Flag bits.
    static constexpr int kFlagDefault = 0x1;
    static constexpr int kFlagSelected = 0x2;
    static constexpr int kFlagHover = 0x4;
    static constexpr int kFlag8 = 0x8;
    static constexpr int kFlagSelectable = 0x10;
    static constexpr int kFlagEditable = 0x20;
    static constexpr int kFlagPressed = 0x100;
    // State indices.
    static constexpr int kStateMirrorX = 0;
    static constexpr int kStateMirrorY = 1;
    static constexpr int kStateVisible = 2;

    CGraphicBase();
    CGraphicBase(const CGraphicBase&) = delete;
    CGraphicBase& operator=(const CGraphicBase&) = delete;
    ~CGraphicBase() override;

    virtual wxString getName() const { return m_name; }
    virtual wxString getDisplayName() const { return m_name; }
    virtual CRealPoint getTopLeft() const;
    virtual void setTopLeft(double x, double y);
    virtual CRealPoint getCenter() const { return m_center; }
    virtual void setCenter(const CRealPoint& centre);
    virtual CRealPoint getSize() const { return m_size; }
    // Stores the size as given (a line's may be negative).
    virtual void setSizeRaw(const CRealPoint& size);
    // Gives the element the size it shall cover on screen, its rotation taken into account:
    // exact at multiples of 90 degrees, else by scaling its frame along the screen axes (each
    // extent at least 1).
    virtual void setSize(const CRealPoint& size);
    // The axis-parallel box around the rotated rectangle.
    virtual CRealPoint getRotatedSize() const;
    // Truncated to whole degrees and wrapped into 0 ... 360 (360 stays).
    virtual void setRotation(double degrees);
    virtual double getRotation() const { return m_rotation; }
    // Index 0 mirror-x, 1 mirror-y, 2 visible; silent, unchecked.
    virtual void setState(int index, bool value);
    virtual bool getState(int index) const;
    // The rectangle of the rotated size centred on the centre.
    virtual CRealRect getBoundingRect() const;
    virtual CRealAnchorFrame getBoundingAnchors() const;
    // The anchor points of the element's own rectangle, rotated about the centre.
    virtual CRealAnchorFrame getRotatedAnchors() const;
    // Paints the element through the context's DC and matrix; the base paints nothing.
    virtual void paint(CPaintContext& /*context*/) {}
    // Stores the whole word silently; every single-bit setter goes through it.
    virtual void setFlags(int flags) { m_flags = flags; }
    virtual int getFlags() const { return m_flags; }
    virtual bool isSelected() const { return (getFlags() & kFlagSelected) != 0; }
    virtual void setSelected(bool selected);
    // The cursor the editor shows over the element: negative for the standard one.
    virtual int getCursor() const { return -1; }
    virtual bool isEmpty() const { return false; }
    // Moves and resizes the element by the matrix: its bounding rectangle transformed.
    virtual void transform(const CMatrix4x4& matrix);
    virtual wxString getHint() const { return {}; }

    void setName(const wxString& name) { m_name = name; }

    // Listeners are not owned; one may stand in the list more than once.
    void addListener(IGraphicListener* listener);
    bool hasListener(const IGraphicListener* listener) const;
    // Removes every occurrence.
    void removeListener(const IGraphicListener* listener);
    void notifyChanged();

    void addTag(const wxString& name) { m_tags[name] = true; }
    // Keeps the entry as a non-tag.
    void removeTag(const wxString& name) { m_tags[name] = false; }
    // Leaves a false entry for an unknown name.
    bool hasTag(const wxString& name) { return m_tags[name]; }
    bool hasTag(const wxString& name) const;
    std::vector<wxString> getTags() const;
    // The tags joined with ",".
    wxString getTagsText() const;
    void copyTagsFrom(const CGraphicBase& other);
    bool hasSameTags(CGraphicBase& other);
    bool hasAnyTag() const;

    bool isVisible() const { return getState(kStateVisible); }
    // Notifies.
    void setVisible(bool visible);

    bool isHover() const { return (getFlags() & kFlagHover) != 0; }
    void setHover(bool hover) { setFlagBit(kFlagHover, hover); }
    bool isFlag8() const { return (getFlags() & kFlag8) != 0; }
    bool isSelectable() const { return (getFlags() & kFlagSelectable) != 0; }
    void setSelectable(bool selectable) { setFlagBit(kFlagSelectable, selectable); }
    bool isEditable() const { return (getFlags() & kFlagEditable) != 0; }
    void setEditable(bool editable) { setFlagBit(kFlagEditable, editable); }
    void setPressed(bool pressed) { setFlagBit(kFlagPressed, pressed); }
    void addFlags(int bits) { setFlags(getFlags() | bits); }
    void removeFlags(int bits) { setFlags(getFlags() & ~bits); }

    // The rotation truncated to whole degrees is no multiple of 90.
    bool isOddRotation() const;

protected:
    void setFlagBit(int bit, bool on) { setFlags(on ? (getFlags() | bit) : (getFlags() & ~bit)); }
    // For readers that set fields without notifying.
    void storeCenter(const CRealPoint& centre) { m_center = centre; }
    void storeSize(const CRealPoint& size) { m_size = size; }
    void storeRotation(double degrees) { m_rotation = degrees; }
    void clearTags() { m_tags.clear(); }
    const std::map<wxString, bool>& tagMap() const { return m_tags; }

private:
    std::vector<IGraphicListener*> m_listeners;
    CRealPoint m_center;
    CRealPoint m_size;
    wxString m_name;
    double m_rotation = 0.0;
    int m_flags = kFlagDefault;
    std::array<std::uint8_t, 3> m_state{0, 0, 1};
    std::map<wxString, bool> m_tags;
};

}  // namespace graphics
