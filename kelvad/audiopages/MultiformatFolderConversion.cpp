/*
 * Converts a folder tree in place: a file with a local source leaves its folder and comes back
 * through the populator. ConvertFolder first walks the children, going into sub-folders and
 * collecting entries, then AddAgain adds the entries one by one through AddOne, and MatchNames
 * gives back the old names after each add. The entries and the list of added nodes live in
 * ConvertFolder's frame, outside its try block, because Restore needs both to undo a failed
 * folder. The exception is then rethrown, so each enclosing folder restores its own files in turn.
 */
#include "kelvad/audiopages/MultiformatFolderConversion.h"

#include <exception>
#include <utility>

#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/AudioCompilation.h"
#include "kelvad/datadisc/DiscNodes.h"

namespace multiformatconv {

namespace {

// The settings' reason codes of the files this walk reports: a source that is no local file,
// and a file node the populator could not make.
constexpr std::int32_t kProblemNotLocal = 1;
constexpr std::int32_t kFileNotAdded = 6;

// Identity is decided by sameNode, not by comparing pointers here; an empty list gives false.
bool isAmong(vorx::INode* node, const std::vector<vorx::Ref<vorx::INode>>& nodes) {
    for (const auto& other : nodes) {
        if (datadisc::sameNode(node, other.get())) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::int32_t batchSize(std::size_t n) {
    return datadisc::progressInterval(n);
}

// Index 0 qualifies whatever the batch size, so even a folder with one file reports once. With a
// batch size of 4 and 10 files, the indices 0, 4 and 8 carry the flag. The batch size must not be
// zero, as it is the divisor.
bool updatesAt(std::size_t i, std::size_t n) {
    return i % static_cast<std::size_t>(batchSize(n)) == 0;
}

// Sources are not looked at, so files that ConvertFolder will only list as problems count too. A
// child that is neither a folder nor a file adds nothing.
std::int32_t countFiles(vorx::IDirectory* folder) {
    std::int32_t count = 0;
    for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumAll)) {
        if (const auto sub = datadisc::asDirectory(child.get())) {
            count += countFiles(sub.get());
        } else if (vorx::query<vorx::IFile>(child.get(), vorx::kIdFile)) {
            ++count;
        }
    }
    return count;
}

CFolderConversion::CFolderConversion(vorx::IPopulateDirectory& populator,
                                     vorx::IMultiFormatSettings& settings,
                                     vorx::ILocatorTranslator* translator, SHooks hooks)
    : m_populator(populator),
      m_settings(settings),
      m_translator(translator),
      m_hooks(std::move(hooks)) {}

void CFolderConversion::ConvertFolder(vorx::IDirectory* folder) {
    std::vector<SEntry> entries;
    std::vector<vorx::Ref<vorx::INode>> kept;
    std::vector<vorx::Ref<vorx::INode>> added;
    try {
        for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumAll)) {
            if (const auto sub = datadisc::asDirectory(child.get())) {
                // At this point some of this folder's own files may already be taken out. A
                // failure below therefore has to pass through the catch block here, not straight
                // to the caller.
                ConvertFolder(sub.get());
                continue;
            }
            std::u16string source = datadisc::nodeSourceText(child.get());
            std::u16string name = datadisc::nodeName(child.get());
            if (source.empty() || !datadisc::isLocalFilePath(source)) {
                // Nothing to read it from here: it goes on the disc as it is, and the
                // settings know it was not converted.
                m_settings.AddProblemFile(source.empty() ? name : source, kProblemNotLocal);
                // AddAgain removes the file nodes it does not find in this list, so a file left
                // out of it would vanish from the disc.
                kept.push_back(child);
                continue;
            }
            // The entry is stored before the node is removed: from then on it holds the reference
            // through which Restore can put the node back.
            entries.push_back(SEntry{std::move(source), std::move(name), false, child});
            folder->Remove(child.get());
        }
        AddAgain(folder, entries, kept, added);
    } catch (...) {
        Restore(folder, entries, added);
        throw;
    }
}

