#pragma once
// What is on the disc project the user worked on, for the cover editor: the content's kind and
// title and one entry per root item, track, movie or backup rule. The builders make it from the
// engine project (data, audio and simple-video projects), the authoring host's movies, the
// backup's rules and the encrypted disc; createCoverContentProvider picks the builder of the
// application's current project type. GUI thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "ced/ContentProvider.h"

class CKelvadApp;
namespace bckprj {
class IIncExcListGenerator;
}
namespace kelvat {
class CAuthoringManagerBase;
}
namespace vorx {
class IProject;
}

class CCoverEditorContentProvider : public ced::IContentProvider {
public:
    // The cover editor's content types.
    static constexpr int kAudio = 0;
    static constexpr int kData = 1;
    static constexpr int kVideo = 2;
    static constexpr int kBackup = 3;

    struct SEntry {
        int kind = kData;
        std::u16string title;
        std::u16string displayName;
        std::u16string file;
        // -1.0 and -1: not known.
        double duration = -1.0;
        std::int64_t size = -1;
        // A thumbnail, or an invalid bitmap.
        wxBitmap picture;
    };

    explicit CCoverEditorContentProvider(std::u16string contentTypeText)
        : m_contentTypeText(std::move(contentTypeText)) {}

    void setContentType(int type) { m_contentType = type; }
    void setTitle(std::u16string title) { m_title = std::move(title); }
    void addEntry(SEntry entry) { m_entries.push_back(std::move(entry)); }
    const std::vector<SEntry>& entries() const { return m_entries; }
    const std::u16string& contentTypeText() const { return m_contentTypeText; }

    int getContentType() const override { return m_contentType; }
    // The project's content-type text.
    const std::u16string& getProjectName() const override { return m_contentTypeText; }
    const std::u16string& getTitle() const override { return m_title; }
    // No builder sets one.
    const std::u16string& getSubtitle() const override { return m_subtitle; }
    int getItemCount() const override { return static_cast<int>(m_entries.size()); }
    int getItemKind(int index) const override { return at(index).kind; }
    const std::u16string& getItemTitle(int index) const override { return at(index).title; }
    const std::u16string& getItemFile(int index) const override { return at(index).file; }
    const std::u16string& getItemDisplayName(int index) const override {
        return at(index).displayName;
    }
    double getItemDuration(int index) const override { return at(index).duration; }
    std::int64_t getItemSize(int index) const override { return at(index).size; }
    const wxBitmap* getItemBitmap(int index) const override {
        return at(index).picture.IsOk() ? &at(index).picture : nullptr;
    }

private:
    const SEntry& at(int index) const { return m_entries[static_cast<std::size_t>(index)]; }

    std::u16string m_contentTypeText;
    int m_contentType = kData;
    std::u16string m_title;
    std::u16string m_subtitle;
    std::vector<SEntry> m_entries;
};

// The engine project's "Data", "Audio" and "SimpleVideo" components in that order; a later
// one's content type and title win. subType is the data project's sub-type name.
std::unique_ptr<CCoverEditorContentProvider> buildEngineCoverContent(
    vorx::IProject& project, const std::string& subType, std::u16string contentTypeText);
// The authoring project's movies (video, the host's title).
std::unique_ptr<CCoverEditorContentProvider> buildAuthoringCoverContent(
    kelvat::CAuthoringManagerBase& host, std::u16string contentTypeText);
// One entry per plain including rule, in rule order, named by its location; an excluding
// plain rule inside a collected location adds the exclusion note to it once.
std::unique_ptr<CCoverEditorContentProvider> buildBackupCoverContent(
    const bckprj::IIncExcListGenerator& rules, std::u16string backupName,
    std::u16string contentTypeText);
// The encrypted disc as one entry under the disc's image name.
std::unique_ptr<CCoverEditorContentProvider> buildEncryptedDiscCoverContent(
    std::u16string imageName, std::u16string contentTypeText);

// The content of the application's current project: type 15 the backup, 26 the authoring host
// (none without it), 34 the encrypted disc, any other type with an engine project except 3 and
// 4 the engine project; none otherwise.
std::unique_ptr<ced::IContentProvider> createCoverContentProvider(CKelvadApp& app);
