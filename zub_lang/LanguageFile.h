#pragma once

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "zub_lang/LanguageID.h"

namespace zub_lang {

// What a language file says of itself: its language, author, application texts and comment,
// read from the file's header when the object is made. Owned by reference pointers; read by
// any thread once made. The constructor raises the reader's error when the file cannot be
// opened or is no language file.
class CLanguageFile : public vanto::CObject {
public:
    explicit CLanguageFile(const vanto::IURI& uri);

    const vanto::P<vanto::IURI>& getUri() const { return m_uri; }
    const vanto::String& getAuthor() const { return m_author; }
    const vanto::String& getApplicationText1() const { return m_application1; }
    const vanto::String& getApplicationText2() const { return m_application2; }
    const CLanguageID& getLanguage() const { return m_language; }
    const vanto::String& getEnglishLanguageName() const { return m_englishLanguageName; }
    const vanto::String& getEnglishCountryName() const { return m_englishCountryName; }
    const vanto::String& getNativeLanguageName() const { return m_nativeLanguageName; }
    const vanto::String& getNativeCountryName() const { return m_nativeCountryName; }
    const vanto::String& getComment() const { return m_comment; }

private:
    vanto::P<vanto::IURI> m_uri;
    vanto::String m_author;
    vanto::String m_application1;
    vanto::String m_application2;
    CLanguageID m_language;
    vanto::String m_englishLanguageName;
    vanto::String m_englishCountryName;
    vanto::String m_nativeLanguageName;
    vanto::String m_nativeCountryName;
    vanto::String m_comment;
};

void makeLanguageFile(vanto::P<CLanguageFile>& out, const vanto::IURI& uri);

}  // namespace zub_lang
