#pragma once
// The text of the rules tab: every rule of the backup's rule list in list order as HTML for
// the small HTML control.

#include <string>

#include "bckprj/IncExcListGenerator.h"

// "<html><head></head><body>", one paragraph per rule (a simple rule with its base URI and its
// two flags; any other rule also with its id and its patterns), or "No rules to display." for
// an empty or missing list, then "</body></html>". The texts taken from the rules are escaped,
// so that every rule list gives a document the control reads. UTF-8.
std::string backupRulesHtml(const bckprj::IIncExcListGenerator* list);
