/*
 * Turns a cursor of sync operations into lines of text, so that a test can compare a whole plan,
 * order included, with a list of strings. A null cursor gives an empty list.
 */
#pragma once

#include <string>
#include <vector>

#include "sync/FolderSync/ISyncOperation.h"

namespace FolderSync::testing {

// The operations of a cursor as lines, "mkdir <folder>" and "copy <source> > <destination>",
// with the given prefix cut off each URI text.
inline std::vector<std::string> planOf(ISyncOperationCursor* operations,
                                       const std::string& prefix) {
    std::vector<std::string> lines;
    if (!operations) {
        return lines;
    }
    const auto cut = [&prefix](const vanto::String& text) {
        std::string value = text.toStdString();
        return value.starts_with(prefix) ? value.substr(prefix.size()) : value;
    };
    for (std::int32_t i = 0; i < operations->getCount(); ++i) {
        const vanto::P<ISyncOperation> operation = operations->getAt(i);
        switch (operation->getType()) {
            case SyncOperationType::CreateFolder:
                lines.push_back("mkdir " + cut(operation->getSourceText()));
                break;
            case SyncOperationType::Copy:
                lines.push_back("copy " + cut(operation->getSourceText()) + " > " +
                                cut(operation->getDestinationText()));
                break;
            default:
                // Other kinds are listed by number instead of being skipped, so an unexpected
                // operation makes the comparison fail.
                lines.push_back("kind " + std::to_string(operation->getType()));
        }
    }
    return lines;
}

}  // namespace FolderSync::testing
