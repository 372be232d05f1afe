/*
 * Supplies bitmaps, icons, key caps, outlined texts, cursors and colours, and makes rich-text
 * buffers with default styles. A bitmap request forms a text key and asks cached() first; on a
 * miss the picture is loaded through the art provider or drawn, then stored. All these getters
 * share the map m_bitmaps, so their key formats must stay distinct. The map owns the bitmaps, and
 * callers only borrow them. Set the skin folder before asking for pictures, because a cached one
 * is answered without going back to the provider.
 */
#include "graphics/SkinManager.h"

#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include "graphics/DocumentRendering.h"
#include "graphics/EffectColours.h"
#include "graphics/EffectDC.h"
#include "graphics/FreeForm.h"
#include "graphics/GraphicDocument.h"
#include "graphics/GraphicShape.h"
#include "graphics/GraphicsQuality.h"
#include "graphics/TextWrapper.h"
#include "vanto/win32/DebugOutput.h"
#include "wxutil/WXError.h"
#include "wxutil/WxText.h"

namespace graphics {

CRichTextBufferFactory::CRichTextBufferFactory(const wxRichTextAttr& defaults)
    : m_defaults(defaults) {}

wxRichTextBuffer* CRichTextBufferFactory::createBuffer(const wxRichTextBuffer* source) {
    auto* buffer = source != nullptr ? new wxRichTextBuffer(*source) : new wxRichTextBuffer;
    // The basic style fills in what the runs leave open, while the default style goes to text
    // inserted later; attributes that a copied run sets itself still win.
    buffer->SetBasicStyle(m_defaults);
    buffer->SetDefaultStyle(m_defaults);
    return buffer;
}

wxRichTextAttr CRichTextBufferFactory::standardAttributes() {
    wxRichTextAttr attributes;
    attributes.SetFontFaceName(wxS("DejaVu Sans"));
    attributes.SetFontFamily(wxFONTFAMILY_SWISS);
    attributes.SetFontSize(12);
    attributes.SetFontStyle(wxFONTSTYLE_NORMAL);
    attributes.SetFontWeight(wxFONTWEIGHT_NORMAL);
    attributes.SetFontUnderlined(false);
    attributes.SetTextColour(*wxBLACK);
    attributes.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
    return attributes;
}

namespace {

// The key caps the manager draws when it is made: key code, text key, English label, name.
struct SSkinKeyCap {
    int keyCode;
    const char16_t* textKey;
    const char16_t* english;
    // Alone the cache key of the drawn cap, so a caller finds it whatever language the label is
    // in.
    const wchar_t* cacheName;
};

const SSkinKeyCap kSkinKeyCaps[] = {
    {307, u"graphics.Keyname.Alt", u"Alt", L"KEY_ALT"},
    {27, u"graphics.Keyname.Esc", u"Esc", L"KEY_ESC"},
    {308, u"graphics.Keyname.Ctrl", u"Ctrl", L"KEY_CONTROL"},
    {306, u"graphics.Keyname.Shift", u"Shift", L"KEY_SHIFT"},
};

// The name of the icon file of an element type.
const wchar_t* elementIconFileOf(int type) {
    // Type 10 is not listed because getElementIcon draws it as a shape; other types without a case
    // share the fit icon.
    switch (type) {
        case 2:
            return L"16x16_imagebutton.png";
        case 3:
            return L"16x16_TextButton.png";
        case 4:
            return L"16x16_CircularTextButton.png";
        case 5:
            return L"16x16_Table.png";
        case 9:
            return L"16x16_Rectangle.png";
        case 16:
            return L"16x16_Animation.png";
        case 17:
            return L"16x16_MirrorForSelection.png";
        default:
            return L"16x16_Fit.png";
    }
}

// A black picture of the size, as the outlined text and its mask start.
wxBitmap blackSkinPicture(int width, int height) {
    // The true clears all pixels to 0, which is black; 24 bits leave the bitmap without an alpha
    // channel.
    return wxBitmap(wxImage(width, height, true), 24);
}

// Text drawn through the DC from now on has hard edges (no anti-aliased glyphs), so that the
// mask of an outlined text takes only the values 0 and 255.
void switchOffTextAntialiasing(wxDC& dc) {
    // A DC without a graphics context is left as it is.
    if (wxGraphicsContext* const context = findEffectTargetDC(dc).GetGraphicsContext()) {
        setTextAntialiasing(*context, false);
    }
}

}  // namespace

CSkinManager::CSkinManager()
    : m_richTextFactory(
          vanto::newObject<CRichTextBufferFactory>(CRichTextBufferFactory::standardAttributes())),
      m_artProvider(CArtProvider::create()) {
    // wxColourData has 16 custom colour slots, 0 to 15.
    for (int i = 0; i < 16; ++i) {
        m_colourData.SetCustomColour(i, *wxWHITE);
    }
    // Called for the cache entries alone; later requests under these names are answered without
    // drawing.
    for (const SSkinKeyCap& key : kSkinKeyCaps) {
        getKeyBitmap(key.keyCode, wxutil::lookupWxText(key.textKey, key.english), key.cacheName);
    }
}

CSkinManager::~CSkinManager() = default;

void CSkinManager::setSkinFolder(const wxFileName& folder) {
    m_skinFolder = folder;
    // Both must name the same folder: getImageFile builds paths from m_skinFolder, while bitmaps
    // are loaded through the provider.
    m_artProvider->setFolder(folder);
}

wxFileName CSkinManager::getImageFile(const wxString& name) const {
    return wxFileName(m_skinFolder.GetFullPath(), name);
}

const wxBitmap& CSkinManager::cache(const wxString& key, const wxBitmap& bitmap) {
    std::unique_ptr<wxBitmap>& entry = m_bitmaps[key];
    // Storing under an existing key deletes the old bitmap and leaves references to it dangling,
    // so callers look the key up first. The map holds pointers, so adding other entries does not
    // move a bitmap already handed out.
    entry = std::make_unique<wxBitmap>(bitmap);
    return *entry;
}

const wxBitmap* CSkinManager::cached(const wxString& key) const {
    const auto found = m_bitmaps.find(key);
    return found != m_bitmaps.end() ? found->second.get() : nullptr;
}

const wxBitmap* CSkinManager::getBitmap(const wxString& name, bool flag) {
    // The prefix keeps the two variants of a name apart: "a.png" with the flag, "-a.png" without.
    const wxString key = flag ? name : "-" + name;
    if (const wxBitmap* const bitmap = cached(key)) {
        return bitmap;
    }
    std::unique_ptr<wxBitmap> loaded = m_artProvider->getBitmap(name, flag);
    // A null from the provider is stored too, but cached() reports it like a missing key, so the
    // next call tries to load again.
    m_bitmaps[key] = std::move(loaded);
    return m_bitmaps[key].get();
}

const wxBitmap& CSkinManager::getScaledBitmap(const wxString& name, int width, int height,
                                              bool flag) {
    const wxString key = wxString::Format("%s:%dx%d", name, width, height);
    if (const wxBitmap* const bitmap = cached(key)) {
        return *bitmap;
    }
    const std::unique_ptr<wxBitmap> loaded = m_artProvider->getBitmap(name, flag);
    if (loaded != nullptr && loaded->IsOk()) {
        if (loaded->GetWidth() == width && loaded->GetHeight() == height) {
            return cache(key, *loaded);
        }
        // Only the scaled copy is cached; another size of the same name loads the original again
        // instead of scaling a scaled picture.
        return cache(key,
                     wxBitmap(loaded->ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_HIGH)));
    }
    // A missing picture becomes an opaque red block, so the caller still gets a valid reference.
    // At least one pixel a side is kept, as an image cannot be empty: 0 x 16 gives 1 x 16.
    wxImage red(std::max(width, 1), std::max(height, 1));
    red.SetRGB(wxRect(red.GetSize()), 255, 0, 0);
    red.InitAlpha();
    std::fill_n(red.GetAlpha(), red.GetWidth() * red.GetHeight(), 255);
    // The red block is cached below, so the warning comes once per key and the load is not
    // retried.
    vanto::win32::outputDebugString(
        wxutil::fromWxString(wxString::Format("WARNING: Missing image in graphics: %s\n", key)));
    return cache(key, wxBitmap(red, 32));
}

