#pragma once
// What the compilation pages read of a node of the data project beyond its own name, size and
// dates: the source it was added from and its playing time. The node is only borrowed. GUI
// thread.

#include <functional>
#include <string>

#include "vorx/FileSystem.h"

class CNodeStateManager;

// The text of the node's source ("file:///..."); empty for "null:" and for nodes without a
// source. A source of an earlier session ("embobj:...") becomes, with a non-empty embedBase,
// "file:///" + embedBase + the embedded object's path with every "\" turned into "/".
std::u16string getNodeSourcePath(vorx::INode* node, const std::u16string& embedBase);
// The name the node was given when it was added (its source's name); empty without one.
std::u16string getNodeSourceName(vorx::INode* node);

// The duration in seconds of a source; -1 when it has none.
using SourceDurationReader = std::function<double(const std::u16string& sourcePath)>;
// The playing time of a file node in seconds, -1 when unknown and for folders: the value the
// node-state manager keeps for the node; when it keeps none and the node has a source, the duration
// the reader finds, which the manager then keeps. Without a manager or reader, only what is there.
double getNodePlayingTime(vorx::INode* node, CNodeStateManager* states,
                          const SourceDurationReader& durationOf);
