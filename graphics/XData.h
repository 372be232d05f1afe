#pragma once

#include <wx/string.h>

#include "graphics/RealRect.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class wxXmlNode;

namespace graphics {

class IResourceOutputStore;
class IResourceInputStore;

// A named extra value of a graphic document (CXDatas): its kind name, its XML form inside the
// entry's node, its copy and whether it counts as absent. Values do not change after
// construction apart from readXml; shared by reference. GUI thread, with their document.
class CXData : public vanto::CObject {
public:
    // The value into the entry's node (the store is not used).
    virtual void writeXml(wxXmlNode* node, IResourceOutputStore& store) const = 0;
    // The value from the entry's node; unchanged when the node does not hold it.
    virtual void readXml(const wxXmlNode* node, IResourceInputStore& store) = 0;
    // "int", "rect" or "string".
    virtual wxString getTypeName() const = 0;
    virtual vanto::P<CXData> clone() const = 0;
    // A set that is given an empty value drops the name instead.
    virtual bool isEmpty() const = 0;
};

// A whole number, attribute "value" in decimal; never empty.
class CIntXData : public CXData {
public:
    explicit CIntXData(int value) : m_value(value) {}
    int getValue() const { return m_value; }

    void writeXml(wxXmlNode* node, IResourceOutputStore& store) const override;
    void readXml(const wxXmlNode* node, IResourceInputStore& store) override;
    wxString getTypeName() const override { return wxS("int"); }
    vanto::P<CXData> clone() const override;
    bool isEmpty() const override { return false; }

private:
    int m_value;
};

// A rectangle, child "value" with "x", "y", "width", "height"; empty when any of the four is
// exactly 0.
class CRectXData : public CXData {
public:
    explicit CRectXData(const CRealRect& rect) : m_rect(rect) {}
    CRealRect getRect() const { return m_rect; }

    void writeXml(wxXmlNode* node, IResourceOutputStore& store) const override;
    void readXml(const wxXmlNode* node, IResourceInputStore& store) override;
    wxString getTypeName() const override { return wxS("rect"); }
    vanto::P<CXData> clone() const override;
    bool isEmpty() const override;

private:
    CRealRect m_rect;
};

// A text, attribute "value" (not written when empty); empty when the text is.
class CStringXData : public CXData {
public:
    explicit CStringXData(const wxString& text) : m_text(text) {}
    const wxString& getText() const { return m_text; }

    void writeXml(wxXmlNode* node, IResourceOutputStore& store) const override;
    void readXml(const wxXmlNode* node, IResourceInputStore& store) override;
    wxString getTypeName() const override { return wxS("string"); }
    vanto::P<CXData> clone() const override;
    bool isEmpty() const override { return m_text.empty(); }

private:
    wxString m_text;
};

vanto::P<CXData> createIntXData(int value);
vanto::P<CXData> createRectXData(const CRealRect& rect);
vanto::P<CXData> createStringXData(const wxString& text);
vanto::P<CXData> createStringXDataFromWide(const wchar_t* text);
// A new value of the kind: "int" 0, "rect" (0, 0, 0, 0), "string" the empty text; null for
// any other name (compared with case).
vanto::P<CXData> createXData(const wxString& typeName);

}  // namespace graphics