const wxBitmap* CSkinManager::getArrowBitmap(int direction) {
    static const wchar_t* const names[] = {L"arrows_left.png", L"arrows_top.png",
                                           L"arrows_right.png", L"arrows_bottom.png"};
    // Checked before indexing: 0 to 3 are left, top, right and bottom.
    if (direction < 0 || direction > 3) {
        return nullptr;
    }
    return getBitmap(names[direction], true);
}

const wxBitmap& CSkinManager::getElementIcon(int type, int width, int height) {
    // A negative side means 16, each on its own: (-1, 24) gives 16 x 24.
    width = width < 0 ? 16 : width;
    height = height < 0 ? 16 : height;
    if (type == 10) {
        return getShapeIcon(width, height, kShapeRoundedRectangle, nullptr);
    }
    return getScaledBitmap(elementIconFileOf(type), width, height, true);
}

const wxBitmap& CSkinManager::getShapeIcon(int width, int height, int shapeType,
                                           const CFreeForm* freeForm) {
    wxString key = wxString::Format("CGraphicShape.ShapeType.%d,%d,%d", shapeType, width, height);
    if (freeForm != nullptr) {
        key += "," + freeForm->getName();
    }
    if (const wxBitmap* const bitmap = cached(key)) {
        return *bitmap;
    }
    // A temporary document holding just this shape goes through the document renderer, so the icon
    // is painted by the same code as a document's content.
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const vanto::P<CGraphicShape> shape = CGraphicShape::createFilled(
        CRealRect(0, 0, width, height), m_shapeLineColour, m_shapeFillColour);
    shape->setShapeType(shapeType);
    if (freeForm != nullptr) {
        shape->setFreeForm(freeForm->createNew());
    }
    document->addElement(shape);
    return cache(key, renderDocumentContentToBitmap(width, height, document, nullptr, false,
                                                    CRealPoint(0, 0), 0));
}

