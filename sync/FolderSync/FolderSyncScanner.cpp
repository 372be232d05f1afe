#include "sync/FolderSync/FolderSyncScanner.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "sync/FolderSync/RebaseUri.h"
#include "sync/FolderSync/SyncOperation.h"
#include "sync/FolderSync/SyncOperationCursor.h"
#include "sync/FolderSync/Trace.h"
#include "vanto/core/Exception.h"

namespace FolderSync {

namespace {

using vanto::P;
using vanto::String;

String textOf(const vanto::IURI* uri) {
    return uri ? uri->toString() : String("");
}

String number(std::int32_t value) {
    return String::fromInt(value);
}

// The trace line of a file's comparison, written for every file: put together in one piece.
String compareLine(const String& name, std::int32_t result) {
    std::u16string line(u"CFolderSyncScanner::scanFileUri -> Compare (");
    if (!name.isNull()) {
        line += name.toStdU16String();
    }
    line += u"): ";
    for (const char digit : std::to_string(result)) {
        line += static_cast<char16_t>(digit);
    }
    return String(line.data(), static_cast<std::int32_t>(line.size()));
}

// "<prefix>(<value>): <text>"
String withResult(const char* prefix, std::int32_t result, const String& text) {
    return String(prefix) + "(" + number(result) + "): " + text;
}

void copyFileInformation(vanto::IFileObject& from, ISyncOperation& to) {
    to.setSize(from.getSize());
    to.setTimes(from.getCreatedTimeMicros(), from.getAccessTimeMicros(),
                from.getModifiedTimeMicros());
}

}  // namespace

CFolderSyncScanner::CFolderSyncScanner(vanto::IURI* source, CSyncFileInformationProvider* provider)
    : m_source(source ? source->clone() : nullptr),
      m_sourceRoot(m_source ? m_source->toFolderURI() : nullptr) {
    trace(String("Create CFolderSyncScanner -> Source: ") + textOf(source));
    setFileInformationProvider(provider);
}

void CFolderSyncScanner::setFileInformationProvider(CSyncFileInformationProvider* provider) {
    m_fileInformationProvider = provider ? P<CSyncFileInformationProvider>(provider)
                                         : vanto::newObject<CSyncFileInformationProvider>();
}

void CFolderSyncScanner::setTransferFileInformation(bool transfer) {
    m_transferFileInformation = transfer;
}

void CFolderSyncScanner::addProfile(ISyncFileProfileDefinition* profile) {
    if (profile) {
        m_profiles.emplace_back(profile);
    }
}

const IFolderSyncScanner::Profiles& CFolderSyncScanner::getProfiles() {
    return m_profiles;
}

void CFolderSyncScanner::clearProfiles() {
    m_profiles.clear();
}

void CFolderSyncScanner::setCreateEmptyFolders(bool create) {
    m_createEmptyFolders = create;
}

bool CFolderSyncScanner::getCreateEmptyFolders() {
    return m_createEmptyFolders;
}

void CFolderSyncScanner::addExclude(IFilePathRegEx* exclude) {
    if (exclude) {
        m_excludes.emplace_back(exclude);
    }
}

void CFolderSyncScanner::addExclude(const String& regEx) {
    if (!regEx.isEmpty()) {
        m_excludes.push_back(vanto::newObject<CFilePathRegEx>(regEx, 0));
    }
}

const IFolderSyncScanner::Excludes& CFolderSyncScanner::getExcludes() {
    return m_excludes;
}

void CFolderSyncScanner::clearExcludes() {
    m_excludes.clear();
}

P<ISyncOperationCursor> CFolderSyncScanner::getSyncOperations() {
    return m_operations;
}

void CFolderSyncScanner::clearScanState() {
    m_scheduledFolders.clear();
    m_scheduledPrefixes.clear();
    m_existingFolders.clear();
    m_plannedDestinations.clear();
}

bool CFolderSyncScanner::startScan(IFolderSyncScannerProgressListener* listener,
                                   const String& text) {
    m_cancelled = !listener->onStartScan(text);
    return !m_cancelled;
}

bool CFolderSyncScanner::endScan(IFolderSyncScannerProgressListener* listener, const String& text,
                                 std::int32_t result) {
    if (!listener) {
        return true;
    }
    m_cancelled = !listener->onEndScan(text, result);
    return !m_cancelled;
}

std::int32_t CFolderSyncScanner::traceCaught(const char* step) {
    const String where(step);
    try {
        throw;
    } catch (const vanto::CError& error) {
        trace(where + String(" -> Exception (CError)"));
        traceException(true, &error);
        return ScanResult::Failed;
    } catch (const std::exception& error) {
        trace(where + String(" -> Exception (std)"));
        traceException(true, &error);
        return ScanResult::Failed;
    } catch (...) {
        trace(where + String(" -> Exception (unk)"));
        traceException(true, nullptr);
        return ScanResult::UnexpectedError;
    }
}

std::int32_t CFolderSyncScanner::sourceGone() {
    CSyncFileInformationProvider& provider = *m_fileInformationProvider;
    if (!provider.isVolumeId(m_volumeId)) {
        return ScanResult::VolumeMissing;
    }
    // A device pulled a moment ago may still be counted as a volume; its objects are gone.
    if (!provider.exists(m_source.get())) {
        return ScanResult::SourceMissing;
    }
    return ScanResult::Ok;
}

std::int32_t CFolderSyncScanner::finishStep(const char* step, const char* noVolume,
                                            const char* ignored, std::int32_t result,
                                            bool stopOnError,
                                            IFolderSyncScannerProgressListener* listener,
                                            const String& text) {
    if (m_cancelled) {
        return ScanResult::Cancelled;
    }
    // The step's name begins the trace lines of the rare ends only: most steps end well.
    const auto where = [step] { return String(step) + String(" -> "); };
    if (result != ScanResult::Ok) {
        if (stopOnError || result == ScanResult::VolumeMissing) {
            if (listener) {
                listener->onEndScan(text, result);
            }
            return result;
        }
        if (const std::int32_t gone = sourceGone(); gone != ScanResult::Ok) {
            trace(where() + String(noVolume));
            if (listener) {
                listener->onEndScan(text, gone);
            }
            return gone;
        }
        trace(withResult((std::string(step) + " -> " + ignored).c_str(), result, text));
    }
    if (listener && !endScan(listener, text, ScanResult::Ok)) {
        trace(where() + String("EndScan cancel: ") + text);
        return ScanResult::Cancelled;
    }
    return ScanResult::Ok;
}

std::int32_t CFolderSyncScanner::scan(bool stopOnError,
                                      IFolderSyncScannerProgressListener* listener) {
    trace(String("CFolderSyncScanner::scan"));
    if (!m_fileInformationProvider) {
        trace(String("CFolderSyncScanner::scan -> missing file info provider"));
        return ScanResult::NoFileInformationProvider;
    }
    CSyncFileInformationProvider& provider = *m_fileInformationProvider;
    if (!provider.getComparer()) {
        trace(String("CFolderSyncScanner::scan -> missing comparer"));
        return ScanResult::NoComparer;
    }
    if (m_profiles.empty()) {
        trace(String("CFolderSyncScanner::scan -> no profiles"));
        return ScanResult::NoProfiles;
    }
    m_cancelled = false;
    m_operations = vanto::newObject<CSyncOperationCursor>();
    clearScanState();

    const P<vanto::IFileObject> root = provider.createFileObject(m_source.get(), false);
    if (!root) {
        trace(String("CFolderSyncScanner::scan -> Source does not exist"));
        return ScanResult::SourceMissing;
    }
    trace(String("CFolderSyncScanner::scan -> START scan"));
    std::int32_t result = ScanResult::Ok;
    try {
        m_volumeId = provider.getVolumeId(m_source.get());
        if (m_volumeId.isEmpty()) {
            result = ScanResult::VolumeMissing;
        } else if (root->isFolder()) {
            result = scanFolderUri(m_source.get(), stopOnError, listener);
        } else {
            result = scanFileUri(root.get(), stopOnError, listener);
        }
    } catch (const std::exception& error) {
        trace(String("CFolderSyncScanner::scan -> Exception (std)"));
        traceException(true, &error);
        clearScanState();
        result = ScanResult::Failed;
    } catch (...) {
        trace(String("CFolderSyncScanner::scan -> Exception (unk)"));
        traceException(true, nullptr);
        clearScanState();
        result = ScanResult::Failed;
    }
    trace(String("CFolderSyncScanner::scan -> END scan"));
    if (result == ScanResult::Failed) {
        if (const std::int32_t gone = sourceGone(); gone != ScanResult::Ok) {
            trace(String("CFolderSyncScanner::scan -> No volume"));
            result = gone;
        }
    }
    m_volumeId = String(vanto::null);
    clearScanState();
    return m_cancelled ? ScanResult::Cancelled : result;
}

std::int32_t CFolderSyncScanner::scanFolderUri(vanto::IURI* folder, bool stopOnError,
                                               IFolderSyncScannerProgressListener* listener) {
    return scanFolderUri(folder, nullptr, stopOnError, listener);
}

std::int32_t CFolderSyncScanner::scanFolderUri(vanto::IURI* folder, FolderWalk* parent,
                                               bool stopOnError,
                                               IFolderSyncScannerProgressListener* listener) {
    if (!folder || !folder->isFolder()) {
        trace(String("CFolderSyncScanner::scanFolderUri -> no folder uri"));
        return ScanResult::SourceMissing;
    }
    CSyncFileInformationProvider& provider = *m_fileInformationProvider;
    trace(String("CFolderSyncScanner::scanFolderUri (") + folder->toString() + ")");
    const P<vanto::IURI> f = folder->clone();
    if (folder->isRelative() && m_source) {
        f->resolve(*m_source);
    }
    const String t = f->toString();
    if (listener && !startScan(listener, t)) {
        trace(String("CFolderSyncScanner::scanFolderUri -> StartScan cancel: ") + t);
        return ScanResult::Cancelled;
    }
    if (!provider.isVolumeId(m_volumeId)) {
        trace(String("CFolderSyncScanner::scanFolderUri -> No volume 1: ") + t);
        endScan(listener, t, ScanResult::VolumeMissing);
        return ScanResult::VolumeMissing;
    }
    if (!provider.exists(f.get())) {
        trace(String("CFolderSyncScanner::scanFolderUri -> missing source 1: ") + t);
        endScan(listener, t, ScanResult::SourceMissing);
        return ScanResult::SourceMissing;
    }
    if (!m_cancelled && m_createEmptyFolders) {
        // Indexed, so that a profile added meanwhile is seen too.
        for (std::size_t i = 0; i < m_profiles.size(); ++i) {
            const P<ISyncFileProfileDefinition> profile = m_profiles[i];
            const P<vanto::IURI> destination = profile->getDestination(f.get());
            const P<vanto::IURI> mapped = rebaseUri(f.get(), m_source.get(), destination.get());
            if (mapped) {
                ensureFolderOperation(mapped.get(), f.get());
            }
        }
    }
    if (m_cancelled) {
        return ScanResult::Cancelled;
    }

    std::int32_t result = ScanResult::Ok;
    try {
        std::vector<P<vanto::IURI>> subfolders;
        subfolders.reserve(10);
        FolderWalk walk{f, {}, parent, parent ? f->getName() : String(vanto::null)};
        const P<vanto::IFileObjectCursor> entries = provider.createFolderContentsCursor(f.get());
        std::size_t listed = 0;
        while (!m_cancelled && entries && entries->next()) {
            ++listed;
            const P<vanto::IURI> entryUri = entries->getUri();
            if (!entryUri) {
                continue;
            }
            const P<vanto::IURI> c = entryUri->clone();
            if (isExcluded(c->getPath())) {
                trace(String("CFolderSyncScanner::scanFolderUri -> Exclude: ") + c->toString());
                continue;
            }
            if (entries->isFolder()) {
                subfolders.push_back(c);
                continue;
            }
            const std::int32_t fileResult =
                scanFileUri(entries.get(), c, &walk, stopOnError, listener);
            if (m_cancelled) {
                result = fileResult;
                break;
            }
            if (fileResult == ScanResult::Ok) {
                continue;
            }
            // A failed entry may mean that the folder itself went away.
            if (!provider.exists(f.get())) {
                trace(String("CFolderSyncScanner::scanFolderUri -> missing source 2: ") +
                      c->toString());
                result = ScanResult::SourceMissing;
                break;
            }
            if (stopOnError) {
                result = fileResult;
                break;
            }
            if (provider.isVolumeId(m_volumeId)) {
                trace(String("CFolderSyncScanner::scanFolderUri -> Ignore File-Error (") +
                      number(fileResult) + ")");
                result = ScanResult::Ok;
                continue;
            }
            trace(String("CFolderSyncScanner::scanFolderUri -> No volume 2"));
            result = ScanResult::VolumeMissing;
            break;
        }
        // A listing that the source's going away broke off reads like the end of the folder,
        // or like an empty folder while the volume is still counted for a moment.
        if (result == ScanResult::Ok && !m_cancelled) {
            if (!provider.isVolumeId(m_volumeId)) {
                trace(String("CFolderSyncScanner::scanFolderUri -> No volume 5: ") + t);
                result = ScanResult::VolumeMissing;
            } else if (listed == 0 && !provider.exists(f.get())) {
                trace(String("CFolderSyncScanner::scanFolderUri -> missing source 3: ") + t);
                result = ScanResult::SourceMissing;
            }
        }
        const String pt = t;
        for (const P<vanto::IURI>& subfolder : subfolders) {
            if (m_cancelled) {
                break;
            }
            if (result != ScanResult::Ok) {
                if (stopOnError) {
                    break;
                }
                if (const std::int32_t gone = sourceGone(); gone != ScanResult::Ok) {
                    trace(String("CFolderSyncScanner::scanFolderUri -> No volume 3: ") + pt);
                    result = gone;
                    break;
                }
                trace(
                    withResult("CFolderSyncScanner::scanFolderUri -> Ignore Error1 ", result, pt));
            }
            result = scanFolderUri(subfolder.get(), &walk, stopOnError, listener);
        }
    } catch (...) {
        result = traceCaught("CFolderSyncScanner::scanFolderUri");
    }
    return finishStep("CFolderSyncScanner::scanFolderUri", "No volume 4", "Ignore Error2 ", result,
                      stopOnError, listener, t);
}

std::int32_t CFolderSyncScanner::scanFileUri(vanto::IFileObject* file, bool stopOnError,
                                             IFolderSyncScannerProgressListener* listener) {
    if (!file) {
        trace(String("CFolderSyncScanner::scanFileUri -> No file object"));
        return ScanResult::Failed;
    }
    const P<vanto::IURI> uri = file->getUri();
    return scanFileUri(file, uri ? uri->clone() : nullptr, nullptr, stopOnError, listener);
}

CDestinationFolder& CFolderSyncScanner::destinationFolderOf(FolderWalk& walk, vanto::IURI* d) {
    for (CDestinationFolder& candidate : walk.destinations) {
        if (candidate.getDestinationRoot().get() == d) {
            return candidate;
        }
    }
    const String text = d->toString();
    for (CDestinationFolder& candidate : walk.destinations) {
        if (candidate.getDestinationRoot()->toString() == text) {
            return candidate;
        }
    }
    if (walk.parent) {
        // The parent's folders are not walked meanwhile: their list may grow.
        const CDestinationFolder& above = destinationFolderOf(*walk.parent, d);
        return walk.destinations.emplace_back(above, walk.sourceFolder.get(), walk.name);
    }
    return walk.destinations.emplace_back(walk.sourceFolder.get(), m_sourceRoot.get(), d);
}

P<vanto::IURI> CFolderSyncScanner::mapFile(vanto::IURI* file, vanto::IURI* d, FolderWalk* walk,
                                           CDestinationFolder*& folder) {
    folder = nullptr;
    if (!walk) {
        return rebaseUri(file, m_sourceRoot.get(), d);
    }
    CDestinationFolder& known = destinationFolderOf(*walk, d);
    bool inFolder = false;
    P<vanto::IURI> destination = known.mapFile(file, file->getFileName(), inFolder);
    if (inFolder) {
        folder = &known;
    }
    return destination;
}

std::int32_t CFolderSyncScanner::scanFileUri(vanto::IFileObject* file, const P<vanto::IURI>& u,
                                             FolderWalk* walk, bool stopOnError,
                                             IFolderSyncScannerProgressListener* listener) {
    CSyncFileInformationProvider& provider = *m_fileInformationProvider;
    // The source's text is for the listener and the rare trace lines: a scan without a
    // listener makes it only for those.
    const String t = listener ? textOf(u.get()) : String(vanto::null);
    const auto text = [&] { return listener ? t : textOf(u.get()); };
    if (listener && !startScan(listener, t)) {
        trace(String("CFolderSyncScanner::scanFileUri -> StartScan cancel: ") + text());
        return ScanResult::Cancelled;
    }
    // The file object has just been listed or looked up: it tells whether it is there
    // without asking the file system again.
    if (!u || !file->isFile()) {
        trace(String("CFolderSyncScanner::scanFileUri -> missing source: ") + text());
        endScan(listener, t, ScanResult::SourceMissing);
        return ScanResult::SourceMissing;
    }
    std::int32_t result = ScanResult::Ok;
    try {
        const String name = u->getFileName().toLowerCase();
        P<vanto::IURI> d;
        bool matched = false;
        for (std::size_t i = 0; i < m_profiles.size() && !matched; ++i) {
            const P<ISyncFileProfileDefinition> profile = m_profiles[i];
            if (profile->matches(name)) {
                matched = true;
                d = profile->getDestination(u.get());
            }
        }
        if (!matched || !d || !d->isFolder()) {
            trace(String("CFolderSyncScanner::scanFileUri -> No Match: ") + name);
            endScan(listener, t, ScanResult::Ok);
            return m_cancelled ? ScanResult::Cancelled : ScanResult::Ok;
        }
        CDestinationFolder* destinationFolder = nullptr;
        const P<vanto::IURI> dest = mapFile(u.get(), d.get(), walk, destinationFolder);
        if (!dest || dest->isEmpty()) {
            trace(String("CFolderSyncScanner::scanFileUri -> WARNING: empty scanned dest. (") +
                  text() + " -> " + d->toString() + ")");
            endScan(listener, t, ScanResult::Failed);
            return ScanResult::Failed;
        }
        const String destText = dest->toString();
        // Two sources whose names differ only in characters that a local name cannot hold
        // meet at one destination: the first one keeps it.
        if (!m_plannedDestinations.claim(destText)) {
            trace(String("CFolderSyncScanner::scanFileUri -> WARNING: destination already "
                         "taken (") +
                  text() + " -> " + destText + ")");
            endScan(listener, t, ScanResult::Failed);
            return ScanResult::Failed;
        }
        const std::int32_t r = provider.compare(dest.get(), file);
        trace(compareLine(name, r));
        if (r == CompareResult::FileOutdated) {
            if (!destinationFolder) {
                ensureFolderOperation(dest->getFolderURI().get(), u->getFolderURI().get());
            } else if (!destinationFolder->isEnsured() &&
                       ensureFolderOperation(destinationFolder->getFolder().get(),
                                             walk->sourceFolder.get())) {
                // Every later file of the folder needs it no more.
                destinationFolder->setEnsured();
            }
            const P<CSyncOperation> copy =
                vanto::newObject<CSyncOperation>(u.get(), dest.get(), SyncOperationType::Copy);
            if (m_transferFileInformation) {
                copyFileInformation(*file, *copy);
            }
            m_operations->add(copy.get());
        }
    } catch (...) {
        result = traceCaught("CFolderSyncScanner::scanFileUri");
    }
    return finishStep("CFolderSyncScanner::scanFileUri", "No volume", "Ignore Error ", result,
                      stopOnError, listener, result == ScanResult::Ok ? t : text());
}

bool CFolderSyncScanner::isScheduled(const std::u16string& folderText) const {
    if (!folderText.empty() && folderText.back() == u'/') {
        return m_scheduledPrefixes.contains(folderText);
    }
    return std::any_of(m_scheduledFolders.begin(), m_scheduledFolders.end(),
                       [&folderText](const std::u16string& scheduled) {
                           return scheduled.starts_with(folderText);
                       });
}

bool CFolderSyncScanner::ensureFolderOperation(vanto::IURI* destinationFolder,
                                               vanto::IURI* sourceFolder) {
    if (!destinationFolder) {
        return false;
    }
    CSyncFileInformationProvider& provider = *m_fileInformationProvider;
    const std::u16string x = destinationFolder->toString().toStdU16String();
    // The cheap answers first: a folder planned before, or found to exist before, needs
    // nothing, whatever the source folder is like.
    if (isScheduled(x) || m_existingFolders.contains(x)) {
        return true;
    }
    P<vanto::IFileObject> sourceObject;
    if (m_transferFileInformation) {
        sourceObject = provider.createFileObject(sourceFolder, false);
        if (!sourceObject) {
            return false;
        }
    }
    if (provider.destinationExists(destinationFolder)) {
        m_existingFolders.insert(x);
        return true;
    }
    const P<CSyncOperation> create = vanto::newObject<CSyncOperation>(
        destinationFolder, nullptr, SyncOperationType::CreateFolder);
    if (sourceObject) {
        copyFileInformation(*sourceObject, *create);
    }
    m_scheduledFolders.push_back(x);
    for (std::size_t slash = x.find(u'/'); slash != std::u16string::npos;
         slash = x.find(u'/', slash + 1)) {
        m_scheduledPrefixes.insert(x.substr(0, slash + 1));
    }
    m_operations->add(create.get());
    return true;
}

bool CFolderSyncScanner::isExcluded(const String& path) {
    if (path.isEmpty() || m_excludes.empty()) {
        return false;
    }
    // The path is turned into UTF-8 once for all plain expressions; others are asked as they
    // are.
    std::string utf8;
    for (const P<IFilePathRegEx>& exclude : m_excludes) {
        if (!exclude) {
            continue;
        }
        auto* plain = dynamic_cast<CFilePathRegEx*>(exclude.get());
        if (plain && typeid(*plain) == typeid(CFilePathRegEx)) {
            if (utf8.empty()) {
                utf8 = path.toStdString();
            }
            if (plain->matchesUtf8(utf8)) {
                return true;
            }
        } else if (exclude->matches(path)) {
            return true;
        }
    }
    return false;
}

}  // namespace FolderSync
