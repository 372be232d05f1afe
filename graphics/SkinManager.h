#pragma once

#include <wx/bitmap.h>
#include <wx/colourdata.h>
#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/filename.h>
#include <wx/font.h>

#include <array>
#include <map>
#include <memory>

#include <wx/richtext/richtextbuffer.h>

#include "graphics/ArtProvider.h"
#include "graphics/RichTextBufferFactory.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// Makes rich-text buffers whose basic style is a fixed set of default attributes (font face,
// size, colour, alignment). GUI thread; raises nothing.
class CRichTextBufferFactory : public vanto::CObject, public ICreateRichTextBufferFactory {
public:
    explicit CRichTextBufferFactory(const wxRichTextAttr& defaults);

    wxRichTextBuffer* createBuffer(const wxRichTextBuffer* source) override;
    wxRichTextAttr getDefaultAttributes() override { return m_defaults; }

    // The attributes of new texts of graphic documents: 12-point DejaVu Sans (a Swiss-family
    // face where it is missing), black, left-aligned.
    static wxRichTextAttr standardAttributes();

private:
    wxRichTextAttr m_defaults;
};

class CFreeForm;

// The graphic documents' process-wide look (vanto::globalObject): the skin pictures of the
// graphic editors loaded once through the art provider and cached (also rescaled to any size,
// with a red placeholder and a line on the debugging channel for a missing one), the pictures
// it draws itself (key caps, shape icons, outlined labels), the stock cursors, fixed colours,
// the colour pickers' custom colours, and the factory that gives new rich texts the skin's
// default style. Cached pictures stay valid as long as the manager. GUI thread.
class CSkinManager : public vanto::CObject {
public:
    static constexpr int kCursorCount = 28;

    CSkinManager();
    ~CSkinManager() override;

    vanto::P<ICreateRichTextBufferFactory> getRichTextFactory() const { return m_richTextFactory; }
    // The folder the graphic editors' skin pictures are read from (a folder name with an empty
    // file name); empty until the host sets it.
    void setSkinFolder(const wxFileName& folder);
    const wxFileName& getSkinFolder() const { return m_skinFolder; }
    // The file of that name in the skin folder.
    wxFileName getImageFile(const wxString& name) const;
    vanto::P<IArtProvider> getArtProvider() const { return m_artProvider; }

    // The picture of the file name, loaded once (flag set and clear keep two entries); null
    // while the file is missing (asked again on the next call).
    const wxBitmap* getBitmap(const wxString& name, bool flag);
    // The picture at that size (rescaled with high quality); for a missing file a red
    // picture of the size. Never null.
    const wxBitmap& getScaledBitmap(const wxString& name, int width, int height, bool flag);
    // "arrows_left.png" (0), "arrows_top.png" (1), "arrows_right.png" (2),
    // "arrows_bottom.png" (3); null for another direction.
    const wxBitmap* getArrowBitmap(int direction);
    // The icon of an element type at the size (16 when negative); shapes draw theirs.
    const wxBitmap& getElementIcon(int type, int width = -1, int height = -1);
    // A filled shape of the kind (and free form) in the shape colours, rendered at the size.
    const wxBitmap& getShapeIcon(int width, int height, int shapeType, const CFreeForm* freeForm);
    const wxBitmap& getShapeTypeIcon(int shapeType, const CFreeForm* freeForm) {
        return getShapeIcon(16, 16, shapeType, freeForm);
    }
    void setShapeLineColour(const wxColour& colour) { m_shapeLineColour = colour; }
    void setShapeFillColour(const wxColour& colour) { m_shapeFillColour = colour; }
    // A key cap with the label, transparent outside its rounded corners, cached by name.
    const wxBitmap& getKeyBitmap(int keyCode, const wxString& label, const wxString& cacheName);
    // The text outlined in style 1 (light outline) or 2 (darker outline) in the normal font,
    // at most width wide; wxutil::CWXError for another style.
    const wxBitmap& getStyledText(const wxString& text, int style, int width);
    // The text in the font with a one-pixel outline, its alpha from a hard-edged mask; a text
    // wider than width - 4 is drawn smaller, down to 6 points, then wrapped.
    const wxBitmap& renderStyledText(const wxString& text, const wxFont& font,
                                     const wxColour& textColour, const wxColour& outlineColour,
                                     int width);
    // The stock cursor of the id (0 ... 27), made once; the standard cursor for other ids.
    const wxCursor& getCursor(int id);
    static wxString makeImageReference(const wxString& name) { return "img[" + name + "]"; }

    wxColourData getColourData() const { return m_colourData; }
    void setColourData(const wxColourData& data) { m_colourData = data; }

    // The fixed colours: 0 the grey of dotted frames (191, 191, 191), 1 (128, 128, 128), any
    // other kind opaque black.
    wxColour getColour(int kind) const;

private:
    const wxBitmap& cache(const wxString& key, const wxBitmap& bitmap);
    const wxBitmap* cached(const wxString& key) const;

    vanto::P<ICreateRichTextBufferFactory> m_richTextFactory;
    vanto::P<IArtProvider> m_artProvider;
    wxFileName m_skinFolder;
    std::map<wxString, std::unique_ptr<wxBitmap>> m_bitmaps;
    std::array<std::unique_ptr<wxCursor>, kCursorCount> m_cursors;
    wxColour m_shapeLineColour = *wxBLACK;
    wxColour m_shapeFillColour = *wxWHITE;
    wxColourData m_colourData;
};

}  // namespace graphics

template <>
struct vanto::TGlobalObjectCreator<graphics::CSkinManager> {
    static void create(vanto::P<graphics::CSkinManager>& out);
};
