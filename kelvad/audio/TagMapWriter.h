#pragma once
// Copies a tag map into a file's tag object.

#include "filetag/FileTag.h"
#include "kelvad/audio/AudioSink.h"

// Writes the map's "albumtitle", "albumartist", "title", "description", "artist" (or, when
// absent, "performer"), "tracknumber", "genre" and "date" (a year alone as four digits) into
// the tag's fields; keys the map lacks leave their field alone. Does not save the tag. Tag
// errors pass to the caller.
void writeTagMapToFileTag(const CTagMap& tagMap, filetag::IFileTag& tag);
