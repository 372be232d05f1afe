/*
 * Turns an engine error code into a text for the user. The code is the position in a fixed table
 * of lookup keys, each with its English text, and the pair found there is handed to the
 * localization lookup. Codes outside the table share one text with a placeholder, which is filled
 * with the number after the lookup. The table is constant and the result is built in a local
 * string, so calls share no changing state here.
 */
#include "common/discaccess/AnvilErrors.h"

#include <array>

#include "wxutil/Localize.h"

namespace common::anvil::wx {

namespace {

// One row of the table. The row carries no code of its own, so its place decides which error it
// describes: inserting, removing or swapping rows shifts the texts of other codes. A new code goes
// at the end, together with a larger array size; with a size too large for the rows given, the
// remaining rows would hold null pointers.
struct ErrorText {
    const char16_t* key;
    const char16_t* english;
};

// Indexed by the engine's error code.
constexpr std::array<ErrorText, 41> kErrorTexts{{
    {u"common.anvil.wx.Error.NoError", u"No error occurred."},
    {u"common.anvil.wx.Error.Internal", u"Internal error."},
    {u"common.anvil.wx.Error.UnsupportedApiVersiom",
     u"The requested API version is not supported by the PELK component."},
    {u"common.anvil.wx.Error.OutOfMemory", u"Not enough memory."},
    {u"common.anvil.wx.Error.InvalidParam", u"An invalid parameter was passed to the function."},
    {u"common.anvil.wx.Error.NoSuchObject", u"The specified object does not exist."},
    {u"common.anvil.wx.Error.NotFound", u"The specified object was not found."},
    {u"common.anvil.wx.Error.NotSupported", u"The operation is not supported."},
    {u"common.anvil.wx.Error.Aborted", u"The operation has been aborted."},
    {u"common.anvil.wx.Error.AlreadyExists", u"The specified object already exists."},
    {u"common.anvil.wx.Error.NotAFile", u"The object is not a file."},
    {u"common.anvil.wx.Error.NotAFolder", u"The object is not a folder."},
    {u"common.anvil.wx.Error.UnsupportedFormat", u"Unsupported file or stream format."},
    {u"common.anvil.wx.Error.NotPrepared",
     u"The object has not been prepared for the operation yet."},
    {u"common.anvil.wx.Error.IncompatibleFileFormat",
     u"The file format is not compatible with the requested operation."},
    {u"common.anvil.wx.Error.Device", u"Error accessing the device."},
    {u"common.anvil.wx.Error.CanNotWrite", u"The device cannot be used for writing."},
    {u"common.anvil.wx.Error.BufferUnderrun", u"A buffer underrun has occurred."},
    {u"common.anvil.wx.Error.NoDiscInDrive", u"There is no disc in the drive."},
    {u"common.anvil.wx.Error.DiscNotVirtual",
     u"The disc is not virtual. Only virtual discs can be changed."},
    {u"common.anvil.wx.Error.DiscNotWritable", u"The disc cannot be written to."},
    {u"common.anvil.wx.Error.DiscNotErasable", u"The disc is not erasable."},
    {u"common.anvil.wx.Error.DiscLost", u"The disc is lost, i.e. it is not in the drive any more."},
    {u"common.anvil.wx.Error.DiscContentsInUse", u"The contents of the disc are in use."},
    {u"common.anvil.wx.Error.DiscEmpty", u"The disc is empty."},
    {u"common.anvil.wx.Error.DiscNotEmpty", u"The disc is not empty."},
    {u"common.anvil.wx.Error.NoDataComponent", u"The disc has no data component."},
    {u"common.anvil.wx.Error.NoAudioComponent", u"The disc has no audio component."},
    {u"common.anvil.wx.Error.NoVideoComponent", u"The disc has no video component."},
    {u"common.anvil.wx.Error.UnsupportedDiscType", u"The disc has an unsupported type."},
    {u"common.anvil.wx.Error.NoDestDisc", u"No destination disc has been set."},
    {u"common.anvil.wx.Error.NoResourceDisc", u"No source disc has been set."},
    {u"common.anvil.wx.Error.NotEnoughSpaceOnDestDisc",
     u"There is not enough free space on the destination disc."},
    {u"common.anvil.wx.Error.ProjectNotWritten",
     u"The operation cannot be performed because the project has not been written yet."},
    {u"common.anvil.wx.Error.ReadInput", u"Error reading input data."},
    {u"common.anvil.wx.Error.StreamAlreadyOpen", u"The stream is already open."},
    {u"common.anvil.wx.Error.StreamNotOpen", u"The stream has not been opened yet."},
    {u"common.anvil.wx.Error.IncompatibleFileSystem",
     u"The filesystem is not compatible with the operation."},
    {u"common.anvil.wx.Error.BrokenFileSystem", u"The filesystem on the disc is broken."},
    {u"common.anvil.wx.Error.DestDiscLost", u"The destination disc is lost."},
    {u"common.anvil.wx.Error.SourceDiscLost", u"The source disc is lost."},
}};

}  // namespace

wxString errorTextOf(std::int32_t code) {
    wxString text;
    // Codes 0 to 40 have a row: 18, for example, gives the text for no disc in the drive. Both -1
    // and 41 go on to the unknown text. The sign is tested first, so a negative code is never
    // converted to an unsigned index.
    if (code >= 0 && static_cast<size_t>(code) < kErrorTexts.size()) {
        const ErrorText& entry = kErrorTexts[static_cast<size_t>(code)];
        wxutil::lookupWxText(text, entry.key, entry.english);
        return text;
    }
    wxutil::lookupWxText(text, u"common.anvil.wx.Error.Unknown", u"Unknown error %CODE%.");
    // The number goes in after the lookup, so a translation can place %CODE% where its grammar
    // wants it. Code 57 reads "Unknown error 57." in English. The cast gives the argument the type
    // that %d expects.
    text.Replace(wxS("%CODE%"), wxString::Format(wxS("%d"), static_cast<int>(code)));
    return text;
}

}  // namespace common::anvil::wx
