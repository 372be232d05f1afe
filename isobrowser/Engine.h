#pragma once
// The disc-access engine as the disc-image browser binds it: the table of the engine's entry
// points, checked by name when it is bound, the engine object and the wrappers' error.

#include <cstdint>

#include "pelk2/pelk2.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/Stream.h"

namespace pelk2::utils {

// The entry points the wrappers call. A table is constant and may be read from any thread.
struct EngineTable {
    decltype(&PELK_CreateEx) createEx;
    decltype(&PELK_AddRef) addRef;
    decltype(&PELK_Release) release;
    decltype(&PELK_CreateDiscImageProject2) createDiscImageProject2;
    decltype(&PELK_ProjectSetSourceDiscImageFileW) projectSetSourceDiscImageFile;
    decltype(&PELK_ProjectGetVirtualDisc) projectGetVirtualDisc;
    decltype(&PELK_DiscHasDataComponent) discHasDataComponent;
    decltype(&PELK_DiscHasAudioComponent) discHasAudioComponent;
    decltype(&PELK_DiscIsVirtual) discIsVirtual;
    decltype(&PELK_DiscGetTrackCount) discGetTrackCount;
    decltype(&PELK_DiscDataGetTitleW) discDataGetTitle;
    decltype(&PELK_DiscDataGetFreeBytesForFiles) discDataGetFreeBytesForFiles;
    decltype(&PELK_DiscDataCreateCursorW) discDataCreateCursor;
    decltype(&PELK_DataCursorNext) dataCursorNext;
    decltype(&PELK_DataCursorCreateSubCursor) dataCursorCreateSubCursor;
    decltype(&PELK_DataCursorGetNameW) dataCursorGetName;
    decltype(&PELK_DataCursorGetDiscPathW) dataCursorGetDiscPath;
    decltype(&PELK_DataCursorGetSize) dataCursorGetSize;
    decltype(&PELK_DataCursorGetLastAccessedTime) dataCursorGetLastAccessedTime;
    decltype(&PELK_DataCursorGetLastModifiedTime) dataCursorGetLastModifiedTime;
    decltype(&PELK_DataCursorGetCreatedTime) dataCursorGetCreatedTime;
    decltype(&PELK_DataCursorGetFileSourceURIW) dataCursorGetFileSourceUri;
    decltype(&PELK_CreateDataStreamFromURIW) createDataStreamFromUri;
    decltype(&PELK_DataStreamPrepare) dataStreamPrepare;
    decltype(&PELK_DataStreamOpen) dataStreamOpen;
    decltype(&PELK_DataStreamRead) dataStreamRead;
    decltype(&PELK_DataStreamSeek) dataStreamSeek;
    decltype(&PELK_DataStreamGetPosition) dataStreamGetPosition;
    decltype(&PELK_DataStreamGetLength) dataStreamGetLength;
    decltype(&PELK_DataStreamIsEndOfStream) dataStreamIsEndOfStream;
    decltype(&PELK_DataStreamClose) dataStreamClose;
    decltype(&PELK_GetLastErrorTextW) getLastErrorText;
};

// The name of the first entry point the table lacks, null when it has every one.
const char* firstMissingEntry(const EngineTable& table);
// The engine linked into the program, bound once; CPELKException naming the entry point when
// one is missing.
const EngineTable& engine();

// A text the engine returned, copied at once; null reads as the empty text.
vanto::String fromEngineText(const char16_t* text);

// The wrappers' error: code 1, the code as its title.
class CPELKException : public vanto::CException {
public:
    explicit CPELKException(const vanto::String& message);
    CPELKException(const CPELKException&) = default;
    std::int32_t getCode() const { return m_code; }

private:
    std::int32_t m_code = 1;
};

class IProject;
class IDataDisc;
class IFileObject;

// The engine object. Lives in the framework's registry for the whole run once the browser's
// application made it; GUI thread, except createInStream (the preview loader's thread too).
class CPELK : public vanto::CObject {
public:
    CPELK() = default;
    ~CPELK() override;
    CPELK(const CPELK&) = delete;
    CPELK& operator=(const CPELK&) = delete;

    // Keeps handle with a reference of its own.
    void setHandle(PELK_HANDLE handle);
    PELK_HANDLE getHandle() const { return m_engine; }
    // A new disc-image project; null when the engine makes none. CPELKException "PELK not
    // initialized" before setHandle.
    vanto::P<IProject> createDiscImageProject();
    vanto::P<vanto::IFileSystem> createFileSystem(const vanto::P<IDataDisc>& disc);
    // The content of an entry; null when it has no source or the engine gives no stream.
    // CPELKException when the stream cannot be prepared or opened.
    vanto::P<vanto::IInStream> createInStream(const vanto::P<IFileObject>& entry);

private:
    PELK_HANDLE m_engine = nullptr;
};

}  // namespace pelk2::utils
