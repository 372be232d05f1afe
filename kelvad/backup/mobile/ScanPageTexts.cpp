/*
 * Maps scan result codes and raw item texts to what the scan page displays. Result texts come from
 * a constant table indexed by the code itself, and item texts go through the URI parser. Neither
 * function keeps state or reports an error: a code without a text yields an empty optional, and an
 * item that cannot be converted is shown unchanged.
 */
#include "kelvad/backup/mobile/ScanPageTexts.h"

#include <array>
#include <exception>

#include "vanto/core/URI.h"
#include "vanto/win32/LocalFiles.h"

namespace scanpage {
namespace {

// The position in the array is the result code, so an entry inserted or removed in the middle
// shifts every later text. Positions 0 and 12 hold null keys to keep the numbering: code 11 gives
// NotEnoughSpace and code 13 gives NoMediaSyncer.
constexpr std::array<SText, 16> kResultTexts = {{
    {nullptr, nullptr},
    {u"backupsyncerlib.CScanPanel.error.WrongOrInvalidConfiguration",
     u"The backup configuration is missing or invalid."},
    {u"backupsyncerlib.CScanPanel.error.NoSyncScanner",
     u"Could not create the file system scanner."},
    {u"backupsyncerlib.CScanPanel.error.Scan.NoFileComparer",
     u"The file comparer component is missing."},
    {u"backupsyncerlib.CScanPanel.error.Scan.NoFileInformationProvider",
     u"The file information provider component is missing."},
    {u"backupsyncerlib.CScanPanel.error.Scan.SourceNotExists",
     u"The source does not exist anymore. Maybe the device was disconnected?"},
    {u"backupsyncerlib.CScanPanel.error.NoSyncOperationCursor",
     u"Could not create the list of sync operations."},
    {u"backupsyncerlib.CScanPanel.error.FileOperationError",
     u"Could not execute the last action to sync the source and destination."},
    {u"backupsyncerlib.CScanPanel.user_abort", u"Scan was canceled."},
    {u"backupsyncerlib.CScanPanel.error.Unknown", u"An unspecified or unknown error occured."},
    {u"backupsyncerlib.CScanPanel.error.MissingVolume",
     u"The device has been disconnected or suspended."},
    {u"backupsyncerlib.CScanPanel.error.NotEnoughSpace",
     u"There is not enough space in the target directory. Please delete some files and try "
     u"again."},
    {nullptr, nullptr},
    {u"backupsyncerlib.CScanPanel.error.NoMediaSyncer", u"Could not create the Syncer component."},
    {u"backupsyncerlib.CScanPanel.error.NoWorkerThread", u"Could not start the scan process."},
    {u"backupsyncerlib.CScanPanel.error.WorkerAlreadyRunning", u"The scanner is already running."},
}};

}  // namespace

std::optional<SText> resultTextOf(std::int32_t code) {
    // The range is tested before the cast, so a negative code never becomes a huge index.
    if (code < 1 || code >= static_cast<std::int32_t>(kResultTexts.size()) ||
        kResultTexts[static_cast<size_t>(code)].key == nullptr) {
        return std::nullopt;
    }
    return kResultTexts[static_cast<size_t>(code)];
}

std::u16string itemDisplayText(const std::u16string& itemText) {
    try {
        vanto::P<vanto::IURI> uri;
        vanto::newURIFromString(
            uri, vanto::String(itemText.c_str(), static_cast<std::int32_t>(itemText.size())));
        if (!uri || uri->isEmpty()) {
            return itemText;
        }
        if (!uri->hasScheme() || uri->isScheme(vanto::String(u"file"))) {
            const std::u16string path = vanto::win32::localPathOf(*uri).toStdU16String();
            return path.empty() ? itemText : path;
        }
        std::u16string path = uri->getPath().toStdU16String();
        for (char16_t& c : path) {
            if (c == u'/') {
                c = u'\\';
            }
        }
        // "/DCIM/a.jpg" has become "\DCIM\a.jpg" here and ends as "DCIM\a.jpg". A lone "\" is
        // kept, while a longer run of nothing but backslashes is erased completely and falls back
        // to the item text below.
        if (path.size() > 1) {
            path.erase(0, path.find_first_not_of(u'\\') == std::u16string::npos
                              ? path.size()
                              : path.find_first_not_of(u'\\'));
        }
        return path.empty() ? itemText : path;
    } catch (const std::exception&) {
        // Showing an item must not stop the scan page, so a failed conversion shows the raw text.
        return itemText;
    }
}

}  // namespace scanpage
