#pragma once
// The problem guide's model: the catalogue of problems and suggestions with their prepared
// texts, the matching of engine errors to problems, and the addresses of problems.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vorx {
class IProperties;
}

// Holds the catalogue; built once by BuildCatalogue and only read afterwards, so any thread may
// read a built guide. MatchEngineError reads only its arguments. Raises nothing.
class CProblemGuide {
public:
    struct Entry {
        std::u16string heading;
        std::u16string englishHeading;
        std::u16string description;
        std::u16string englishDescription;
    };
    struct ProblemEntry : Entry {
        std::vector<std::int32_t> suggestions;
    };

    // Adds every problem and suggestion of the catalogue, localized in the current language.
    void BuildCatalogue();
    // Stores the prepared texts under the id and clears the problem's suggestions.
    void AddProblem(std::int32_t id, const std::u16string& heading,
                    const std::u16string& description, const std::u16string& englishHeading,
                    const std::u16string& englishDescription);
    void AddSuggestion(std::int32_t id, const std::u16string& heading,
                       const std::u16string& description, const std::u16string& englishHeading,
                       const std::u16string& englishDescription);
    void LinkSuggestion(std::int32_t problem, std::int32_t suggestion);

    // An empty entry for an id the catalogue lacks.
    ProblemEntry GetProblem(std::int32_t id) const;
    Entry GetSuggestion(std::int32_t id) const;
    const std::map<std::int32_t, ProblemEntry>& GetProblems() const { return m_problems; }
    const std::map<std::int32_t, Entry>& GetSuggestions() const { return m_suggestions; }

    // The problem an engine message stands for, -1 for none. properties may be null.
    static std::int32_t MatchEngineError(std::int32_t messageId, vorx::IProperties* properties);
    // "problem/<id>" for ids 0 to 15, else empty (the table of contents).
    static std::u16string GetProblemAddress(std::int32_t id);
    // "problems/" and the ids ascending, joined by ",".
    static std::u16string GetProblemsAddress(const std::set<std::int32_t>& ids);
    static std::u16string GetWindowOpenedText();

    // The steps every catalogue text goes through: placeholders, the command links, the
    // report explanation, entity references.
    static std::u16string PrepareText(const std::u16string& text);

private:
    std::map<std::int32_t, ProblemEntry> m_problems;
    std::map<std::int32_t, Entry> m_suggestions;
};

// The application's one guide, made and built on first use. The first caller builds it under a
// lock; every caller, on any thread, gets the complete guide.
class CProblemGuideHolder {
public:
    const CProblemGuide& Get();

private:
    std::once_flag m_once;
    std::unique_ptr<CProblemGuide> m_guide;
};
