/*
 * Builds the track list's text export in two steps, field vectors first and then CSV lines.
 * exportTrackList writes the header and then one line per playlist entry. exportHeader and
 * exportFields have to push their fields in the same order and get the same artist flag, or the
 * columns shift against their headings. The writer lives for one export only.
 */
#include "kelvad/audiocd/TrackListExport.h"

#include "vanto/data/CsvText.h"
#include "vanto/data/TextFileWriter.h"

namespace playlistpage {

std::vector<std::u16string> exportHeader(bool artist) {
    std::vector<std::u16string> fields{text(u"CPlaylistDlg.Export.Track", u"Track")};
    if (artist) {
        fields.push_back(text(u"CPlaylistDlg.ctrlPlaylist.Artist", u"Artist"));
    }
    fields.push_back(text(u"CPlaylistDlg.Export.Title", u"Title"));
    fields.push_back(text(u"CPlaylistDlg.Export.Modified", u"Length"));
    fields.push_back(text(u"CPlaylistDlg.Export.Type", u"File Path"));
    return fields;
}

std::vector<std::u16string> exportFields(const CPlaylist& playlist, std::int32_t index, bool artist,
                                         const PathText& pathText) {
    const CPlaylist::CEntry& entry = playlist.GetEntry(index);
    std::vector<std::u16string> fields{trackNumberText(index)};
    if (artist) {
        fields.push_back(entry.GetArtist());
    }
    fields.push_back(entry.GetTitle());
    const SMinSec time = truncatedMinSec(static_cast<std::uint32_t>(entry.GetLength()));
    // The pattern is localisable; by default 3 minutes and 5 seconds give 03:05.
    fields.push_back(
        formatInts(text(u"Global.MinSecFormat", u"%02d:%02d"), {time.minutes, time.seconds}));
    const std::u16string& source = entry.GetSource();
    // rfind with position 0 tests only the start of the string. A source without that prefix, or a
    // call with an empty pathText, is written as it stands.
    fields.push_back(source.rfind(u"file:", 0) == 0 && pathText ? pathText(source) : source);
    return fields;
}

void exportTrackList(const vanto::IURI& uri, const CPlaylist& playlist, bool artist,
                     const PathText& pathText) {
    const auto writer = vanto::newObject<vanto::CTextFileWriter>(uri, true);
    const auto writeLine = [&](const std::vector<std::u16string>& fields) {
        const std::u16string line = csvLine(fields) + u"\n";
        writer->write(vanto::String::copyOf(line.c_str()));
    };
    writeLine(exportHeader(artist));
    // The count is read again after every line, as the list may change under a slow write.
    for (std::int32_t i = 0; i < playlist.GetCount(); ++i) {
        writeLine(exportFields(playlist, i, artist, pathText));
    }
}

}  // namespace playlistpage
