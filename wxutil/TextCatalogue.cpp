/*
 * Builds a translation catalogue in the binary MO format in memory and serves it to wx.
 * buildTextCatalogue turns pairs of original and translation into the bytes. The loader keeps them
 * for one domain and one language, and gives wx a catalogue made from a copy when exactly that
 * pair is asked for.
 */
#include "wxutil/TextCatalogue.h"

#include <algorithm>
#include <cstdint>

namespace wxutil {

namespace {

// Writes the lowest byte first whatever the machine's byte order: 0x950412de becomes de 12 04 95.
void putWord(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

}  // namespace

std::string buildTextCatalogue(std::vector<std::pair<std::string, std::string>> texts) {
    // The empty original carries the catalogue's header; originals are sorted and unique. The
    // catalogue has singular texts only: with two plural forms declared, a plural request for
    // more than one finds no entry and keeps wx's own answer.
    texts.emplace_back("",
                       "Content-Type: text/plain; charset=UTF-8\n"
                       "Plural-Forms: nplurals=2; plural=(n != 1);\n");
    // Sorting must come first, because unique drops just neighbours. Pairs sort by translation
    // within one original, so of ("a", "y") and ("a", "x") the second is kept.
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                texts.end());
    const auto count = static_cast<std::uint32_t>(texts.size());
    // The header is seven words of four bytes. Each table entry takes eight bytes, so with two
    // texts the originals' table is at 28, the translations' at 44 and the strings start at 60.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t offset = translations + 8 * count;
    std::string out;
    putWord(out, 0x950412deu);
    putWord(out, 0);
    putWord(out, count);
    putWord(out, originals);
    putWord(out, translations);
    // The catalogue has no hash table: its size is 0.
    putWord(out, 0);
    putWord(out, offset);
    std::string strings;
    // The first pass writes the originals' table, the second the translations', in the same order,
    // so that entry i of one belongs to entry i of the other. The strings are collected aside and
    // appended last, where the offsets expect them.
    for (const bool original : {true, false}) {
        for (const auto& [source, translation] : texts) {
            const std::string& text = original ? source : translation;
            putWord(out, static_cast<std::uint32_t>(text.size()));
            putWord(out, offset);
            strings += text;
            strings.push_back('\0');
            // The closing zero takes up room but is not part of the length written above.
            offset += static_cast<std::uint32_t>(text.size() + 1);
        }
    }
    return out + strings;
}

CTextCatalogueLoader::CTextCatalogueLoader(wxString domain, wxString language,
                                           std::string catalogue)
    : m_domain(std::move(domain)),
      m_language(std::move(language)),
      m_catalogue(std::move(catalogue)) {}

wxMsgCatalog* CTextCatalogueLoader::LoadCatalog(const wxString& domain, const wxString& language) {
    // Null tells wx that this loader has nothing for the request.
    if (domain != m_domain || language != m_language) {
        return nullptr;
    }
    // wx gets a copy, so the kept bytes can serve a later request as well.
    wxCharBuffer data(m_catalogue.size());
    std::copy(m_catalogue.begin(), m_catalogue.end(), data.data());
    return wxMsgCatalog::CreateFromData(data, domain);
}

// Has to name the same pair that LoadCatalog accepts, since wx picks a language from this list; a
// foreign domain gives an empty list.
wxArrayString CTextCatalogueLoader::GetAvailableTranslations(const wxString& domain) const {
    wxArrayString languages;
    if (domain == m_domain) {
        languages.push_back(m_language);
    }
    return languages;
}

}  // namespace wxutil
