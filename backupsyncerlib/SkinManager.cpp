/*
 * Keeps the looks of the wizard's controls in two maps, colours and fonts, which reload rebuilds.
 * Colours are layered: the built-in table, then the skin folder's skin.xml, then the provider's,
 * where a later layer overwrites only the ids it names. The fonts that reload sets derive from one
 * base font. Bitmaps and provider colours are fetched at each call instead. Setting a provider
 * reloads at once, whereas a new skin folder changes the colours only at the next reload.
 */
#include "backupsyncerlib/SkinManager.h"

#include <array>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/xml/xml.h>

#include "vanto/core/Exception.h"
#include "vanto/core/Pathes.h"
#include "wxutil/SkinManager.h"
#include "wxutil/WxText.h"

namespace backupsyncerlib {
namespace {

struct SColourDefault {
    const char* name;
    unsigned char red, green, blue;
};

// The position in this table is the colour id. The controls compute ids from state indexes, with
// the mode button's colours from 0, the toggle's from 4 and the radio button's from 8, so the
// order must stay.
constexpr std::array<SColourDefault, CSkinManager::kColourCount> kColours{{
    {"SelectModeButton_Label_Normal", 0, 0, 0},
    {"SelectModeButton_Label_Hover", 79, 79, 79},
    {"SelectModeButton_Label_Pressed", 0, 0, 0},
    {"SelectModeButton_Label_Disabled", 165, 165, 165},
    {"CategoryButton_Unchecked_Normal", 0, 0, 0},
    {"CategoryButton_Unchecked_Disabled", 112, 112, 112},
    {"CategoryButton_Checked_Normal", 255, 255, 255},
    {"CategoryButton_Checked_Disabled", 112, 123, 163},
    {"CategoryRadioButton_Unchecked_Normal", 0, 0, 0},
    {"CategoryRadioButton_Unchecked_Hover", 65, 65, 65},
    {"CategoryRadioButton_Unchecked_Pressed", 0, 0, 0},
    {"CategoryRadioButton_Unchecked_Disabled", 112, 112, 112},
    {"CategoryRadioButton_Checked_Normal", 0, 0, 0},
    {"CategoryRadioButton_Checked_Hover", 65, 65, 65},
    {"CategoryRadioButton_Checked_Pressed", 0, 0, 0},
    {"CategoryRadioButton_Checked_Disabled", 112, 112, 112},
}};

// The module name under which the wizard's bitmaps are looked up in the host's skin.
constexpr const char* kModuleName = "backupsyncer";

}  // namespace

CSkinManager::CSkinManager() {
    // wxWidgets starts with only the BMP handler; PNG files such as the radio marks need theirs
    // registered first.
    wxInitAllImageHandlers();
    reload();
}

const char* CSkinManager::colourName(int id) {
    return id >= 0 && id < kColourCount ? kColours[static_cast<std::size_t>(id)].name : nullptr;
}

wxBitmap CSkinManager::getBitmap(const wxString& name, const wxSize& size) {
    // One side of 0 or less is enough for the natural size: (48, -1) is passed on as (0, 0), not
    // scaled to a width of 48.
    const bool natural = size.x <= 0 || size.y <= 0;
    const wxBitmap* const bitmap = vanto::globalObject<wxutil::CSkinManager>()->getBitmap(
        name, natural ? 0 : size.x, natural ? 0 : size.y);
    return bitmap != nullptr ? *bitmap : wxBitmap();
}

wxColour CSkinManager::getColour(int id) const {
    const auto it = m_colours.find(id);
    return it != m_colours.end() ? it->second : *wxBLACK;
}

wxColour CSkinManager::getProviderColour(int id) const {
    if (!m_provider) {
        return *wxBLACK;
    }
    // Red sits in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33. The top byte
    // is dropped.
    const std::uint32_t value = m_provider->getColor(static_cast<vanto::gui::EColor>(id));
    return wxColour(static_cast<unsigned char>(value & 0xFF),
                    static_cast<unsigned char>((value >> 8) & 0xFF),
                    static_cast<unsigned char>((value >> 16) & 0xFF), wxALPHA_OPAQUE);
}

wxFont CSkinManager::getFont(int id) {
    const auto it = m_fonts.find(id);
    if (it != m_fonts.end()) {
        return it->second;
    }
    // The entry stored here is an invalid wxFont, for which IsOk is false; it stays under the id
    // until the next reload clears the map.
    return m_fonts.emplace(id, wxFont()).first->second;
}

void CSkinManager::setSkinFolder(const wxString& path) {
    m_skinFolder = path;
    vanto::globalObject<wxutil::CSkinManager>()->setImageFolder(path);
}

void CSkinManager::setSkinProvider(const vanto::P<vanto::gui::IBaseSkinProvider>& provider) {
    // Must be stored before reload, which reads the provider's skin.xml and font 0.
    m_provider = provider;
    vanto::globalObject<wxutil::CSkinManager>()->setSkin(nullptr, kModuleName);
    reload();
}

void CSkinManager::readSkinXml(const wxString& path, std::map<int, wxColour>& colours) {
    wxXmlDocument document;
    {
        // Silences wx's messages while loading, so a missing or malformed file just leaves the map
        // as it was.
        wxLogNull quiet;
        if (!document.Load(path, "UTF-8") || document.GetRoot() == nullptr) {
            return;
        }
    }
    const wxXmlNode* list = document.GetRoot()->GetChildren();
    while (list != nullptr &&
           !(list->GetType() == wxXML_ELEMENT_NODE && list->GetName() == "colors")) {
        list = list->GetNext();
    }
    if (list == nullptr) {
        return;
    }
    for (const wxXmlNode* entry = list->GetChildren(); entry != nullptr; entry = entry->GetNext()) {
        if (entry->GetType() != wxXML_ELEMENT_NODE || entry->GetName() != "value") {
            continue;
        }
        const wxString name = entry->GetAttribute("name");
        if (name.empty()) {
            continue;
        }
        int id = -1;
        for (int i = 0; i < kColourCount; ++i) {
            // The comparison ignores case, so selectmodebutton_label_hover finds id 1 as well.
            if (name.IsSameAs(wxString(colourName(i)), false)) {
                id = i;
                break;
            }
        }
        if (id < 0) {
            throw vanto::CError(wxutil::fromWxString("unknown color string " + name));
        }
        wxColour colour;
        // Text that wxColour cannot parse leaves the colour of the earlier layer.
        if (colour.Set(entry->GetAttribute("value"))) {
            colours[id] = colour;
        }
    }
}

// Needs a provider, which reload checks before the call.
wxFont CSkinManager::providerFont(int id) const {
    wxFont font = *wxNORMAL_FONT;
    const vanto::gui::SSkinFont description =
        m_provider->getFont(static_cast<vanto::gui::EFont>(id));
    // Without a face and a positive size the whole description is dropped, bold and italic
    // included, and wxNORMAL_FONT is returned.
    if (!description.face.isNull() && !description.face.isEmpty() && description.size > 0) {
        font.SetFaceName(wxutil::toWxString(description.face));
        font.SetPointSize(description.size);
        font.SetUnderlined(description.underline);
        if (description.bold) {
            font.SetWeight(wxFONTWEIGHT_BOLD);
        }
        if (description.italic) {
            font.SetStyle(wxFONTSTYLE_ITALIC);
        }
    }
    return font;
}

void CSkinManager::reload() {
    m_colours.clear();
    for (int i = 0; i < kColourCount; ++i) {
        const SColourDefault& entry = kColours[static_cast<std::size_t>(i)];
        m_colours[i] = wxColour(entry.red, entry.green, entry.blue, wxALPHA_OPAQUE);
    }
    const wxFileName own(getSkinFolder(), "skin.xml");
    // With an empty folder the name would be relative and could match a skin.xml in the working
    // directory, hence the first test.
    if (!getSkinFolder().empty() && own.FileExists()) {
        readSkinXml(own.GetFullPath(), m_colours);
    }
    if (m_provider) {
        const vanto::P<vanto::IURI> location =
            m_provider->openResource(vanto::String(u"backupsyncer"), vanto::String(u"skin.xml"));
        if (location && !location->isEmpty()) {
            const wxString path = wxutil::toWxString(
                vanto::globalObject<vanto::IPathes>()->uriToPath(*location, false));
            if (!path.empty() && wxFileName::FileExists(path)) {
                readSkinXml(path, m_colours);
            }
        }
    }
    // An unknown colour name throws before this point, so the fonts then remain those of the
    // previous reload.
    m_fonts.clear();
    const wxFont base = m_provider ? providerFont(0) : *wxNORMAL_FONT;
    m_fonts[0] = base;
    m_fonts[1] = base.Bold();
    wxFont larger = base;
    // With a 9 point base, fonts 2 and 3 get 13 points, 4 the same in bold, and 5 and 6 get 11.
    larger.SetPointSize(base.GetPointSize() + 4);
    m_fonts[2] = larger;
    m_fonts[3] = larger;
    m_fonts[4] = larger.Bold();
    wxFont radio = base;
    radio.SetPointSize(base.GetPointSize() + 2);
    m_fonts[5] = radio;
    m_fonts[6] = radio.Bold();
}

}  // namespace backupsyncerlib

void vanto::TGlobalObjectCreator<backupsyncerlib::CSkinManager>::create(
    vanto::P<backupsyncerlib::CSkinManager>& out) {
    out = vanto::newObject<backupsyncerlib::CSkinManager>();
}
