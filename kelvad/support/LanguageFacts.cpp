/*
 * Copies what the report needs out of the language files into plain structures, so the result does
 * not depend on the file objects afterwards. A file without a URI keeps an empty uri, and null
 * entries in the manager's list are skipped.
 */
#include "kelvad/support/LanguageFacts.h"

#include "zub_lang/LanguageFile.h"
#include "zub_lang/LanguageManager.h"

LanguageFileFacts languageFileFacts(const zub_lang::CLanguageFile& file) {
    LanguageFileFacts facts;
    if (file.getUri()) {
        facts.uri = file.getUri()->toString().toStdU16String();
    }
    facts.appName = file.getApplicationText1().toStdU16String();
    facts.appVersion = file.getApplicationText2().toStdU16String();
    facts.language = file.getLanguage().toString();
    return facts;
}

std::vector<LanguageFileFacts> loadedLanguageFileFacts(zub_lang::CLanguageManager& manager) {
    std::vector<LanguageFileFacts> facts;
    for (const vanto::P<zub_lang::CLanguageFile>& file : manager.getCurrentLanguageFiles()) {
        if (file) {
            facts.push_back(languageFileFacts(*file));
        }
    }
    return facts;
}
