#pragma once
// The problem guide's model: the catalogue of problems and suggestions with their prepared
// texts, the matching of engine errors to problems, and the addresses of problems.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorx {
class IProperties;
}

// How the guide's pages look and what their footer offers; the application fills it.
struct SProblemGuidePageLook {
    // The control skin's "FormBackground" and "FormForeground" (0x00BBGGRR); none without a
    // control skin, and then the page keeps the browser's colours.
    std::optional<std::uint32_t> background;
    std::optional<std::uint32_t> foreground;
    // The footer offers the support suggestion (the internet services list menu items, none
    // of them the support item).
    bool furtherAssistance = false;
};

// What the guide window does with the address of a clicked link.
struct SProblemGuideLink {
    enum class EKind {
        kPostCommand,   // one of the guide's own commands, posted to the main window
        kOpenExternal,  // an http or https address, handed to the desktop's opener
        kIgnore,        // a command the guide does not own: nothing happens
        kNavigate,      // a page of the guide
    };
    EKind kind = EKind::kNavigate;
    std::int32_t command = 0;
};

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

    // The page of an address: "suggestion/<id>", "problem/<id>", "problems/<id>,<id>...",
    // anything else the table of contents. Every page is well-formed XML.
    std::u16string GenerateHTML(const std::u16string& address,
                                const SProblemGuidePageLook& look = {}) const;
    static std::u16string BuildPageHeader(const SProblemGuidePageLook& look);
    static std::u16string BuildPageFooter(const SProblemGuidePageLook& look);
    static std::u16string BuildListIntro();
    std::u16string BuildContentsPage(const SProblemGuidePageLook& look) const;
    // The contents when the set is empty or only {-1}; ids the catalogue lacks are left out.
    std::u16string BuildOccurredProblemsPage(const std::set<std::int32_t>& ids,
                                             const SProblemGuidePageLook& look) const;
    std::u16string BuildProblemPage(std::int32_t id, const SProblemGuidePageLook& look) const;
    std::u16string BuildSuggestionPage(std::int32_t id, const SProblemGuidePageLook& look) const;

    // The commands a guide page may run: the problem report and the drive settings.
    static constexpr std::int32_t kProblemReportCommand = 1040;
    static constexpr std::int32_t kDriveSettingsCommand = 1070;
    // What a click on a link of a guide page does. Page texts come from language files, so
    // only the guide's own two commands are posted and only http and https addresses leave
    // the guide; any other command is ignored, anything else is a page of the guide.
    static SProblemGuideLink ClassifyLink(const std::u16string& address);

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
