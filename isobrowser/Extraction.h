#pragma once
// Extracting entries of a disc image into a local folder: the marked files and folders are
// collected (folders by the files below them), then each file is written below the target
// folder at its disc path. Every path stays inside the target; each file is written under a
// temporary name beside its target and renamed when complete, so that a failed copy leaves
// neither a partial file nor a damaged old one. Runs on the calling thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "isobrowser/Engine.h"

namespace isobrowser {

// What the extraction tells and asks its user (a progress dialog and message boxes).
class IExtractionFeedback {
public:
    enum class Replace { yes, no, cancel };
    virtual ~IExtractionFeedback() = default;
    // The number of files to write, once they are collected.
    virtual void filesCollected(std::int64_t /*count*/) {}
    // A file of length bytes begins; written counts its bytes as they are written.
    virtual void beginFile(const std::u16string& name, std::int64_t length) = 0;
    virtual void written(std::int64_t bytes) = 0;
    // Whether the user asked to stop (tested before each file).
    virtual bool cancelled() = 0;
    // The target exists already.
    virtual Replace askReplace(const std::filesystem::path& target) = 0;
    // A file that could not be extracted, in the user's words; the extraction goes on.
    virtual void error(const std::u16string& text) = 0;
};

struct SExtractionResult {
    int written = 0;
    int kept = 0;  // existing files the user chose to keep
    int failed = 0;
    bool cancelled = false;
    bool succeeded() const { return failed == 0 && !cancelled; }
};

// The local path of the entry at discPath ("/"-separated, as its URI names it) whose own name
// is name, below target; empty when a name of the path is empty, "." or "..", holds a "/" or a
// 0, or the path would leave target.
std::filesystem::path extractionTargetOf(const std::filesystem::path& target,
                                         const std::u16string& discPath,
                                         const std::u16string& name);

// Extracts the entries of uris (files and folders of files) from files into target.
SExtractionResult extractEntries(pelk2::utils::CPELK& engine, vanto::IFileSystem& files,
                                 const std::vector<vanto::P<vanto::IURI>>& uris,
                                 const std::filesystem::path& target,
                                 IExtractionFeedback& feedback);

}  // namespace isobrowser