void CFolderConversion::AddAgain(vorx::IDirectory* folder, std::vector<SEntry>& entries,
                                 const std::vector<vorx::Ref<vorx::INode>>& kept,
                                 std::vector<vorx::Ref<vorx::INode>>& added) {
    for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumFiles)) {
        if (!isAmong(child.get(), kept)) {
            folder->Remove(child.get());
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SEntry& entry = entries[i];
        if (m_hooks.fileStarting) {
            m_hooks.fileStarting(entry.name);
        }
        // A false result is turned into an exception so that both kinds of failure, refused and
        // thrown, reach the same restore path.
        if (!AddOne(folder, entry, updatesAt(i, entries.size()), added)) {
            throw CAudioConverterException(
                kFileNotAdded, 0,
                datadisc::couldNotRead(datadisc::plainPath(entry.source)).utf8_string());
        }
        // Names are matched after each add, not once at the end, so a later failure leaves no
        // finished node with a wrong name.
        MatchNames(folder, entries);
    }
}

void CFolderConversion::Restore(vorx::IDirectory* folder, std::vector<SEntry>& entries,
                                const std::vector<vorx::Ref<vorx::INode>>& added) noexcept {
    try {
        // The mode has to change first, because AddOne uses the same populator and would otherwise
        // try the conversion again.
        m_settings.SetConversionMode(vorx::kConversionModeAdding);
        // What this run added goes; files not taken out yet stay as they are.
        for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumFiles)) {
            if (isAmong(child.get(), added)) {
                folder->Remove(child.get());
            }
        }
        std::vector<vorx::Ref<vorx::INode>> restored;
        for (const SEntry& entry : entries) {
            bool made = false;
            // Each entry has its own try block: one file that fails again falls back to its
            // original node and the rest are still restored.
            try {
                made = AddOne(folder, entry, false, restored);
            } catch (...) {
                made = false;
            }
            if (!made) {
                // The populator cannot make it even now: the node as it was goes back.
                datadisc::reattach(folder, entry.original.get());
            }
            MatchNames(folder, entries);
        }
    } catch (...) {
        // The error that ended the walk is the one that counts.
    }
}

bool CFolderConversion::AddOne(vorx::IDirectory* folder, const SEntry& entry, bool update,
                               std::vector<vorx::Ref<vorx::INode>>& added) {
    const datadisc::SPopulateSource populate =
        datadisc::populateSourceOf(datadisc::plainPath(entry.source), false);
    const vorx::Ref<vorx::IString> text = m_hooks.makeText(populate.text);
    // The populator does not hand back the node it made, so new nodes are found by comparing the
    // folder's files before and after the call.
    const std::vector<vorx::Ref<vorx::INode>> before =
        datadisc::childrenOf(folder, vorx::kEnumFiles);
    const auto noteAdded = [&] {
        for (auto& child : datadisc::childrenOf(folder, vorx::kEnumFiles)) {
            if (!isAmong(child.get(), before)) {
                added.push_back(std::move(child));
            }
        }
    };
    try {
        const bool made = text && m_populator.Populate(text.get(), folder,
                                                       vorx::kPopulateNoRecursion | populate.flags,
                                                       nullptr, m_translator, update);
        noteAdded();
        return made;
    } catch (...) {
        // A populator that throws may already have put a node in the folder. It is noted here too,
        // so that Restore can remove it before adding the file again.
        noteAdded();
        throw;
    }
}

void CFolderConversion::MatchNames(vorx::IDirectory* folder, std::vector<SEntry>& entries) {
    // The pairing starts afresh on each call, since the nodes of earlier adds are enumerated again
    // and must find their entries free.
    for (SEntry& entry : entries) {
        entry.matched = false;
    }
    for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumFiles)) {
        const std::u16string source = datadisc::nodeSourceText(child.get());
        for (SEntry& entry : entries) {
            // A taken entry is skipped so that duplicates get separate names. If one source was in
            // the folder as "One" and "Two", the first node enumerated gets "One" and the second
            // gets "Two".
            if (!entry.matched && datadisc::equalNoCase(entry.source, source)) {
                entry.matched = true;
                if (datadisc::nodeName(child.get()) != entry.name) {
                    child->SetName(m_hooks.makeText(entry.name).get());
                }
                break;
            }
        }
    }
}

}  // namespace multiformatconv
