/*
 * Fills a CLanguageFile once from its file's header, taking the English language and country names
 * from the parsed language tag and the native ones from the header's own texts.
 */
#include "zub_lang/LanguageFile.h"

#include <string>

#include "vanto/core/URI.h"
#include "vanto/data/ResourceFile.h"

namespace zub_lang {

namespace {

// Replaces a null header text with an empty string, so users of the getters need not tell the two
// apart.
vanto::String textOrEmpty(const vanto::String& text) {
    return text.isNull() ? vanto::String(u"") : text;
}

}  // namespace

CLanguageFile::CLanguageFile(const vanto::IURI& uri) : m_uri(uri.clone()) {
    vanto::CResourceFile file;
    file.readHeader(vanto::nativePathOfURI(uri, false));
    m_author = textOrEmpty(file.getAuthor());
    m_application1 = textOrEmpty(file.getApplicationId1());
    m_application2 = textOrEmpty(file.getApplicationId2());
    // A local copy keeps the units alive while c_str() is read on the next line.
    const std::u16string tag = file.getLanguageTag().units();
    m_language = CLanguageID(tag.c_str(), CLanguageID::ByTag);
    m_englishLanguageName =
        vanto::String(m_language.hasLanguageName() ? m_language.getLanguageName() : u"");
    m_englishCountryName =
        vanto::String(m_language.hasCountryName() ? m_language.getCountryName() : u"");
    m_nativeLanguageName = textOrEmpty(file.getLanguageText2());
    m_nativeCountryName = textOrEmpty(file.getLanguageText3());
    m_comment = textOrEmpty(file.getComment());
}

void makeLanguageFile(vanto::P<CLanguageFile>& out, const vanto::IURI& uri) {
    out = vanto::newObject<CLanguageFile>(uri);
}

}  // namespace zub_lang
