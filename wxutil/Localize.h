#pragma once

// The header of every wx unit that shows texts: including it registers the wx-side language
// manager with the language manager before the program's own start-up runs, so that wx texts
// follow the very first language change whichever module starts first.
#include "wxutil/LanguageManager.h"
#include "wxutil/WxText.h"

namespace {
[[maybe_unused]] const bool g_wxLanguageManagerRegistered = wxutil::IniWXLanguageManager::_init();
}  // namespace
