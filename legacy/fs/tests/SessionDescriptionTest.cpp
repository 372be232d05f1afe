/*
 * Checks how a list of session entries is written to a chunk file, read back and carried over from
 * a previous session, along with the chunk stack and the identifier text. Small helpers build the
 * files byte by byte, so the expected bytes don't come from the writer under test. A forwarding
 * manager records how the written buffer is to be freed, and a fake previous session supplies
 * known locations. The read cases compare both the result and the entries left behind, because a
 * refused file can still have added some.
 */
#include "legacy/fs/SessionDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "legacy/fs/ChunkStack.h"
#include "legacy/fs/ReadStream2ChfStream.h"
#include "vorx/Component.h"
#include "vorx/tests/TestObjects.h"

namespace {

using vorxtest::ByteReadStream;

using Bytes = std::vector<uint8_t>;

// --- DIF files written by hand -------------------------------------------------------------

Bytes le(uint64_t v, int n) {
    // Low byte first: le(500, 8) gives F4 01 and then six zeros.
    Bytes out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// An id of four characters, whose array has a fifth place for the terminator, then an 8-byte
// length that counts the content alone. The header is thus 12 bytes.
Bytes chunk(const char (&id)[5], const Bytes& content) {
    return cat({Bytes(id, id + 4), le(content.size(), 8), content});
}

// The file header is 16 bytes, eight of magic and eight of length, and this length leaves out the
// header as well.
Bytes file(const Bytes& content, const char* magic = "ZUB--DIF") {
    return cat({Bytes(magic, magic + 8), le(content.size(), 8), content});
}

Bytes patched(Bytes b, size_t at, uint8_t value) {
    // The bytes came in by value, so the caller's copy keeps its old byte.
    b[at] = value;
    return b;
}

Bytes vers(uint32_t a, uint32_t b) {
    // Two 4-byte numbers after the header make this chunk 20 bytes long, which the patch offset in
    // the read cases relies on.
    return chunk("VERS", cat({le(a, 4), le(b, 4)}));
}

// --- A manager that makes buffer streams ----------------------------------------------------

// The component's manager, noting how the block of a buffer stream is to be freed (which the
// component's manager does not tell).
class BufferManager : public vorx::CInterface_Impl<vorx::IManager, 0> {
public:
    vorx::ReleaseBufferRoutine lastRelease = nullptr;

    vorx::IReadStream* CreateBufferStream(void* block, uint64_t size,
                                          vorx::ReleaseBufferRoutine release) override {
        // Each call overwrites the last value, so a test has to look at it before another buffer
        // stream is made.
        lastRelease = release;
        return real_->CreateBufferStream(block, size, release);
    }
    // From here on calls go straight to the real manager, so the code under test meets its normal
    // behaviour.
    vorx::IString* CreateStringA(const char* text, int32_t length) override {
        return real_->CreateStringA(text, length);
    }
    vorx::IString* CreateString(const char16_t* text, int32_t length) override {
        return real_->CreateString(text, length);
    }
    vorx::IString* CreateText(const char16_t* text, int32_t length) override {
        return real_->CreateText(text, length);
    }
    vorx::IReadStream* CreatePartStream(vorx::IReadStream* stream, uint64_t offset,
                                        uint64_t length) override {
        return real_->CreatePartStream(stream, offset, length);
    }
    vorx::IReadStream* CreateMemoryStream(const void* buffer, uint64_t size,
                                          vorx::IMessageSink* sink) override {
        return real_->CreateMemoryStream(buffer, size, sink);
    }
    vorx::IReadStream* CreatePaddingStream(uint64_t size, vorx::IMessageSink* sink) override {
        return real_->CreatePaddingStream(size, sink);
    }
    vorx::IReadStream* CreateBlockStreamReader(vorx::IBlockReadStream* blocks, uint32_t perRead,
                                               vorx::IMessageSink* sink) override {
        return real_->CreateBlockStreamReader(blocks, perRead, sink);
    }
    vorx::IReadStream* CreateJoinedStream(vorx::IReadStream* const* streams, uint32_t count,
                                          vorx::IMessageSink* sink) override {
        return real_->CreateJoinedStream(streams, count, sink);
    }
    vorx::IScratchBuffer* CreateScratchBuffer(uint32_t size) override {
        return real_->CreateScratchBuffer(size);
    }
    vorx::IReadStream* CreateDeferredStream(vorx::MakeStreamCallback make,
                                            vorx::ReleaseStreamCallback release, void* context,
                                            uint64_t length) override {
        return real_->CreateDeferredStream(make, release, context, length);
    }
    vorx::IReadStream* CreateGuardedStream(vorx::IReadStream* stream, vorx::IReadStream* standby,
                                           int32_t mode) override {
        return real_->CreateGuardedStream(stream, standby, mode);
    }
    vorx::IInterface* GetMediaSourceInfo(vorx::IString* url) override {
        return real_->GetMediaSourceInfo(url);
    }
    void SetExtendedDriveSearch(bool extended) override { real_->SetExtendedDriveSearch(extended); }
    bool GetExtendedDriveSearch() override { return real_->GetExtendedDriveSearch(); }
    void SetWorkingFolder(vorx::IString* folderUrl) override { real_->SetWorkingFolder(folderUrl); }
    vorx::IString* GetWorkingFolder() override { return real_->GetWorkingFolder(); }
    void SetFeedback(vorx::IInterface* feedback,
                     const vorx::FeedbackParameters& parameters) override {
        real_->SetFeedback(feedback, parameters);
    }
    vorx::IInterface* GetFeedback(vorx::FeedbackParameters* parameters) override {
        return real_->GetFeedback(parameters);
    }
    vorx::IInterface* GetFolderManager() override { return real_->GetFolderManager(); }
    void Shutdown() override { real_->Shutdown(); }
    bool IsShutDown() override { return real_->IsShutDown(); }
    int32_t GetDriveCount() override { return real_->GetDriveCount(); }
    vorx::IDrive* GetDrive(int32_t index) override { return real_->GetDrive(index); }
    int32_t GetRecorderCount() override { return real_->GetRecorderCount(); }
    vorx::IRecorder* GetRecorder(int32_t index) override { return real_->GetRecorder(index); }
    vorx::IReadStreamLocator* CreateSourceNode(vorx::IString* url) override {
        return real_->CreateSourceNode(url);
    }
    vorx::IReadStream* OpenReadStream(vorx::IString* url, int32_t option, int32_t a, int32_t b,
                                      int32_t c, int32_t d) override {
        return real_->OpenReadStream(url, option, a, b, c, d);
    }
    vorx::IString* GetUrlText(vorx::IInterface* locator, int32_t length) override {
        return real_->GetUrlText(locator, length);
    }
    vorx::IInterface* GetPopulateSettings() override { return real_->GetPopulateSettings(); }
    bool IsErrorMessage(int32_t id) override { return real_->IsErrorMessage(id); }
    bool IsInfoMessage(int32_t id) override { return real_->IsInfoMessage(id); }
    bool IsDebugMessage(int32_t id) override { return real_->IsDebugMessage(id); }
    vorx::IString* GetMessageText(int32_t id, vorx::IProperties* values) override {
        return real_->GetMessageText(id, values);
    }
    vorx::IString* FormatMessageText(vorx::IString* text, vorx::IProperties* values) override {
        return real_->FormatMessageText(text, values);
    }

private:
    vorx::Ref<vorx::IManager> real_ = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
};

Bytes drain(vorx::IReadStream* s) {
    // Reads from the current position for the full size, so the stream must still be at its start.
    // Afterwards it stands at its end.
    Bytes out(s->GetSize());
    EXPECT_TRUE(s->ReadExact(out.data(), static_cast<uint32_t>(out.size())));
    return out;
}

// --- A previous session -------------------------------------------------------------------

class PreviousSession : public vorx::CInterface_Impl<IPreviousSessionDescription, 0> {
public:
    Bytes dif;
    bool hasDif = true;
    // Differs from the UDF location below, so a mix-up of the two shows in the entries.
    int64_t difLocation = 777;
    int64_t udfLocation = 888;

    int32_t GetAreaCount() override { return 0; }
    uint32_t GetAreaStart(int32_t) override { return 0; }
    int64_t GetAreaSectorCount(int32_t, vorx::IMessageSink*) override { return 0; }
    int32_t GetAreaKind(int32_t) override { return 0; }
    const uint8_t* GetDescriptorData() override { return nullptr; }
    int32_t GetDescriptorDataLength() override { return 0; }
    int64_t GetUdfLocation() override { return udfLocation; }
    vorx::IReadStream* GetDescriptionStream() override {
        // Each call makes a new stream and passes its reference to the caller; null stands for a
        // session without a description file.
        return hasDif ? new ByteReadStream(dif) : nullptr;
    }
    int64_t GetDescriptionLocation() override { return difLocation; }
};

// An entry lists the ISO location, the UDF location and the description file location, in that
// order; 0 means none was set.
std::vector<SSessionEntry> entriesOf(const CSessionDescription& d) {
    std::vector<SSessionEntry> out;
    for (size_t i = 0; i < d.GetSessionCount(); ++i) {
        out.push_back(d.GetEntry(i));
    }
    return out;
}

// --- Tests ---------------------------------------------------------------------------------

TEST(SessionDescriptionTest, WritesTheFileChunkByChunk) {
    // The first entry's description file location comes from a previous read.
    CSessionDescription withDif;
    // Reading is how entry 0 gets its description file location of 500. The session added
    // afterwards becomes entry 1.
    ASSERT_TRUE(withDif.ReadStream(
        ByteReadStream::make(
            file(cat({vers(1, 1), chunk("SESS", chunk("SESN", cat({chunk("ISOL", le(16, 8)),
                                                                   chunk("DIFL", le(500, 8))})))})))
            .get()));
    withDif.AddSession();
    withDif.SetIsoLocation(1, 1000);
    withDif.SetUdfLocation(1, 1200);

    // Locations that are 0 are left out: the first session has no UDFL chunk and the second no
    // DIFL. UDFL comes before ISOL, although the test sets the ISO location first.
    const Bytes expected = file(cat({
        vers(1, 1),
        chunk("SESS",
              cat({chunk("SESN", cat({chunk("ISOL", le(16, 8)), chunk("DIFL", le(500, 8))})),
                   chunk("SESN", cat({chunk("UDFL", le(1200, 8)), chunk("ISOL", le(1000, 8))}))})),
    }));
    auto manager = vorx::Ref<BufferManager>::adopt(new BufferManager());
    auto stream = vorx::Ref<vorx::IReadStream>::adopt(withDif.MakeStream(manager.get()));
    ASSERT_TRUE(stream);
    EXPECT_EQ(drain(stream.get()), expected);
    // The block is released with free, so it has to come from the matching C allocation functions.
    EXPECT_EQ(manager->lastRelease, static_cast<vorx::ReleaseBufferRoutine>(&std::free));

    CSessionDescription back;
    // drain left the stream at its end, so this works because reading goes back to the start
    // first.
    ASSERT_TRUE(back.ReadStream(stream.get()));
    EXPECT_EQ(entriesOf(back), (std::vector<SSessionEntry>{{16, 0, 500}, {1000, 1200, 0}}));

    // Without a manager there is nothing to make the stream with, and the result is null.
    EXPECT_EQ(CSessionDescription().MakeStream(nullptr), nullptr);
    auto empty =
        vorx::Ref<vorx::IReadStream>::adopt(CSessionDescription().MakeStream(manager.get()));
    ASSERT_TRUE(empty);
    // A description with no sessions still writes the version and an empty SESS chunk.
    EXPECT_EQ(drain(empty.get()), file(cat({vers(1, 1), chunk("SESS", {})})));
}

struct ReadCase {
    const char* what;
    Bytes dif;
    bool accepted;
    std::vector<SSessionEntry> entries;
};

TEST(SessionDescriptionTest, ReadsWhatItCanAndRefusesTheRest) {
    // One session with UDF location 5 and ISO location 6, which reads back as {6, 5, 0}.
    const Bytes sesn = chunk("SESN", cat({chunk("UDFL", le(5, 8)), chunk("ISOL", le(6, 8))}));
    // The second version number decides: 1 and -1 are read and 2 is refused, while a first number
    // of 5 is accepted. It has to be compared as signed, or 0xFFFFFFFF would count as newer. The
    // patch at 16 + 20 + 4 skips the file header, the version chunk and the SESS id, and turns the
    // low length byte into 255, where the content has 52 bytes. The patch at 8 makes the file
    // length 64 for 20 bytes of content.
    const ReadCase cases[] = {
        {"a version of 5, 1 is read",
         file(cat({vers(5, 1), chunk("SESS", sesn)})),
         true,
         {{6, 5, 0}}},
        {"a version of 1, 2 is newer", file(cat({vers(1, 2), chunk("SESS", sesn)})), false, {}},
        {"a version of 1, -1 is old",
         file(cat({vers(1, 0xFFFFFFFF), chunk("SESS", sesn)})),
         true,
         {{6, 5, 0}}},
        {"the version must come first", file(cat({chunk("SESS", sesn), vers(1, 1)})), false, {}},
        {"another magic", file(cat({vers(1, 1), chunk("SESS", sesn)}), "ZUB--DIX"), false, {}},
        {"the version alone", file(vers(1, 1)), true, {}},
        {"a second chunk that is not the sessions",
         file(cat({vers(1, 1), chunk("XTRA", sesn)})),
         true,
         {}},
        {"other chunks among sessions and locations are passed over",
         file(cat(
             {vers(1, 1), chunk("SESS", cat({chunk("NOTE", le(1, 4)), sesn,
                                             chunk("SESN", cat({chunk("NOTE", {}),
                                                                chunk("DIFL", le(9, 8))}))}))})),
         true,
         {{6, 5, 0}, {0, 0, 9}}},
        {"a later location overwrites an earlier one",
         file(cat({vers(1, 1), chunk("SESS", chunk("SESN", cat({chunk("ISOL", le(1, 8)),
                                                                chunk("ISOL", le(2, 8))})))})),
         true,
         {{2, 0, 0}}},
        {"a short location: entries before it stay",
         file(
             cat({vers(1, 1), chunk("SESS", cat({sesn, chunk("SESN", chunk("ISOL", le(3, 4)))}))})),
         false,
         {{6, 5, 0}, {0, 0, 0}}},
        {"a short version chunk", file(chunk("VERS", le(1, 4))), false, {}},
        {"a chunk longer than the file",
         patched(file(cat({vers(1, 1), chunk("SESS", sesn)})), 16 + 20 + 4, 0xFF),
         false,
         {}},
        {"a file length beyond the stream", patched(file(vers(1, 1)), 8, 0x40), false, {}},
        {"fewer bytes than a file header", Bytes{'Z', 'U', 'B'}, false, {}},
        {"no chunks at all", file({}), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSessionDescription d;
        EXPECT_EQ(d.ReadStream(ByteReadStream::make(c.dif).get()), c.accepted);
        // Entries are compared for refused files too. An entry is added before its locations are
        // read, so a location of 4 bytes instead of 8 leaves {0, 0, 0} behind the complete
        // session.
        EXPECT_EQ(entriesOf(d), c.entries);
    }
}

TEST(SessionDescriptionTest, ReadingAppendsAndStartsFromTheStreamsBeginning) {
    auto stream = ByteReadStream::make(
        file(cat({vers(1, 1), chunk("SESS", chunk("SESN", chunk("ISOL", le(42, 8))))})));
    uint8_t skip[4];
    // Moves the stream into the middle of the magic, so reading on from here would refuse the
    // file.
    stream->ReadExact(skip, 4);
    CSessionDescription d;
    d.AddSession();
    ASSERT_TRUE(d.ReadStream(stream.get()));
    // The entry added before the read stays first, and the one from the file follows it.
    EXPECT_EQ(entriesOf(d), (std::vector<SSessionEntry>{{0, 0, 0}, {42, 0, 0}}));
}

TEST(SessionDescriptionTest, BuildsFromThePreviousSession) {
    struct Case {
        const char* what;
        bool hasDif;
        Bytes dif;
        std::vector<SSessionEntry> entries;
    };
    // A missing or refused file gives one entry built from the previous session's locations, 888
    // and 777. An accepted file is used as it is, except that a last entry without a description
    // file location gets 777; earlier entries and a location already present, such as 60, stay. An
    // accepted file without sessions gives no entries and doesn't fall back to the single entry.
    const Case cases[] = {
        {"no description file: one entry from the previous session", false, {}, {{0, 888, 777}}},
        {"a refused file: the same",
         true,
         file(cat({chunk("SESS", {}), vers(1, 1)})),
         {{0, 888, 777}}},
        {"the last entry gets the file's location",
         true,
         file(cat({vers(1, 1), chunk("SESS", cat({chunk("SESN", cat({chunk("ISOL", le(16, 8)),
                                                                     chunk("DIFL", le(50, 8))})),
                                                  chunk("SESN", chunk("ISOL", le(300, 8)))}))})),
         {{16, 0, 50}, {300, 0, 777}}},
        {"a last entry with its location keeps it",
         true,
         file(cat({vers(1, 1), chunk("SESS", chunk("SESN", chunk("DIFL", le(60, 8))))})),
         {{0, 0, 60}}},
        {"an empty file gives no entries", true, file(cat({vers(1, 1), chunk("SESS", {})})), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto previous = vorx::Ref<PreviousSession>::adopt(new PreviousSession());
        previous->hasDif = c.hasDif;
        previous->dif = c.dif;
        EXPECT_EQ(entriesOf(CSessionDescription::FromPreviousSession(previous.get())), c.entries);
        // References taken while building must be given back, which leaves the one held by this
        // test.
        EXPECT_EQ(previous->refCount(), 1);
    }
}

TEST(ChunkStackTest, EnterChunkIfNextLeavesTheCursorWhereItWas) {
    const Bytes bytes = file(cat({chunk("AAAA", {}), chunk("BBBB", {}), chunk("CCCC", {})}));
    auto stream = ByteReadStream::make(bytes);
    auto adapter = chf::Ref<CReadStream2ChfStream>::adopt(new CReadStream2ChfStream(stream.get()));
    // The opened file becomes the bottom level of the stack, which is why the depth is 1 again at
    // the end.
    CChunkStack stack(chf::openChunkFile(adapter.get()));

    EXPECT_FALSE(stack.EnterChunkIfNext(chf::chunkId("BBBB")));  // before the first child
    // This succeeds because the failed look at the first child put the cursor back in front of it.
    ASSERT_TRUE(stack.EnterChunkIfNext(chf::chunkId("AAAA")));
    stack.EndChunk();
    EXPECT_FALSE(stack.EnterChunkIfNext(chf::chunkId("CCCC")));  // on the first child
    // Enters BBBB, not CCCC, so the refused call above did not move past a chunk.
    ASSERT_TRUE(stack.EnterNextChunk());
    EXPECT_EQ(stack.TopId(), chf::chunkId("BBBB"));
    // The second argument limits how often the id may be accepted at this level: two calls return
    // true and the third throws.
    EXPECT_TRUE(stack.IsCurrentChunk(chf::chunkId("BBBB"), 2));
    EXPECT_TRUE(stack.IsCurrentChunk(chf::chunkId("BBBB"), 2));
    EXPECT_THROW(stack.IsCurrentChunk(chf::chunkId("BBBB"), 2), CChunkFormatError);
    EXPECT_FALSE(stack.IsCurrentChunk(chf::chunkId("CCCC"), -1));
    stack.EndChunk();
    ASSERT_TRUE(stack.EnterNextChunkWithId(chf::chunkId("CCCC")));
    stack.EndChunk();
    EXPECT_FALSE(stack.EnterNextChunk());
    EXPECT_FALSE(stack.EnterChunkIfNext(chf::chunkId("AAAA")));  // at the end it stays there
    // Each chunk entered was ended again, and the refused calls pushed nothing, so the file alone
    // remains.
    EXPECT_EQ(stack.Depth(), 1u);
}

TEST(IdentifierTextTest, PublishesTheDescriptionLocation) {
    CIdentifierText text;
    char out[64];
    // The location is written in hexadecimal: 6699 is 0x1A2B.
    ASSERT_TRUE(text.MakeDescriptionTag(out, sizeof out, 6699));
    EXPECT_STREQ(out, "ZUB-DIF1A2B-");
    // The bits above the low 32 are dropped, so adding 5 shifted by 32 gives the same tag.
    ASSERT_TRUE(text.MakeDescriptionTag(out, sizeof out, (int64_t{5} << 32) | 6699));
    EXPECT_STREQ(out, "ZUB-DIF1A2B-");
    // The call also stores the field in the object, not just in the caller's buffer.
    EXPECT_EQ(text.GetText(), "ZUB-DIF1A2B-");

    text.SetField("UDF", "20");
    text.SetField("DIF", "7");
    // Setting DIF again replaces the value from the tag instead of adding a second field, and UDF
    // follows it.
    EXPECT_EQ(text.GetText(), "ZUB-DIF7-UDF20-");

    // Twelve characters need thirteen bytes with the terminator.
    CIdentifierText tight;
    char small[13];
    // A known filler shows whether a refused call has touched the buffer.
    std::memset(small, 'x', sizeof small);
    EXPECT_FALSE(tight.MakeDescriptionTag(small, 12, 6699));
    EXPECT_EQ(small[0], 'x');
    EXPECT_TRUE(tight.MakeDescriptionTag(small, 13, 6699));
    EXPECT_STREQ(small, "ZUB-DIF1A2B-");
}

}  // namespace
