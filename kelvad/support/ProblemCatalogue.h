#pragma once
// The problem guide's catalogue of known problems and suggestions, with their English texts.

#include <cstdint>
#include <initializer_list>
#include <span>

struct CatalogueProblem {
    std::int32_t id;
    // Stem of the text keys "CProblemGuide.<stem>.heading" and ".description".
    const char16_t* stem;
    const char16_t* heading;
    const char16_t* description;
    // Suggestion ids in the order they are shown.
    std::initializer_list<std::int32_t> suggestions;
};

struct CatalogueSuggestion {
    std::int32_t id;
    const char16_t* stem;
    const char16_t* heading;
    const char16_t* description;
};

std::span<const CatalogueProblem> catalogueProblems();
std::span<const CatalogueSuggestion> catalogueSuggestions();
