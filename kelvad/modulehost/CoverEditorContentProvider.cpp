// The cover editor's content builders: the engine project's components, the authoring movies,
// the backup's plain rules and the encrypted disc.
#include "kelvad/modulehost/CoverEditorContentProvider.h"

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Paths.h"
#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/app/CryptedDiscProjectManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/modulehost/AuthoringManager.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/AudioTracks.h"
#include "vorx/Project.h"
#include "vorx/Streams.h"
#include "vorx/Video.h"
#include "wxutil/WxText.h"

namespace {

using SCoverEntry = CCoverEditorContentProvider::SEntry;

// These project types get special treatment in createCoverContentProvider; types not listed here
// fall through to the engine project.
constexpr std::int32_t kCoverBackupType = 15;
constexpr std::int32_t kCoverAuthoringType = 26;
constexpr std::int32_t kCoverEncryptedDiscType = 34;
constexpr std::int32_t kCoverCopyDiscType = 3;
constexpr std::int32_t kCoverBurnImageType = 4;

std::u16string coverLocalized(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

std::u16string coverU16Of(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

// The local path of an engine source text, empty for other schemes.
std::u16string coverLocalPath(vorx::IString* source) {
    const std::u16string text = engineTextOf(source);
    // Callers get an empty string both for a missing text and for a source that is not a local
    // file, so an entry's file is either a local path or empty.
    return !text.empty() && isLocalFilePath(text) ? engineUrlText(text) : std::u16string();
}

std::u16string coverFileNameOf(const std::u16string& path) {
    std::u16string folder;
    std::u16string name;
    splitPath(path, folder, name);
    return name;
}

int contentTypeOfSubType(const std::string& subType) {
    // The names are compared whole, so an unfamiliar or empty sub-type counts as data. For
    // example, "project.subtype.pp.wma" gives kAudio and "project.subtype.pp.movie" gives kVideo.
    if (subType == "project.subtype.mp3" || subType == "project.subtype.pp.music" ||
        subType == "project.subtype.pp.wma") {
        return CCoverEditorContentProvider::kAudio;
    }
    if (subType == "project.subtype.pp.movie") {
        return CCoverEditorContentProvider::kVideo;
    }
    return CCoverEditorContentProvider::kData;
}

void addDataComponent(CCoverEditorContentProvider& content, vorx::IInterface* component,
                      const std::string& subType) {
    // A component without the data interface leaves the content as it was.
    const auto data = vorx::query<vorx::IDataComponent>(component, vorx::kIdDataComponent);
    if (!data) {
        return;
    }
    const int type = contentTypeOfSubType(subType);
    // Type and title are set before the root is looked at, so a project without a root directory
    // still has both, just no entries.
    content.setContentType(type);
    content.setTitle(engineTextOf(vorx::Ref<vorx::IString>::adopt(data->GetLabel()).get()));
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    if (!root) {
        return;
    }
    // Only the direct children of the root are listed. A folder becomes one entry and its contents
    // are not walked.
    const auto children = vorx::Ref<vorx::IEnum>::adopt(root->EnumerateChildren(
        vorx::kEnumDataDirectories | vorx::kEnumDataFiles | vorx::kEnumDataImported));
    while (children && children->HasMore()) {
        const auto node = vorx::Ref<vorx::IDataNode>::adopt(
            static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
        if (!node) {
            // Next has already been called for this node, so skipping a null one does not stall
            // the loop.
            continue;
        }
        SCoverEntry entry;
        // The kind comes from the project's sub-type, not from the node: in an mp3 project a
        // folder is also entered as audio.
        entry.kind = type;
        entry.displayName = engineTextOf(vorx::Ref<vorx::IString>::adopt(node->GetName()).get());
        entry.file = coverLocalPath(vorx::Ref<vorx::IString>::adopt(node->GetSourceText()).get());
        entry.size = static_cast<std::int64_t>(node->GetSize());
        content.addEntry(std::move(entry));
    }
}

void addAudioComponent(CCoverEditorContentProvider& content, vorx::IInterface* component) {
    const auto audio = vorx::query<vorx::IAudioComponent>(component, vorx::kIdAudioComponent);
    if (!audio) {
        return;
    }
    // The title is left alone, so one set by the data component before this stays.
    content.setContentType(CCoverEditorContentProvider::kAudio);
    for (std::int32_t i = 0; i < audio->GetTrackCount(); ++i) {
        SCoverEntry entry;
        entry.kind = CCoverEditorContentProvider::kAudio;
        // A missing track still produces an entry, with empty names and a duration of -1.0. Entry
        // order therefore keeps step with the track numbers.
        if (const auto track = vorx::Ref<vorx::IAudioTrack>::adopt(audio->GetTrack(i))) {
            entry.file =
                coverLocalPath(vorx::Ref<vorx::IString>::adopt(track->GetSourceName()).get());
            entry.displayName = coverFileNameOf(entry.file);
            entry.duration = track->GetDuration();
        }
        // The size comes from the track's source stream, which is fetched separately from the
        // track; without a stream it stays -1.
        if (const auto source = vorx::Ref<vorx::IReadStream>::adopt(audio->GetTrackSource(i))) {
            entry.size = static_cast<std::int64_t>(source->GetSize());
        }
        content.addEntry(std::move(entry));
    }
}

void addSimpleVideoComponent(CCoverEditorContentProvider& content, vorx::IInterface* component) {
    const auto video =
        vorx::query<vorx::ISimpleVideoComponent>(component, vorx::kIdSimpleVideoComponent);
    if (!video) {
        return;
    }
    content.setContentType(CCoverEditorContentProvider::kVideo);
    // This replaces a title taken from the data component, even if the video's own title is empty.
    content.setTitle(engineTextOf(vorx::Ref<vorx::IString>::adopt(video->GetTitle()).get()));
    for (std::int32_t i = 0; i < video->GetItemCount(); ++i) {
        const auto item = vorx::Ref<vorx::ISimpleVideoItem>::adopt(video->GetItem(i));
        // Missing items are left out altogether, unlike missing audio tracks, so entry numbers can
        // fall behind item numbers.
        if (!item) {
            continue;
        }
        SCoverEntry entry;
        entry.kind = CCoverEditorContentProvider::kVideo;
        // Display name and duration are not filled in here and keep their defaults, an empty text
        // and -1.0.
        entry.file = coverLocalPath(vorx::Ref<vorx::IString>::adopt(item->GetUrlText()).get());
        entry.size = item->GetSize();
        content.addEntry(std::move(entry));
    }
}

// The text of a rule's base as the user reads it: a local path ("/" at the end of a folder).
std::u16string ruleLocation(const bckprj::IIncExcListRule& rule) {
    const vanto::P<bckprj::IURI> base = rule.getBaseUri();
    // A rule without a base gives an empty location, which the caller treats as a single file
    // rather than a folder.
    const std::string text = base ? base->toString() : std::string();
    return wxutil::fromWxString(wxString::FromUTF8(bckprj::pathFromUriText(text))).toStdU16String();
}

std::string ruleBaseText(const bckprj::IIncExcListRule& rule) {
    // The URI is kept as it is, not turned into a path, because it serves for comparing rules and
    // not for display.
    const vanto::P<bckprj::IURI> base = rule.getBaseUri();
    return base ? base->toString() : std::string();
}

// Inside: the same place, or within a folder (a base ending with "/").
bool ruleBaseLiesIn(const std::string& inner, const std::string& outer) {
    return inner == outer || (!outer.empty() && outer.back() == '/' && inner.starts_with(outer));
}

void replaceLocation(std::u16string& text, const std::u16string& location) {
    const std::u16string placeholder = u"%LOCATION%";
    // The search resumes behind the inserted text, so a location that itself contains the
    // placeholder is not expanded again and the loop ends. With "in %LOCATION%." and "/a/", the
    // match is at 3 and the search goes on from 6.
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::u16string::npos;
         at += location.size()) {
        text.replace(at, placeholder.size(), location);
    }
}

}  // namespace

std::unique_ptr<CCoverEditorContentProvider> buildEngineCoverContent(
    vorx::IProject& project, const std::string& subType, std::u16string contentTypeText) {
    auto content = std::make_unique<CCoverEditorContentProvider>(std::move(contentTypeText));
    // The order decides the outcome, because the three calls write to the same content. With both
    // a data and an audio component, the title comes from the data and the type is audio; the data
    // entries come first in the list.
    addDataComponent(
        *content, vorx::Ref<vorx::IInterface>::adopt(project.GetComponent("Data")).get(), subType);
    addAudioComponent(*content,
                      vorx::Ref<vorx::IInterface>::adopt(project.GetComponent("Audio")).get());
    addSimpleVideoComponent(
        *content, vorx::Ref<vorx::IInterface>::adopt(project.GetComponent("SimpleVideo")).get());
    return content;
}

std::unique_ptr<CCoverEditorContentProvider> buildAuthoringCoverContent(
    kelvat::CAuthoringManagerBase& host, std::u16string contentTypeText) {
    auto content = std::make_unique<CCoverEditorContentProvider>(std::move(contentTypeText));
    content->setContentType(CCoverEditorContentProvider::kVideo);
    content->setTitle(coverU16Of(host.GetVolumeName()));
    for (const authed::data::SMovie& movie : host.GetProject().getMovies()) {
        SCoverEntry entry;
        entry.kind = CCoverEditorContentProvider::kVideo;
        entry.title = coverU16Of(movie.name);
        // Only a movie that is a file has a path to show; others are known by their title alone.
        if (movie.isFile) {
            entry.file = coverU16Of(movie.path);
            entry.displayName = coverFileNameOf(entry.file);
        }
        // The duration passes through a whole number on its way to double, so the entry holds no
        // fraction.
        entry.duration = static_cast<double>(static_cast<long long>(movie.duration));
        if (movie.thumbnail.IsOk()) {
            // wxBitmap shares its data between copies. Cutting out the full rectangle gives the
            // entry a bitmap of its own, and the IsOk test ensures there is something to cut from.
            entry.picture = movie.thumbnail.GetSubBitmap(
                wxRect(0, 0, movie.thumbnail.GetWidth(), movie.thumbnail.GetHeight()));
        }
        content->addEntry(std::move(entry));
    }
    return content;
}

std::unique_ptr<CCoverEditorContentProvider> buildBackupCoverContent(
    const bckprj::IIncExcListGenerator& rules, std::u16string backupName,
    std::u16string contentTypeText) {
    // The location is the text shown to the user, while the base is the raw URI that excluding
    // rules are compared with. noted records that the exclusion sentence has been added.
    struct SCollected {
        std::u16string text;
        std::u16string location;
        std::string base;
        bool noted = false;
    };
    std::vector<SCollected> collected;
    for (std::int32_t i = 0; i < rules.getRuleCount(); ++i) {
        const vanto::P<bckprj::IIncExcListRule> rule = rules.getRule(i);
        // Rules that are not simple are passed over entirely, so their exclusions leave no note on
        // the entries either.
        if (!rule || !CBackupRules::IsSimpleRule(*rule)) {
            continue;
        }
        const std::u16string location = ruleLocation(*rule);
        const std::string base = ruleBaseText(*rule);
        if (rule->isIncluding()) {
            std::u16string text;
            if (rule->isIncludeRecursive()) {
                // There are three wordings: a recursive rule covers a folder with its subfolders,
                // a location ending in "/" covers just the files directly in it, and anything else
                // is named by its path alone.
                text = coverLocalized(u"CCoverEditorContentProvider.BackupSimpleRule",
                                      u"All Files and Folders in %LOCATION%.");
            } else if (!location.empty() && location.back() == u'/') {
                text = coverLocalized(
                    u"CCoverEditorContentProvider.BackupSimpleRuleNonRecursive",
                    u"All Files in %LOCATION%, but not the contents of its subfolders.");
            } else {
                text = location;
            }
            // This has to come before the exclusion note is appended and while location is still
            // intact, as it is copied into the collected entry next.
            replaceLocation(text, location);
            collected.push_back({std::move(text), location, base});
            continue;
        }
        // An exclusion reaches only the entries collected so far. Given an include of "/a/", an
        // exclude of "/a/b/" and then an include of "/a/b/c/", just the first entry gets the note.
        // One exclusion can mark several entries if their folders are nested.
        for (SCollected& entry : collected) {
            if (!entry.noted && ruleBaseLiesIn(base, entry.base)) {
                entry.text += coverLocalized(u"CCoverEditorContentProvider.BackupException",
                                             u" Some files and folders are excluded.");
                // A second exclusion in the same place must not repeat the sentence.
                entry.noted = true;
            }
        }
    }
    auto content = std::make_unique<CCoverEditorContentProvider>(std::move(contentTypeText));
    content->setContentType(CCoverEditorContentProvider::kBackup);
    content->setTitle(std::move(backupName));
    for (SCollected& entry : collected) {
        SCoverEntry item;
        item.kind = CCoverEditorContentProvider::kBackup;
        // The collected texts are moved out here; the list is not used afterwards.
        item.title = std::move(entry.text);
        item.file = std::move(entry.location);
        content->addEntry(std::move(item));
    }
    return content;
}

std::unique_ptr<CCoverEditorContentProvider> buildEncryptedDiscCoverContent(
    std::u16string imageName, std::u16string contentTypeText) {
    auto content = std::make_unique<CCoverEditorContentProvider>(std::move(contentTypeText));
    content->setContentType(CCoverEditorContentProvider::kVideo);
    content->setTitle(std::move(imageName));
    // The single entry carries just a kind and a title. Its file stays empty, and its size and
    // duration remain unknown.
    SCoverEntry entry;
    entry.kind = CCoverEditorContentProvider::kBackup;
    entry.title = coverLocalized(u"CCryptedDisc.Title", u"Encrypted data disc");
    content->addEntry(std::move(entry));
    return content;
}

std::unique_ptr<ced::IContentProvider> createCoverContentProvider(CKelvadApp& app) {
    // A null result means there is no content to offer. That happens for the two types ruled out
    // below, when the manager for the type is absent or of another class, when a backup has no
    // rule list, and when no engine project is open.
    const std::int32_t type = app.GetCurrentProjectType();
    const std::u16string text = app.GetContentTypeName(type, 0).toStdU16String();
    switch (type) {
        case kCoverBackupType:
            if (const auto backup =
                    std::dynamic_pointer_cast<CBackupProjectManager>(app.GetBackupManager())) {
                // GetRuleList can come back null, in which case the backup yields no content
                // rather than an empty list.
                if (const auto rules = backup->GetManager().GetRuleList()) {
                    return buildBackupCoverContent(*rules, backup->GetManager().GetBackupName(),
                                                   text);
                }
            }
            return nullptr;
        case kCoverAuthoringType:
            if (auto* const host = dynamic_cast<kelvat::CAuthoringManagerBase*>(
                    app.FindWxProjectManager(kCoverAuthoringType).get())) {
                return buildAuthoringCoverContent(*host, text);
            }
            return nullptr;
        case kCoverEncryptedDiscType:
            if (const auto encrypted = std::dynamic_pointer_cast<CCryptedDiscProjectManager>(
                    app.GetEncryptedDiscManager())) {
                return buildEncryptedDiscCoverContent(encrypted->GetManager().GetDefaultName(),
                                                      text);
            }
            return nullptr;
        // These two types return here so that they do not reach the engine project lookup below.
        case kCoverCopyDiscType:
        case kCoverBurnImageType:
            return nullptr;
        default:
            break;
    }
    const vorx::Ref<vorx::IProject>& project = app.GetEngineProject();
    if (!project) {
        return nullptr;
    }
    // The sub-type decides how the data component's entries are classified; the audio and video
    // components do not use it.
    return buildEngineCoverContent(*project, app.GetEngineProjectSubType(project.get()), text);
}
