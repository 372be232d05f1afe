#pragma once
// The language manager's loaded files as the run report lists them.

#include <vector>

#include "kelvad/support/AppServices.h"

namespace zub_lang {
class CLanguageFile;
class CLanguageManager;
}  // namespace zub_lang

// URI, application (the first application text), version (the second) and language.
LanguageFileFacts languageFileFacts(const zub_lang::CLanguageFile& file);
// The current language's file of every pack; raises the reader's error when one cannot be
// read (the report then leaves the list out).
std::vector<LanguageFileFacts> loadedLanguageFileFacts(zub_lang::CLanguageManager& manager);
