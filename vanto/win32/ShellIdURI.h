#pragma once

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/win32/ItemIDList.h"

namespace vanto::win32 {

// "shellid" URIs name items of the shell namespace by their absolute item ID list: "shellid:"
// followed, for each record, by "/" and the record's bytes after its size field in lower-case
// hexadecimal. The desktop (the empty list) is "shellid:/". The folder form ends with "/".

// The URI of the list (a null list is treated as the desktop's).
P<IURI> shellIdUriFromItemIDList(const CItemIDList& list, bool folderForm);
// The list of a "shellid" URI; the folder and the file form give the same list.
// CURITypeNotSupportedError for another scheme; CURIFormatError for a path that does not begin
// with "/", an empty segment or a segment too long for one record; CParseError "Error parsing
// hex data." for a character that is no hexadecimal digit (a lone last digit is not read).
P<CItemIDList> itemIDListFromShellIdUri(const IURI& uri);

// A new list without records (the desktop's).
P<CItemIDList> newEmptyItemIDList();
// A new list holding a copy of the other's records.
P<CItemIDList> copyItemIDList(const CItemIDList& list);

}  // namespace vanto::win32
