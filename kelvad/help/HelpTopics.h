#pragma once
// The help topics of the main program: context ids of pages and dialogs mapped to the pages of
// the current language's help file, and the opening of a topic.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The table of help topics. The help file is the ".chm" name of the current language (its
// pages are the HTML files in the folder of the same name beside it); an empty help file means
// that the program has no help. A context id is written "#" and decimal digits ("#150000"); any
// other topic names a page inside the help file ("index.htm", "::/index.htm") or an address of
// its own.
//
// Compiled-help topics open through the framework's help manager, which shows the page of the
// help file's folder in the desktop's browser; any other topic goes to the desktop opener as
// one argument, never through a shell. The no-help message goes through the application's
// message box (kelvad/support/AppServices.h). Owned by the application; GUI thread only.
// Nothing raises.
class CHelpTopics {
public:
    // Whether the build's feature bit is on (19 hides the help contents topic, id 0).
    using FeatureQuery = std::function<bool(std::uint32_t)>;

    explicit CHelpTopics(FeatureQuery featureEnabled = {});

    void SetHelpFile(std::u16string helpFile) { m_helpFile = std::move(helpFile); }
    const std::u16string& GetHelpFile() const { return m_helpFile; }
    // The program that opens non-help topics ("xdg-open" from PATH unless set).
    void SetDesktopOpener(std::string opener) { m_opener = std::move(opener); }

    // Clears the table and adds the program's built-in topics, in their fixed order.
    void Fill();
    // Appends (id, help file + "::/" + page); the help file must be set before.
    void AddTopic(std::int32_t contextId, const std::u16string& page);
    void Clear();
    // False without a help file, and for id 0 while feature 19 is on; else whether the id has
    // an entry.
    bool HasTopic(std::int32_t contextId) const;
    // Opens the topic: the no-help message without a help file; an id without an entry or an
    // empty topic does nothing.
    void ShowTopic(const std::u16string& topic) const;

    // What ShowTopic opens: the stored or composed path, empty when nothing is opened.
    std::u16string ResolveTopic(const std::u16string& topic) const;
    // Whether a path is a compiled-help topic ("mk:@msitstore:", "ms-its:" or ".chm::/" after
    // the first character, in any case).
    static bool IsCompiledHelpPath(const std::u16string& path);

    const std::vector<std::pair<std::int32_t, std::u16string>>& Entries() const {
        return m_entries;
    }

private:
    void OpenCompiledHelp(const std::u16string& path) const;
    void OpenWithDesktop(const std::u16string& path) const;

    FeatureQuery m_featureEnabled;
    std::u16string m_helpFile;
    std::string m_opener = "xdg-open";
    std::vector<std::pair<std::int32_t, std::u16string>> m_entries;
};
