#pragma once
// Walks over the folder tree of an engine data project as the project volume shows it
// (kelvad/engine/volumes): folder paths in the engine's form ("\" the root, "\a\b\" folder b
// in a), folders by name, node names, and a node's source and name. Every reference obtained
// is released when a function is done with it; a function that answers an engine object hands
// one reference to the caller. Null nodes give empty texts or null results; nothing raises
// but the framework's text conversions. Any thread, one tree at a time.

#include <cstdint>
#include <string>

#include "vanto/core/String.h"
#include "vorx/FileSystem.h"
#include "vorx/Text.h"

// The engine path of a folder: "\" for the root, the parent's path followed by the folder's
// name and "\" below it; empty for no folder.
vanto::String enginePathOfFolder(vorx::IDirectory* folder);
// The folder that path (the form of enginePathOfFolder, leading "\" optional) names below
// start; start itself for "" or "\". Null when a name is missing or names a file, and for a
// last name that is not followed by "\".
vorx::IDirectory* resolveFolderPath(const vanto::String& path, vorx::IDirectory* start);
// The sub-folder of folder whose name equals name (leading and trailing "\" trimmed) without
// regard to case; null when there is none.
vorx::IDirectory* findChildFolder(vorx::IDirectory* folder, const std::u16string& name);
// The node's name, empty for no node.
vanto::String engineNodeName(vorx::INode* node);
// True when a's text comes before b's without regard to case (sorting of engine texts).
bool compareEngineTextsNoCase(vorx::IString* a, vorx::IString* b);
// The source of a node of an engine data project (its locator text; empty for entries without
// a data source, such as folders made in the project) and its name. Outputs whose objects are
// missing keep their value.
void nodeSourceAndName(vorx::INode* node, std::u16string& source, std::u16string& name);
// The source's text object alone, one reference for the caller; null when the node has none.
vorx::IString* nodeSourceText(vorx::INode* node);
