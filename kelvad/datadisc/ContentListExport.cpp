/*
 * Writes a volume's files as CSV lines by walking its directory tree depth first.
 * exportContentListing creates the file, writes the header and hands the root to
 * WriteFolderListing, which carries the path prefix down its recursion and lets fileLine build the
 * line of each file. Engine objects returned by the getters are adopted into Ref holders, which
 * release them at the end of their scope.
 */
#include "kelvad/datadisc/ContentListExport.h"

#include "kelvad/datadisc/ContentListNodes.h"
#include "kelvad/enginetexts/EngineNodes.h"
#include "kelvad/enginetexts/NodeShellInfo.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// The export fixes its own line end, whatever the system's separator is.
constexpr std::u16string_view kLineEnd = u"\r\n";

std::u16string exportHeading(const char* item, const char16_t* english) {
    const std::string key = std::string("CAddFilesAndDirsDlg.Export.") + item;
    return vanto::lookupText(vanto::String(key.c_str()), vanto::String(english)).toStdU16String();
}

void writeLine(vanto::ITextFileWriter& writer, const std::u16string& line) {
    const std::u16string text = line + std::u16string(kLineEnd);
    writer.write(vanto::String::copyOf(text.c_str()));
}

// A root shows itself by having no parent or by being its own parent. The second test matters to
// exportFolderPrefix, which would otherwise climb from such a root without end.
bool isRoot(vorx::IDirectory* folder) {
    const auto parent = vorx::Ref<vorx::IDirectory>::adopt(folder->GetParent());
    return !parent || parent.get() == folder;
}

std::u16string fileLine(vorx::INode* file, const std::u16string& prefix,
                        const SContentTextOptions& options,
                        const ExportPlayingTime& playingTimeOf) {
    SShellFileInfo type;
    nodeShellFileInfo(file, type, kShellInfoTypeName);
    // With an empty base an "embobj:" source comes back unchanged instead of being turned into a
    // file path.
    const std::u16string source = getNodeSourcePath(file, {});
    const double seconds = playingTimeOf ? playingTimeOf(file) : -1.0;
    // The fields must stay in the order of the header line that exportContentListing writes.
    return csvLine({prefix + engineNodeName(file).toStdU16String(),
                    plainSizeText(file->GetSize(), options.numbers),
                    nodeDateText(file->GetDate(vorx::kDateModified)), type.typeName,
                    originalFileText(source), playingTimeText(seconds)});
}

}  // namespace

// Recurses to the parent first, so names come out from the top down: for folder b inside a below
// the root, "" + "a/" + "b/" gives "a/b/". A null folder gives an empty prefix.
std::u16string exportFolderPrefix(vorx::IDirectory* folder) {
    if (!folder || isRoot(folder)) {
        return {};
    }
    const auto parent = vorx::Ref<vorx::IDirectory>::adopt(folder->GetParent());
    return exportFolderPrefix(parent.get()) +
           engineNodeName(static_cast<vorx::INode*>(folder)).toStdU16String() + u"/";
}

void WriteFolderListing(vorx::IDirectory* folder, const std::u16string& prefix,
                        vanto::ITextFileWriter& writer, const SContentTextOptions& options,
                        const ExportPlayingTime& playingTimeOf) {
    const auto children = vorx::Ref<vorx::IEnum>::adopt(folder->Enumerate(vorx::kEnumAll));
    if (!children) {
        return;
    }
    children->Reset();
    while (children->HasMore()) {
        const auto child = vorx::Ref<vorx::IInterface>::adopt(children->Next(vorx::kIdNode));
        // The directory query has to come first: a directory is a node as well, so the other
        // branch would write it as a file line.
        if (const auto sub = vorx::query<vorx::IDirectory>(child.get(), vorx::kIdDirectory)) {
            // With prefix "a/" and a subfolder b, the recursion runs with "a/b/". An empty
            // subfolder therefore leaves no trace in the listing.
            WriteFolderListing(
                sub.get(),
                prefix + engineNodeName(static_cast<vorx::INode*>(sub.get())).toStdU16String() +
                    u"/",
                writer, options, playingTimeOf);
        } else if (const auto file = vorx::query<vorx::INode>(child.get(), vorx::kIdNode)) {
            writeLine(writer, fileLine(file.get(), prefix, options, playingTimeOf));
        }
    }
}

void exportContentListing(const vanto::IURI& uri, vorx::IVolume* volume,
                          const SContentTextOptions& options,
                          const ExportPlayingTime& playingTimeOf) {
    const auto root = volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                             : vorx::Ref<vorx::IDirectory>();
    // The file is made and the header written before the root is tested, so a null volume still
    // produces a file with its header line.
    const auto writer = vanto::newObject<vanto::CTextFileWriter>(uri, true);
    writeLine(*writer,
              csvLine({exportHeading("Name", u"Name"), exportHeading("Size", u"Size"),
                       exportHeading("Modified", u"Date Modified"), exportHeading("Type", u"Type"),
                       exportHeading("Path", u"Original File"),
                       exportHeading("PlayingTime", u"Playing Time")}));
    if (root) {
        WriteFolderListing(root.get(), {}, *writer, options, playingTimeOf);
    }
}
