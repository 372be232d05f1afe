#pragma once

#include <string>

// Texts the application's page services make: a log line escaped for a report attribute, and
// the folder part of a project location.

// Digits, ASCII letters and " !'()*-./:[\]_~" pass; every other character is written as "%"
// and its value in upper-case hexadecimal (two digits up to 0xFF, four above).
std::u16string EscapeLogText(const std::u16string& text);

// The location up to and including its last "/" (unchanged without one).
std::string FolderPartOf(const std::string& location);
