/*
 * Loads the colours, sizes, images and fonts of one skin folder from its XML file during
 * construction and answers later requests from the resulting maps. References in the XML and
 * resource requests are resolved against the stored folder URI, so that URI is put into folder
 * form before reading begins. A getter turns its enum identifier into a name and looks the name
 * up; a miss raises an error, except for fonts, which have a fallback. Errors raised while reading
 * pass through the constructor, so a finished provider has been through the whole file.
 */
#include "common/skin/BaseSkinProvider.h"

#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/System.h"
#include "vanto/core/Tokenizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/XmlDocument.h"
#include "vanto/gui/Color.h"

namespace common::skin {

using vanto::P;
using vanto::String;
namespace gui = vanto::gui;

namespace {

const String kSkinFileName(u"skin.xml");

// The child elements of the root with the tag, in document order.
std::vector<P<vanto::CXmlNode>> childElements(const vanto::CXmlNode& root, const char16_t* tag) {
    std::vector<P<vanto::CXmlNode>> elements;
    const P<vanto::IArray> children = root.getChildElements(String(tag));
    for (std::int32_t i = 0; i < children->getCount(); ++i) {
        auto* node = vanto::strictCast<vanto::CXmlNode>(children->get(i));
        // Nodes of another type are passed over, so read() can ask each entry for attributes and a
        // line number.
        if (node->getType() == vanto::kXmlElement) {
            elements.emplace_back(node);
        }
    }
    return elements;
}

// The URI of the reference, resolved against the base.
P<vanto::IURI> resolvedURI(const vanto::IURI& base, const String& reference) {
    P<vanto::IURI> relative;
    vanto::newURIFromString(relative, reference);
    P<vanto::IURI> resolved;
    return vanto::newURIWithBase(resolved, base, *relative);
}

// A folder URI that relative names resolve into: "file:///skins/blue" becomes
// "file:///skins/blue/", so that "skin.xml" names the file inside it.
P<vanto::IURI> folderURIOf(const vanto::IURI& folder) {
    // A URI already in folder form needs no second slash. An empty one must not get any, since it
    // would turn into "/" and name a different place.
    if (folder.isFolder() || folder.isEmpty()) {
        return folder.clone();
    }
    P<vanto::IURI> withSlash;
    return vanto::newURIFromString(withSlash, folder.toUTF8String() + u"/");
}

// Being noreturn lets the getters dereference their iterator right after the check. The text "the
// skin defines no color" with the name "Border" gives: the skin defines no color "Border".
[[noreturn]] void raiseMissing(const char16_t* what, const String& name) {
    throw vanto::CError(String(what) + u" \"" + name + u"\"");
}

}  // namespace

CSkinFileError::CSkinFileError(const String& file, std::int32_t line, const String& reason)
    : vanto::CParseError(String(u"'") + file + u"'" +
                         (line > 0 ? String(u", line ") + String::fromInt(line) : String(u"")) +
                         u": " + reason),
      m_file(file),
      m_line(line),
      m_reason(reason) {}

// m_folder is set in the initializer list because read() resolves the file name against it.
CBaseSkinProvider::CBaseSkinProvider(const vanto::IURI& folder) : m_folder(folderURIOf(folder)) {
    read();
}

void CBaseSkinProvider::read() {
    const P<vanto::IURI> file = resolvedURI(*m_folder, kSkinFileName);
    const P<vanto::CXmlDocument> document = vanto::newXmlDocument();
    document->loadURI(file);
    const P<vanto::CXmlNode> root = document->getRoot();
    if (!root) {
        // There is no element to take a line from here, hence -1.
        throw CSkinFileError(file->toUTF8String(), -1, String(u"The file holds no root element."));
    }

    for (const P<vanto::CXmlNode>& element : childElements(*root, u"color")) {
        // A colour element without a value gets "#FF00FF" and loads; only a value that is present
        // but cannot be parsed stops the file.
        const String value = element->getProperty(String(u"value"), String(u"#FF00FF"));
        std::uint32_t color = 0;
        try {
            color = vanto::CColor::parse(value);
        } catch (const vanto::CParseError& error) {
            // The parser's error knows only the text, so it is raised again with file, line and
            // the offending value. CSkinFileError derives from CParseError, so handlers for the
            // base type still catch it.
            throw CSkinFileError(file->toUTF8String(), element->getLine(),
                                 error.getMessage() + u" (\"" + value + u"\")");
        }
        // Assigning through the index is what lets a later duplicate replace an earlier one;
        // insert() would keep the first.
        m_colors[element->getProperty(String(u"name"), String(u""))] = color;
    }
    for (const P<vanto::CXmlNode>& element : childElements(*root, u"size")) {
        // Unlike a colour, a size that is no number is stored as 0 and does not stop the load.
        m_sizes[element->getProperty(String(u"name"), String(u""))] =
            String::parseIntOr(element->getProperty(String(u"value"), String(u"0")), 0);
    }
    for (const P<vanto::CXmlNode>& element : childElements(*root, u"image")) {
        gui::SSkinImage image;
        image.uri = resolvedURI(*m_folder, element->getProperty(String(u"value"), String(u"")));
        image.margins =
            parseScaleMargins(element->getProperty(String(u"scalemargins"), String(u"0,0,0,0")));
        m_images[element->getProperty(String(u"name"), String(u""))] = image;
    }
    for (const P<vanto::CXmlNode>& element : childElements(*root, u"font")) {
        gui::SSkinFont font;
        // Each attribute has its own default, so an element with only a name yields Arial, size 9,
        // with no styles.
        font.face = element->getProperty(String(u"face"), String(u"Arial"));
        font.size = element->getPropertyInt(String(u"size"), 9);
        font.bold = element->getPropertyBool(String(u"bold"), false);
        font.italic = element->getPropertyBool(String(u"italic"), false);
        font.underline = element->getPropertyBool(String(u"underline"), false);
        m_fonts[element->getProperty(String(u"name"), String(u""))] = font;
    }
}

std::array<std::int32_t, 4> CBaseSkinProvider::parseScaleMargins(const String& text) {
    // "4, 4, 2, 2" gives {4, 4, 2, 2}; "1,,2,3,4" loses its empty piece and gives {1, 2, 3, 4};
    // "4,4" has two pieces and gives {0, 0, 0, 0}.
    vanto::CStringTokenizerEnum tokens(text.replaceAll(" ", ""), u',');
    std::vector<String> pieces;
    while (tokens.hasMoreTokens()) {
        String piece = tokens.nextToken();
        if (!piece.isNull() && !piece.isEmpty()) {
            pieces.push_back(piece);
        }
    }
    std::array<std::int32_t, 4> margins{0, 0, 0, 0};
    if (pieces.size() == margins.size()) {
        for (std::size_t i = 0; i < margins.size(); ++i) {
            margins[i] = String::parseIntOr(pieces[i], 0);
        }
    }
    return margins;
}

std::uint32_t CBaseSkinProvider::getColor(gui::EColor color) {
    const String name = gui::skinColorName(color);
    // A null name means the identifier itself is unknown. Testing it before the lookup keeps that
    // error distinct from a skin that lacks the entry.
    if (name.isNull()) {
        throw vanto::CError(String(u"could not find color definition"));
    }
    const auto found = m_colors.find(name);
    if (found == m_colors.end()) {
        raiseMissing(u"the skin defines no color", name);
    }
    return found->second;
}

gui::SSkinImage CBaseSkinProvider::getImage(gui::EImage image) {
    const String name = gui::skinImageName(image);
    if (name.isNull()) {
        throw vanto::CError(String(u"could not find image uri definition"));
    }
    const auto found = m_images.find(name);
    if (found == m_images.end()) {
        raiseMissing(u"the skin defines no image", name);
    }
    return found->second;
}

std::int32_t CBaseSkinProvider::getSize(gui::ESize size) {
    const String name = gui::skinSizeName(size);
    if (name.isNull()) {
        throw vanto::CError(String(u"could not find size definition"));
    }
    const auto found = m_sizes.find(name);
    if (found == m_sizes.end()) {
        raiseMissing(u"the skin defines no size", name);
    }
    return found->second;
}

gui::SSkinFont CBaseSkinProvider::getFont(gui::EFont font) {
    const String name = gui::skinFontName(font);
    if (name.isNull()) {
        throw vanto::CError(String(u"could not find font definition"));
    }
    auto found = m_fonts.find(name);
    if (found == m_fonts.end()) {
        // The second lookup goes through skinFontName as well, so the default font follows the
        // same naming as the others.
        found = m_fonts.find(gui::skinFontName(gui::EFont::FormDefault));
    }
    return found != m_fonts.end() ? found->second : gui::SSkinFont{};
}

P<vanto::IURI> CBaseSkinProvider::openResource(const String& folder, const String& fileName) {
    // Folder "icons" and file "a.png" resolve to "icons/a.png" below the skin folder. A missing
    // file gives an empty pointer, not an exception, so callers must test the result.
    const P<vanto::IURI> file = resolvedURI(*m_folder, folder + u"/" + fileName);
    return vanto::getSystem()->fileExists(*file) ? file : P<vanto::IURI>();
}

P<gui::IBaseSkinProvider> newBaseSkinProvider(const vanto::IURI& folder) {
    return vanto::newObject<CBaseSkinProvider>(folder);
}

}  // namespace common::skin
