/*
 * Builds the messages and titles of the errors for missing, refused and damaged files. A
 * constructor made for a URI first hands the base that URI with an empty message, then looks up
 * the localized text, puts the native path in and sets the result. The access error made with a
 * message leaves it to the base instead, which replaces "%URI%" there.
 */
#include "vanto/data/FileErrors.h"

#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"

namespace vanto {
namespace {

// The text of the key with every "%FILE%" replaced by the native path of the URI.
String fileText(const char* key, const char* defaultText, const IURI& uri) {
    return lookupText(String(key), String(defaultText))
        .replaceAll(String("%FILE%"), nativePathOfURI(uri, true));
}

String generalNotFoundText() {
    return lookupText(String("vanto.CFileNotFoundError.GeneralDesc"),
                      String("The file was not found."));
}

const String& notFoundTitle() {
    // Made on the first call and shared by the constructors of CFileNotFoundError.
    static const String title("FileNotFoundError");
    return title;
}

}  // namespace

CFileNotFoundError::CFileNotFoundError() : CFileError(generalNotFoundText()) {
    setTitle(notFoundTitle());
}

CFileNotFoundError::CFileNotFoundError(const String& message) : CFileError(String("")) {
    // Set here and not through the base, so that a "%URI%" in the caller's text stays as it is.
    setMessage(message);
    setTitle(notFoundTitle());
}

// A null detail, unlike an empty one, adds nothing to the message.
CFileNotFoundError::CFileNotFoundError(const IURI* uri) : CFileNotFoundError(String(null), uri) {}

CFileNotFoundError::CFileNotFoundError(const String& detail, const IURI* uri)
    : CFileError(String(""), uri) {
    // The message is set after the base is built, so that no "%URI%" of a path is replaced.
    String message =
        uri ? fileText("vanto.CFileNotFoundError.Desc", "The file '%FILE%' was not found.", *uri)
            : generalNotFoundText();
    // With the detail "Disk is offline." the message ends in "was not found. Disk is offline."; an
    // empty detail still adds the space.
    if (!detail.isNull()) {
        message = message + String(" ") + detail;
    }
    setMessage(message);
    setTitle(notFoundTitle());
}

CFileAccessDeniedError::CFileAccessDeniedError(const IURI* uri) : CFileError(String(""), uri) {
    if (uri) {
        setMessage(fileText("vanto.CFileAccessDeniedError.Desc",
                            "The access of the file '%FILE%' was denied.", *uri));
    } else {
        // Without a URI the same text is used, with a fixed phrase in the path's place.
        setMessage(lookupText(String("vanto.CFileAccessDeniedError.Desc"),
                              String("The access of the file '%FILE%' was denied."))
                       .replaceAll(String("%FILE%"), String("<uri unknown>")));
    }
    setTitle(String("FileAccessDeniedError"));
}

CFileAccessDeniedError::CFileAccessDeniedError(const String& message, const IURI* uri)
    : CFileError(message, uri) {
    setTitle(String("FileAccessDeniedError"));
}

CFileCorruptedError::CFileCorruptedError(const IURI* uri) : CFileError(String(""), uri) {
    setMessage(
        uri ? fileText("vanto.CFileCorruptedError.Desc", "The file '%FILE%' is corrupted.", *uri)
            : lookupText(String("vanto.CFileCorruptedError.Desc.FileUnknown"),
                         String("The file is corrupted.")));
    setTitle(String("FileCorruptedError"));
}

}  // namespace vanto
