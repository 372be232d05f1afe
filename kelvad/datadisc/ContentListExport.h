#pragma once
// "Save items as text": every file of a compilation as one line of a comma-separated text
// file (UTF-8 with byte-order mark, CR LF after every line, flushed line by line), after a
// header line of the localised column names Name, Size, Date Modified, Type, Original File,
// Playing Time. A file's line holds its path inside the volume (its folders from the one below
// the volume's root down, each followed by "/", then the name shown), its size in whole KB,
// its date, type name, original file and playing time, as the content list writes them. A
// field that holds a comma, a quote or a line break is written in quotes with every quote
// doubled (RFC 4180), so that any reader of such files gets the fields back. Folders give no
// line of their own; the files are listed in the engine's order, each folder's files at its
// place among its siblings. GUI thread.

#include <functional>
#include <string>
#include <vector>

#include "kelvad/datadisc/ContentListTexts.h"
#include "vanto/core/IURI.h"
#include "vanto/data/CsvText.h"
#include "vanto/data/TextFileWriter.h"
#include "vorx/FileSystem.h"

// The fields are written as RFC 4180 asks (vanto/data/CsvText.h).
inline std::u16string quoteCsvField(const std::u16string& field) {
    return vanto::csvField(field);
}
using vanto::csvLine;

// The playing time of a file in seconds, -1 when unknown.
using ExportPlayingTime = std::function<double(vorx::INode*)>;

// Writes the line of every file in the folder's tree, depth first; prefix is the path of the
// folder inside the volume ("" for the root, "a/b/" below it).
void WriteFolderListing(vorx::IDirectory* folder, const std::u16string& prefix,
                        vanto::ITextFileWriter& writer, const SContentTextOptions& options,
                        const ExportPlayingTime& playingTimeOf);
// The path of a folder inside its volume: its folders below the root, each followed by "/"
// ("" for the root itself).
std::u16string exportFolderPrefix(vorx::IDirectory* folder);
// Writes the listing of the whole volume into a new file at the URI (an existing one is
// replaced). Raises the framework's error when the file cannot be made or written; what was
// written stays. A volume without a root gives the header line alone.
void exportContentListing(const vanto::IURI& uri, vorx::IVolume* volume,
                          const SContentTextOptions& options,
                          const ExportPlayingTime& playingTimeOf);