const wxBitmap& CSkinManager::getKeyBitmap(int, const wxString& label, const wxString& cacheName) {
    if (const wxBitmap* const bitmap = cached(cacheName)) {
        return *bitmap;
    }
    wxSize text;
    {
        // A memory DC needs a selected bitmap before it can measure; its size does not affect the
        // extent.
        wxBitmap scratch(10, 10);
        wxMemoryDC measure(scratch);
        measure.SetFont(*wxNORMAL_FONT);
        text = measure.GetTextExtent(label);
    }
    // Marks what the mask makes see-through: the corners that the rounded rectangle leaves
    // uncovered. Nothing visible may use this colour.
    const wxColour transparent(255, 0, 128);
    wxBitmap key(text.x + 4, text.y + 4, 24);
    {
        wxMemoryDC dc(key);
        dc.SetFont(*wxNORMAL_FONT);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(transparent));
        dc.DrawRectangle(0, 0, key.GetWidth(), key.GetHeight());
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRoundedRectangle(0, 0, key.GetWidth(), key.GetHeight(), 3);
        // For a text of 20 x 13 the cap is 24 x 17, and x = 12 - 11 = 1, y = 8 - 7 = 1. The grey
        // copies then span 1 to 22 across, one pixel clear of each edge.
        const int x = key.GetWidth() / 2 - (text.x + 2) / 2;
        const int y = key.GetHeight() / 2 - (text.y + 2) / 2;
        dc.SetTextForeground(wxColour(200, 200, 200));
        // Nine copies shifted by 0 to 2 pixels form a grey halo; the black text goes on top at the
        // middle offset, 1.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                dc.DrawText(label, x + i, y + j);
            }
        }
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(label, x + 1, y + 1);
    }
    // Done after the block has ended and the DC has released the bitmap. The bitmap takes
    // ownership of the mask.
    key.SetMask(new wxMask(key, transparent));
    return cache(cacheName, key);
}

