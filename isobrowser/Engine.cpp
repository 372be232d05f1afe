/*
 * Binds the linked engine's entry points into one table and builds the wrapper objects on top of
 * it. The table is filled on the first call of engine() and checked by name, and CPELK makes its
 * engine calls through it. CPELK needs setHandle first: without a handle createDiscImageProject
 * throws, while createInStream returns null. A handle the engine creates here carries a reference
 * that is given back once the wrapper exists.
 */
#include "isobrowser/Engine.h"

#include "isobrowser/DataDiscFileObjectCursor.h"
#include "isobrowser/DataDiscFileSystem.h"
#include "isobrowser/DataInStream.h"
#include "isobrowser/Project.h"

namespace pelk2::utils {

namespace {

// The table's entries by name, in its order.
struct NamedEntry {
    const char* name;
    // Takes the table as a parameter, so that a table other than the linked one can be checked
    // too. A lambda without captures converts to this plain pointer, which lets the array be
    // constexpr.
    bool (*present)(const EngineTable&);
};

// The field goes into the lambda's body as a member name: addRef with "PELK_AddRef" gives that
// name and a test of t.addRef against null.
#define TW_PELK_ENTRY(field, name)                                    \
    {                                                                 \
        name, [](const EngineTable& t) { return t.field != nullptr; } \
    }
// A new entry point needs a field in EngineTable, a line here and its address in engine(), at the
// same place in all three.
constexpr NamedEntry kEngineEntries[] = {
    TW_PELK_ENTRY(createEx, "PELK_CreateEx"),
    TW_PELK_ENTRY(addRef, "PELK_AddRef"),
    TW_PELK_ENTRY(release, "PELK_Release"),
    TW_PELK_ENTRY(createDiscImageProject2, "PELK_CreateDiscImageProject2"),
    TW_PELK_ENTRY(projectSetSourceDiscImageFile, "PELK_ProjectSetSourceDiscImageFileW"),
    TW_PELK_ENTRY(projectGetVirtualDisc, "PELK_ProjectGetVirtualDisc"),
    TW_PELK_ENTRY(discHasDataComponent, "PELK_DiscHasDataComponent"),
    TW_PELK_ENTRY(discHasAudioComponent, "PELK_DiscHasAudioComponent"),
    TW_PELK_ENTRY(discIsVirtual, "PELK_DiscIsVirtual"),
    TW_PELK_ENTRY(discGetTrackCount, "PELK_DiscGetTrackCount"),
    TW_PELK_ENTRY(discDataGetTitle, "PELK_DiscDataGetTitleW"),
    TW_PELK_ENTRY(discDataGetFreeBytesForFiles, "PELK_DiscDataGetFreeBytesForFiles"),
    TW_PELK_ENTRY(discDataCreateCursor, "PELK_DiscDataCreateCursorW"),
    TW_PELK_ENTRY(dataCursorNext, "PELK_DataCursorNext"),
    TW_PELK_ENTRY(dataCursorCreateSubCursor, "PELK_DataCursorCreateSubCursor"),
    TW_PELK_ENTRY(dataCursorGetName, "PELK_DataCursorGetNameW"),
    TW_PELK_ENTRY(dataCursorGetDiscPath, "PELK_DataCursorGetDiscPathW"),
    TW_PELK_ENTRY(dataCursorGetSize, "PELK_DataCursorGetSize"),
    TW_PELK_ENTRY(dataCursorGetLastAccessedTime, "PELK_DataCursorGetLastAccessedTime"),
    TW_PELK_ENTRY(dataCursorGetLastModifiedTime, "PELK_DataCursorGetLastModifiedTime"),
    TW_PELK_ENTRY(dataCursorGetCreatedTime, "PELK_DataCursorGetCreatedTime"),
    TW_PELK_ENTRY(dataCursorGetFileSourceUri, "PELK_DataCursorGetFileSourceURIW"),
    TW_PELK_ENTRY(createDataStreamFromUri, "PELK_CreateDataStreamFromURIW"),
    TW_PELK_ENTRY(dataStreamPrepare, "PELK_DataStreamPrepare"),
    TW_PELK_ENTRY(dataStreamOpen, "PELK_DataStreamOpen"),
    TW_PELK_ENTRY(dataStreamRead, "PELK_DataStreamRead"),
    TW_PELK_ENTRY(dataStreamSeek, "PELK_DataStreamSeek"),
    TW_PELK_ENTRY(dataStreamGetPosition, "PELK_DataStreamGetPosition"),
    TW_PELK_ENTRY(dataStreamGetLength, "PELK_DataStreamGetLength"),
    TW_PELK_ENTRY(dataStreamIsEndOfStream, "PELK_DataStreamIsEndOfStream"),
    TW_PELK_ENTRY(dataStreamClose, "PELK_DataStreamClose"),
    TW_PELK_ENTRY(getLastErrorText, "PELK_GetLastErrorTextW"),
};
#undef TW_PELK_ENTRY

// Counts the table's fields by dividing its size by that of one function pointer, so EngineTable
// may hold nothing but function pointers. With 8-byte pointers that is 256 / 8 = 32, the number of
// lines above. Only the counts are compared, not which name stands with which field.
static_assert(sizeof kEngineEntries / sizeof kEngineEntries[0] ==
                  sizeof(EngineTable) / sizeof(void (*)()),
              "every entry point of the table has its name");

}  // namespace

// Stops at the first gap in table order: a table lacking both release and dataStreamRead gives
// "PELK_Release".
const char* firstMissingEntry(const EngineTable& table) {
    for (const NamedEntry& entry : kEngineEntries) {
        if (!entry.present(table)) {
            return entry.name;
        }
    }
    return nullptr;
}

const EngineTable& engine() {
    // Filled by position, so the order must be that of EngineTable's fields; two entries of the
    // same signature would swap without a compile error. Addresses left off the end would be null
    // and be reported below. The language runs this initialization once, even when threads arrive
    // together.
    static const EngineTable linked{
        &PELK_CreateEx,
        &PELK_AddRef,
        &PELK_Release,
        &PELK_CreateDiscImageProject2,
        &PELK_ProjectSetSourceDiscImageFileW,
        &PELK_ProjectGetVirtualDisc,
        &PELK_DiscHasDataComponent,
        &PELK_DiscHasAudioComponent,
        &PELK_DiscIsVirtual,
        &PELK_DiscGetTrackCount,
        &PELK_DiscDataGetTitleW,
        &PELK_DiscDataGetFreeBytesForFiles,
        &PELK_DiscDataCreateCursorW,
        &PELK_DataCursorNext,
        &PELK_DataCursorCreateSubCursor,
        &PELK_DataCursorGetNameW,
        &PELK_DataCursorGetDiscPathW,
        &PELK_DataCursorGetSize,
        &PELK_DataCursorGetLastAccessedTime,
        &PELK_DataCursorGetLastModifiedTime,
        &PELK_DataCursorGetCreatedTime,
        &PELK_DataCursorGetFileSourceURIW,
        &PELK_CreateDataStreamFromURIW,
        &PELK_DataStreamPrepare,
        &PELK_DataStreamOpen,
        &PELK_DataStreamRead,
        &PELK_DataStreamSeek,
        &PELK_DataStreamGetPosition,
        &PELK_DataStreamGetLength,
        &PELK_DataStreamIsEndOfStream,
        &PELK_DataStreamClose,
        &PELK_GetLastErrorTextW,
    };
    // Runs on each call, not only the first, so an incomplete table throws every time and is never
    // handed out.
    if (const char* missing = firstMissingEntry(linked)) {
        throw CPELKException(vanto::String::fromUTF8(missing) +
                             vanto::String(" is missing in the disc-access engine."));
    }
    return linked;
}

vanto::String fromEngineText(const char16_t* text) {
    return text ? vanto::String::copyOf(text) : vanto::String();
}

// The "1" is m_code's initial value as text; the two must change together.
CPELKException::CPELKException(const vanto::String& message) : vanto::CException(message, "1") {}

CPELK::~CPELK() {
    if (m_engine) {
        engine().release(m_engine);
    }
}

// Adds the new reference before releasing the old one, so that setting the same handle again is
// harmless: a count of 1 goes to 2 and back to 1, where the other order would pass through 0. Null
// just drops the current handle.
void CPELK::setHandle(PELK_HANDLE handle) {
    if (handle) {
        engine().addRef(handle);
    }
    if (m_engine) {
        engine().release(m_engine);
    }
    m_engine = handle;
}

vanto::P<IProject> CPELK::createDiscImageProject() {
    if (!m_engine) {
        throw CPELKException("PELK not initialized");
    }
    PELK_HANDLE project = engine().createDiscImageProject2(m_engine);
    if (!project) {
        return nullptr;
    }
    vanto::P<IProject> result = vanto::newObject<CProject>(project);
    // CProject must hold its own reference by now, since this gives back the one that came with
    // creation.
    engine().release(project);
    return result;
}

vanto::P<vanto::IFileSystem> CPELK::createFileSystem(const vanto::P<IDataDisc>& disc) {
    return vanto::newObject<CDataDiscFileSystem>(disc);
}

vanto::P<vanto::IInStream> CPELK::createInStream(const vanto::P<IFileObject>& entry) {
    const vanto::P<vanto::IURI> source = entry ? entry->getSourceUri() : nullptr;
    if (!source || !m_engine) {
        return nullptr;
    }
    // Kept in a local so that the pointer from c_str() stays valid during the engine call.
    const std::u16string text = source->toASCIIString().toStdU16String();
    PELK_HANDLE stream = engine().createDataStreamFromUri(m_engine, text.c_str(), 0);
    if (!stream) {
        return nullptr;
    }
    // Gives back the creation reference on leaving the function, also when CDataInStream's
    // constructor throws because the stream cannot be prepared or opened. On success the returned
    // stream lives on the reference it took itself. Declared after the null test, so it has a
    // handle to release.
    struct ReleaseCreated {
        PELK_HANDLE handle;
        ~ReleaseCreated() { engine().release(handle); }
    } created{stream};
    return vanto::newObject<CDataInStream>(stream, source);
}

}  // namespace pelk2::utils
