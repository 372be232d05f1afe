/*
 * Collects the frame files of an animation by trying each folder with each extension until one
 * search finds something. Names are compared by a small wildcard matcher, and a folder that cannot
 * be opened counts as one without matches.
 */
#include "kelvad/animation/AnimationFrameFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::vector<std::string> search(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> found;
    if (folder.empty()) {
        return found;
    }
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return found;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // When the file type cannot be read, the error overload answers false and the entry is
        // left out.
        if (matchesFramePattern(name, pattern) && entry.is_regular_file(error)) {
            // Nothing is put between the two parts, so the folder must end in its separator:
            // "skin/" and "busy_01.png" give "skin/busy_01.png".
            found.push_back(folder + name);
        }
    }
    return found;
}

}  // namespace

bool matchesFramePattern(std::string_view name, std::string_view pattern) {
    // Greedy matching with one back-track point: the last "*" seen.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // The last "*" takes one more character and matching restarts after it. For "a.b.png"
            // against "*.png" it first takes "a", fails at "b", then grows to "a.b" and the rest
            // matches.
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "busy_" fits "busy_*".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> findAnimationFrameFiles(const std::string& pattern,
                                                 const std::string& activeFolder,
                                                 const std::string& fallbackFolder) {
    for (const std::string* folder : {&activeFolder, &fallbackFolder}) {
        for (const char* extension : {".jng", ".png"}) {
            std::vector<std::string> files = search(*folder, pattern + extension);
            if (!files.empty()) {
                // Directory iteration has no defined order.
                std::sort(files.begin(), files.end());
                return files;
            }
        }
    }
    return {};
}
