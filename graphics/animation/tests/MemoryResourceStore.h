#pragma once

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "graphics/ResourceStore.h"
#include "vanto/core/Object.h"

namespace graphics::animation::testing {

// A resource store that keeps pictures in memory: each written picture becomes a child
// element of its name with an attribute "ref" naming the kept copy, and is found again the
// way the document stores find theirs (first child of that name, in any case). It records
// the lossless setting each picture was written with. Only pictures; other resources raise.
class CMemoryResourceStore : public vanto::CObject,
                             public IResourceOutputStore,
                             public IResourceInputStore {
public:
    struct SWritten {
        wxString name;
        bool lossless = false;
    };

    void writeImage(wxXmlNode* parent, const wxString& name, const wxBitmap* bitmap,
                    const wxFileName*) override {
        auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
        node->AddAttribute("ref", wxString::Format("%zu", m_images.size()));
        wxXmlNode* last = parent->GetChildren();
        while (last != nullptr && last->GetNext() != nullptr) {
            last = last->GetNext();
        }
        if (last == nullptr) {
            parent->AddChild(node);
        } else {
            last->SetNext(node);
            node->SetParent(parent);
        }
        m_images.push_back(bitmap->ConvertToImage());
        written.push_back({name, m_lossless});
    }
    wxBitmap* readImage(wxXmlNode* parent, const wxString& name, wxFileName* file) override {
        for (wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName().IsSameAs(name, false)) {
                unsigned long ref = 0;
                if (!child->GetAttribute("ref").ToULong(&ref) || ref >= m_images.size()) {
                    return nullptr;
                }
                if (file != nullptr) {
                    file->Clear();
                }
                return new wxBitmap(m_images[ref]);
            }
        }
        return nullptr;
    }
    void setLosslessImages(bool lossless) override { m_lossless = lossless; }
    bool getLosslessImages() override { return m_lossless; }

    void writeRichText(wxXmlNode*, const wxString&, wxRichTextBuffer*) override { unused(); }
    void writeReusable(wxXmlNode*, const wxString&, IReusableResource*) override { unused(); }
    void writeMemory(wxXmlNode*, const wxString&, const vanto::IMemoryBlock*) override { unused(); }
    wxRichTextBuffer* readRichText(wxXmlNode*, const wxString&) override { unused(); }
    wxBitmap* readImageOfType(wxXmlNode*, const wxString&, int, wxFileName*) override { unused(); }
    vanto::P<vanto::IMemoryBlock> readMemory(wxXmlNode*, const wxString&) override { unused(); }
    wxString getResourceType(wxXmlNode*) override { unused(); }
    vanto::P<IReusableResource> readReusable(wxXmlNode*, const wxString&,
                                             IReusableResource*) override {
        unused();
    }

    std::vector<SWritten> written;

private:
    [[noreturn]] static void unused() { throw std::logic_error("animations store only pictures"); }

    std::vector<wxImage> m_images;
    bool m_lossless = false;
};

}  // namespace graphics::animation::testing