const wxBitmap& CSkinManager::getStyledText(const wxString& text, int style, int width) {
    if (style != 1 && style != 2) {
        throw wxutil::CWXError(wxS("CSkinManager.GetStyledText: Unknown style"));
    }
    // The styles differ in the outline only: 1 is lighter than 2.
    return renderStyledText(text, *wxNORMAL_FONT, wxColour(50, 50, 50),
                            style == 1 ? wxColour(230, 230, 230) : wxColour(200, 200, 200), width);
}

const wxBitmap& CSkinManager::renderStyledText(const wxString& text, const wxFont& font,
                                               const wxColour& textColour,
                                               const wxColour& outlineColour, int width) {
    // The key holds the font description and so the point size, which lets each reduced size have
    // its own entry.
    const auto keyOf = [&](const wxFont& keyFont) {
        return wxString::Format("%s/%s/%s/%s/%d", text, keyFont.GetNativeFontInfoDesc(),
                                textColour.GetAsString(), outlineColour.GetAsString(), width);
    };
    wxString key = keyOf(font);
    if (const wxBitmap* const bitmap = cached(key)) {
        return *bitmap;
    }
    wxFont work = font;
    wxBitmap scratch(100, 100);
    TEffectDC<wxMemoryDC> measure(scratch);
    measure.SetFont(work);
    wxSize extent = measure.GetTextExtent(text);
    // Shrinks by one point until the text and 4 spare pixels fit. Size 7 may still shrink but 6
    // stops the loop, so a 9-point text tries 8, 7 and 6 at most.
    while (width < extent.x + 4) {
        if (work.GetPointSize() < 7) {
            break;
        }
        work.SetPointSize(work.GetPointSize() - 1);
        key = keyOf(work);
        measure.SetFont(work);
        extent = getMultiLineTextExtent(measure, text);
    }
    // The picture is stored under the reduced font's key, so a repeated call misses on the first
    // lookup, measures again and is answered here.
    if (const wxBitmap* const bitmap = cached(key)) {
        return *bitmap;
    }
    wxString drawn = text;
    // Still too wide at the smallest size: the text is wrapped to the same 4-pixel allowance and
    // measured anew, since it now has other lines.
    if (width < extent.x + 4) {
        CTextWrapper wrapper(work);
        drawn = wrapper.wrapText(text, width - 4);
        extent = getMultiLineTextExtent(measure, drawn);
    }
    // Draws the same text twice at the same size and place, effect off for the colours and on for
    // the mask, so that the two match pixel by pixel.
    const auto render = [&](bool effect) {
        wxBitmap bitmap = blackSkinPicture(extent.x + 2, extent.y + 2);
        {
            TEffectDC<wxMemoryDC> dc(bitmap);
            dc.setEffect(effect);
            switchOffTextAntialiasing(dc);
            dc.SetFont(work);
            dc.drawTextWithOutline(drawn, 0, 0, textColour, outlineColour);
        }
        return bitmap;
    };
    const wxBitmap colour = render(false);
    const wxBitmap mask = render(true);
    return cache(key, alphaFromMask(colour, mask, 255));
}

const wxCursor& CSkinManager::getCursor(int id) {
    // The bound also guards the index into m_cursors. Within it, a cursor is made at its first
    // request and then reused.
    if (id < 0 || id >= kCursorCount) {
        return *wxSTANDARD_CURSOR;
    }
    std::unique_ptr<wxCursor>& cursor = m_cursors[static_cast<std::size_t>(id)];
    if (cursor == nullptr) {
        cursor = std::make_unique<wxCursor>(static_cast<wxStockCursor>(id));
    }
    return *cursor;
}

wxColour CSkinManager::getColour(int kind) const {
    switch (kind) {
        case 0:
            return wxColour(191, 191, 191);
        case 1:
            return wxColour(128, 128, 128);
        default:
            return *wxBLACK;
    }
}

}  // namespace graphics

void vanto::TGlobalObjectCreator<graphics::CSkinManager>::create(
    vanto::P<graphics::CSkinManager>& out) {
    // The constructor already draws key caps with stock fonts and colours, so wxWidgets must be
    // initialised before this runs.
    out = vanto::newObject<graphics::CSkinManager>();
}
