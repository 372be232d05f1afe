#pragma once
// The walk of an MP3/WMA disc's conversion over the project's folder tree, without windows:
// every file of a folder is taken out and added again through the converting populator (which
// converts it in the settings' converting mode), then each new node gets the name the old one
// had. Files without a local source ("null:", a file of an earlier session, another scheme)
// cannot be converted: they stay in their folder as they are and are listed as problem files
// of the settings. Whatever goes wrong, no folder loses a file: a folder whose own re-adding or
// whose sub-folder failed adds its taken-out files once more in the adding mode (falling back to
// the original nodes where even that cannot make one) before the error goes on, so the folders
// above the failing one restore theirs too. Runs on the conversion worker; raises what the
// populator raises, and CAudioConverterException when a file node could not be made.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/MultiFormatSettings.h"
#include "vorx/Populate.h"

namespace multiformatconv {

// How many files of a folder of n files go between two progress-reporting adds: every file
// whose index is a multiple of it is added with the populator's update flag.
std::int32_t batchSize(std::size_t n);
// Whether the add of file i of n carries the update flag.
bool updatesAt(std::size_t i, std::size_t n);

// The number of files in the folder and every folder below it.
std::int32_t countFiles(vorx::IDirectory* folder);

// One taken-out file of a folder: its source locator text, its name, whether a new node took
// the name already, and the node itself (the last way back into the folder).
struct SEntry {
    std::u16string source;
    std::u16string name;
    bool matched = false;
    vorx::Ref<vorx::INode> original;
};

class CFolderConversion {
public:
    struct SHooks {
        // A file's conversion starts (its name); the status text and the progress window.
        std::function<void(const std::u16string& name)> fileStarting;
        // The engine's text object of a text.
        std::function<vorx::Ref<vorx::IString>(const std::u16string& text)> makeText;
    };

    // translator: what the populator locates the files through (none allowed).
    CFolderConversion(vorx::IPopulateDirectory& populator, vorx::IMultiFormatSettings& settings,
                      vorx::ILocatorTranslator* translator, SHooks hooks);

    // Converts the folder's files and, depth first, those of every folder below it.
    void ConvertFolder(vorx::IDirectory* folder);

private:
    // Adds the entries to the folder again, with status hooks and update flags, after removing
    // its file nodes other than kept; the nodes made go to added.
    void AddAgain(vorx::IDirectory* folder, std::vector<SEntry>& entries,
                  const std::vector<vorx::Ref<vorx::INode>>& kept,
                  std::vector<vorx::Ref<vorx::INode>>& added);
    // After a failure: the nodes the run added go and the entries come back in the adding
    // mode, each as its original node where the populator cannot make it. Never raises.
    void Restore(vorx::IDirectory* folder, std::vector<SEntry>& entries,
                 const std::vector<vorx::Ref<vorx::INode>>& added) noexcept;
    bool AddOne(vorx::IDirectory* folder, const SEntry& entry, bool update,
                std::vector<vorx::Ref<vorx::INode>>& added);
    void MatchNames(vorx::IDirectory* folder, std::vector<SEntry>& entries);

    vorx::IPopulateDirectory& m_populator;
    vorx::IMultiFormatSettings& m_settings;
    vorx::ILocatorTranslator* m_translator;
    SHooks m_hooks;
};

}  // namespace multiformatconv
