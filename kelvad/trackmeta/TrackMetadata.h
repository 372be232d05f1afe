#pragma once
// Track metadata maps: what travels from a source file's tags to the tags of the file an
// encoder writes. Keys are lower case and compared exactly: "title", "artist", "performer"
// (written as the artist when not empty), "albumtitle", "albumartist", "tracknumber", "date"
// (the year is taken from it when writing), "genre", "description"; pictures travel under the
// picture-type names (coverArtTypeName): NAME = "TRUE", NAME_MIMETYPE = the MIME text and
// NAME_DATA = the picture's bytes in Base64 (standard alphabet, "=" padding, no line breaks).
// Stateless; the functions run on the calling thread (the conversion's).

#include <cstdint>
#include <map>
#include <string>

#include "filetag/FileTag.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

// Key -> value, in key order; the same type as the ripping encoders' CTagMap.
using CTrackMetadataMap = std::map<std::u16string, std::u16string>;

// Picture-type codes are 0 to 20 (filetag::PictureType; 0 the front cover, 2 other).
inline constexpr std::int32_t kCoverArtTypeCount = 21;

// The value of the key; the empty text when the map lacks it.
vanto::String metadataValue(const CTrackMetadataMap& map, const std::u16string& key);
// The code of a picture-type name ("COVERARTTYPE_FRONTCOVER" -> 0), exact text; any other text
// gives 2 ("COVERARTTYPE_OTHER").
std::int32_t coverArtTypeFromText(vanto::String name);
// The name of a picture-type code; "COVERARTTYPE_UNKNOWN" for codes outside 0 to 20.
vanto::String coverArtTypeName(std::int32_t code);

// The year text of a "date" value: the number at its start when it lies in 1900..2100, else
// the number of its last four characters when that does; "%04d" of it, or the empty text
// (also for values of three characters or fewer).
std::u16string yearFromDateText(const std::u16string& date);

// Writes the map into the tag's supported fields in field order (title, artist, album title,
// album artist, track number, year, genre, description), empty values included; then, when
// the tag supports pictures and is a filetag::ICoverArtFileTag, adds every picture of the map
// whose "TRUE" entry, MIME text and data are all there, in code order. Does not save the tag.
// Errors of the tag and of the MIME text pass to the caller.
void writeMetadataToTag(const CTrackMetadataMap& map, filetag::IFileTag& tag);
// A new map of the tag's supported fields (the date as the tag gives it) and, for a tag with
// pictures, of every picture that has bytes (a later picture of a type replaces an earlier
// one). A null tag gives the empty map. Errors of the tag pass to the caller.
CTrackMetadataMap readMetadataFromTag(filetag::IFileTag* tag);
