#pragma once
// The autorun editor's project: the format of what the disc shows when it is inserted, the
// texts and picture of its menu or gadget, the splash screen, and the disc's file tree as the
// data project holds it. Kept as XML below its host's root element, the picture in the host's
// resource store. GUI thread only (pictures); read raises nothing: values it does not find keep
// their reset values.

#include <wx/bitmap.h>
#include <wx/string.h>

#include "aed/data/Volume.h"

class wxXmlNode;
namespace graphics {
class IResourceInputStore;
class IResourceOutputStore;
}  // namespace graphics

namespace aed::data {

class CProject {
public:
    // Formats: a menu program of its own, a menu in the browser, a simple gadget, gadgets.
    static constexpr int kFormatAutorun = 0;
    static constexpr int kFormatHtml = 1;
    static constexpr int kFormatSimple = 2;
    static constexpr int kFormatGadget = 3;
    static constexpr int kFormatGadgetWpf = 4;

    CProject() { reset(0); }

    // A new project; 0: with the module's defaults (the simple format, no texts, no picture).
    void reset(int kind);
    int getFormat() const { return m_format; }
    // Values outside 0 .. 4 are taken as the simple format.
    void setFormat(int format);
    const wxString& getTitle() const { return m_title; }
    void setTitle(const wxString& title) { m_title = title; }
    const wxString& getSplashText() const { return m_splashText; }
    void setSplashText(const wxString& text) { m_splashText = text; }
    const wxBitmap& getBackground() const { return m_background; }
    void setBackground(const wxBitmap& background) { m_background = background; }
    CVolume& getVolume() { return m_volume; }
    const CVolume& getVolume() const { return m_volume; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The project as the child "project" of root; the picture goes through the store.
    void read(wxXmlNode* root, graphics::IResourceInputStore& store);
    void write(wxXmlNode* root, graphics::IResourceOutputStore& store) const;

private:
    int m_format = kFormatSimple;
    wxString m_title;
    wxString m_splashText;
    wxBitmap m_background;
    CVolume m_volume;
    bool m_modified = false;
};

}  // namespace aed::data
