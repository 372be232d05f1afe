#pragma once

#include <map>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "graphics/RealRect.h"
#include "graphics/XData.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class wxXmlNode;

namespace graphics {

// The named extra values that modules attach to a graphic document: whole numbers, rectangles
// and texts under names of their choosing (case-sensitive; used as XML element names, so they
// must be valid ones). Storing a value that counts as empty drops the name; typed getters give
// 0, a zero rectangle or the empty text for a missing name or a value of another kind. In XML
// each value is a child named by its key with "type" and the value's own form. GUI thread,
// with its document.
class CXDatas : public vanto::CObject {
public:
    static vanto::P<CXDatas> create();

    // One child per value, in key order.
    virtual void writeXml(wxXmlNode* node, IResourceOutputStore& store) const;
    // Each child whose "type" names a kind ("int", "rect", "string", with case) replaces the
    // value of its name, empty ones included; other children are skipped, names the node does
    // not hold stay.
    virtual void readXml(const wxXmlNode* node, IResourceInputStore& store);

    void set(const wxString& key, const vanto::P<CXData>& value);
    void setInt(const wxString& key, int value);
    void setRect(const wxString& key, const CRealRect& rect);
    void setString(const wxString& key, const wxString& text);
    vanto::P<CXData> get(const wxString& key) const;
    int getInt(const wxString& key) const;
    CRealRect getRect(const wxString& key) const;
    wxString getString(const wxString& key) const;
    bool has(const wxString& key) const;
    void remove(const wxString& key);
    bool isEmpty() const;
    // The names that hold values, in key order.
    wxArrayString getKeys() const;
    // The other set's values, shared.
    void assign(const CXDatas& other);
    // A set of independent copies.
    vanto::P<CXDatas> clone() const;

private:
    std::map<wxString, vanto::P<CXData>> m_values;
};

}  // namespace graphics
