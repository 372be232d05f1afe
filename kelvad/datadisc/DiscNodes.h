#pragma once
// The node functions of the compilation page: names, children, folder lookups by path, the
// name test of a folder, the source of a node and the texts an add hands to the populator.
// Window-free; they only ask the engine's volume tree. GUI thread (the engine's nodes are not
// locked).

#include <cstdint>
#include <string>
#include <vector>

#include "vorx/FileSystem.h"
#include "vorx/Interface.h"

namespace datadisc {

// The node's name; empty for none.
std::u16string nodeName(vorx::INode* node);
// The folder holding the node with a reference; a root answers itself.
vorx::Ref<vorx::IDirectory> parentOf(vorx::INode* node);
// The node as a folder, none for a file.
vorx::Ref<vorx::IDirectory> asDirectory(vorx::IInterface* node);
bool isDirectory(vorx::IInterface* node);
// The children of one vorx::EnumKind in the engine's order, each as a node.
std::vector<vorx::Ref<vorx::INode>> childrenOf(vorx::IDirectory* folder, std::int32_t kind);
// The number of children of the kind (0 for none).
std::int32_t childCount(vorx::IDirectory* folder, std::int32_t kind);
// True when the folder or a folder below it holds a file.
bool containsFile(vorx::IDirectory* folder);
// True for the same engine object seen through any of its interfaces.
bool sameNode(vorx::IInterface* a, vorx::IInterface* b);

// Two names equal without regard to case (simple case folding of every code unit).
bool equalNoCase(const std::u16string& a, const std::u16string& b);
// The first subfolder whose name equals the text without regard to case, after backslashes at
// both ends are taken off; none when there is none.
vorx::Ref<vorx::IDirectory> findChildDirectory(vorx::IDirectory* folder,
                                               const std::u16string& name);
// The folder a tree path names from start: every component ends with a backslash, an empty
// path is start itself; none when a component is missing or does not end with a backslash.
vorx::Ref<vorx::IDirectory> findDirectoryByPath(const std::u16string& path,
                                                vorx::IDirectory* start);

// Whether name is free in folder for node (none: a new entry). Files and folders share one
// name space, and names are free only regardless of case, since every lookup of a path
// ignores case; the node's own name never blocks it. In converting mode the name of a
// child's source counts as taken too.
bool isNameUnique(vorx::IDirectory* folder, const std::u16string& name, vorx::INode* node,
                  bool convertingMode);

// The source of a node as its locator text: empty for "null:" and nodes without source.
std::u16string nodeSourceText(vorx::INode* node);
// The source as getNodeSourcePath gives it: an "embobj:" source of an earlier session with a
// drive text becomes a "file://" locator below it; any other text as it stands.
std::u16string nodeSourcePath(vorx::INode* node, const std::u16string& embedBase);
// A local path, a "file:" locator or a text without a scheme.
bool isLocalFilePath(const std::u16string& text);
// The plain local path of a "file:" locator or path; other texts as they stand.
std::u16string plainPath(const std::u16string& text);
// The extension of the file-name part from its last dot, dot included, case kept; empty when
// the name has no dot.
std::u16string fileExtension(const std::u16string& path);

// How often an add of count paths lets the feedback report: 10 up to 100 paths, 100 up to
// 200, 200 up to 500, 300 above.
std::int32_t progressInterval(std::size_t count);

// What the populator gets for one chosen path.
struct SPopulateSource {
    std::u16string text;
    std::int32_t flags = 0;
};
// A folder's contents come with the folder itself ("<folder>/*.*", the separator put in when
// the path has none); a file comes alone, its name as the mask (wildcard characters escaped).
SPopulateSource populateSourceOf(const std::u16string& path, bool folder);

}  // namespace datadisc
