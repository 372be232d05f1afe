/*
 * Checks both directions of clipboard and drag data between the program's CMultiFormatData and wx
 * data objects. CMultiFormatDataToDataObject turns a source into wx formats with byte blocks, and
 * CDataObjectToMultiFormatData reads such blocks back into a content type and named formats.
 * CReceivedDataObject stands between them where a test supplies raw bytes of its own, as another
 * program would. Objects without a system format travel as a process id and an address, which the
 * reader accepts only while an offering data object for them is alive. The helpers at the top
 * build sources and turn results into plain strings.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Object.h"
#include "vanto/gui/win32/DataObjectToMultiFormatData.h"
#include "vanto/gui/win32/DragDropFormats.h"
#include "vanto/gui/win32/DropTargetBridge.h"
#include "vanto/gui/win32/MultiFormatDataToDataObject.h"

namespace vanto::win32 {
namespace {

using gui::win32::CReceivedDataObject;

// A single address is content type "uri" with a "string" format, whereas several go as
// "multipleURIs" with a "stringEnum". The adapters choose the system formats by these names.
P<CMultiFormatData> uriData(const char* uri) {
    const auto data = newObject<CMultiFormatData>();
    data->addFormat("uri", "string", String(uri).get());
    return data;
}

P<CMultiFormatData> uriListData(const std::vector<String>& uris) {
    const auto data = newObject<CMultiFormatData>();
    data->addFormat("multipleURIs", "stringEnum", newStringEnum(uris).get());
    return data;
}

// The count has to be asked first, since GetAllFormats fills an array supplied by the caller. The
// order is kept, because it is the order of preference that a receiver sees.
std::vector<std::string> offeredFormats(const wxDataObject& data) {
    std::vector<wxDataFormat> formats(data.GetFormatCount());
    data.GetAllFormats(formats.data());
    std::vector<std::string> names;
    for (const wxDataFormat& format : formats) {
        names.push_back(format.GetId().ToStdString());
    }
    return names;
}

// An object that is no string yields a marker text, so a wrong type shows up as a readable
// mismatch instead of a null access.
std::string textOf(const IBase* object) {
    const auto* text = interfaceCast<const IString>(object);
    return text ? String(const_cast<IString*>(text)).toStdString() : std::string("(no text)");
}

std::vector<std::string> texts(const P<IBase>& enumeration) {
    auto* items = interfaceCast<IConstEnum>(enumeration.get());
    std::vector<std::string> result;
    if (items == nullptr) {
        return result;
    }
    // Starts from the first item even if the enumeration was read before.
    items->reset();
    while (items->hasMore()) {
        const PC<IBase> item = items->nextConst();
        result.push_back(textOf(item.get()));
    }
    return result;
}

// Asks for the size, then has exactly that many bytes written into the buffer. If the write is
// refused the failure is recorded and the zero-filled buffer is still returned, so the caller's
// comparison fails as well.
std::string block(const wxDataObject& data, const wxDataFormat& format) {
    std::string bytes(data.GetDataSize(format), '\0');
    EXPECT_TRUE(data.GetDataHere(format, bytes.data()));
    return bytes;
}

// The file list is offered when no address in the data is a web address, which also holds for an
// empty list. The URL format needs exactly one address, so two files do not get it, and a file
// mixed with a web address gets neither. The object pointer format comes last, leaving the system
// formats preferred.
TEST(DataObjectAdapterTest, OfferedFormatsFollowTheKindOfData) {
    const std::string files = "text/uri-list";
    const std::string url = "text/x-moz-url";
    struct Case {
        const char* name;
        P<CMultiFormatData> data;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"one file URI",
         uriData("file:///tmp/a.txt"),
         {files, url, "vanto.objectPtr:contentType=uri&format=string"}},
        {"one web URI",
         uriData("http://example.org/x"),
         {url, "vanto.objectPtr:contentType=uri&format=string"}},
        {"two files",
         uriListData({"file:///tmp/a", "file:///tmp/b"}),
         {files, "vanto.objectPtr:contentType=multipleURIs&format=stringEnum"}},
        {"a file and a web URI",
         uriListData({"file:///tmp/a", "http://example.org/"}),
         {"vanto.objectPtr:contentType=multipleURIs&format=stringEnum"}},
        {"one web URI in a list",
         uriListData({"http://example.org/"}),
         {url, "vanto.objectPtr:contentType=multipleURIs&format=stringEnum"}},
        {"an empty list",
         uriListData({}),
         {files, "vanto.objectPtr:contentType=multipleURIs&format=stringEnum"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMultiFormatDataToDataObject offered(c.data.get());
        EXPECT_EQ(offeredFormats(offered), c.offered);
    }
}

// Writes the low byte of a unit first, so "A" becomes 41 00 whatever the byte order of the
// machine.
std::string utf16(const std::u16string& text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

TEST(DataObjectAdapterTest, BlocksOfTheSystemFormats) {
    // The source is a temporary that the test lets go after this declaration, while the blocks are
    // read later. The data object therefore has to keep what it needs itself.
    const CMultiFormatDataToDataObject one(uriData("file:///tmp/a%20b.txt").get());
    // The escape %20 passes through undecoded, and the line ending follows even the last address.
    EXPECT_EQ(block(one, fileListFormat()), "file:///tmp/a%20b.txt\r\n");
    // Address, LF, title (the address again: a URI carries no title of its own).
    EXPECT_EQ(block(one, urlFormat()), utf16(u"file:///tmp/a%20b.txt\nfile:///tmp/a%20b.txt"));

    const CMultiFormatDataToDataObject two(
        uriListData({"file:///tmp/a", "file:///tmp/b", "file:///tmp/%C3%A4"}).get());
    EXPECT_EQ(block(two, fileListFormat()),
              "file:///tmp/a\r\nfile:///tmp/b\r\nfile:///tmp/%C3%A4\r\n");

    const CMultiFormatDataToDataObject empty(uriListData({}).get());
    // An empty list is still a valid file list, of zero bytes, but there is no address from which
    // a URL block could be made.
    EXPECT_EQ(empty.GetDataSize(fileListFormat()), 0U);
    EXPECT_FALSE(empty.getBlock(urlFormat()).has_value());
    // Refusals: a format not offered has no block, and nothing can be set.
    const wxDataFormat other(wxString("text/plain;charset=utf-8"));
    // The null buffer is deliberate: an unknown format has to be refused before anything is
    // written.
    EXPECT_FALSE(one.GetDataHere(other, nullptr));
    // The const is cast away because SetData is not a const method; the call must return false.
    EXPECT_FALSE(const_cast<CMultiFormatDataToDataObject&>(one).SetData(urlFormat(), 0, ""));
}

TEST(DataObjectAdapterTest, ReadingURLBlocks) {
    struct Case {
        const char* name;
        wxDataFormat format;
        std::string block;
        const char* uri;
    };
    // The byte-order mark's escape ends at the "h" only because that is no hexadecimal digit; an
    // address beginning with a to f would be swallowed by it. The length 25 is 20 characters of
    // address, the zero and the 4 of "junk"; without it the string would end at the zero and the
    // case would test nothing. The first format holds UTF-16 units, the Netscape one single bytes.
    const Case cases[] = {
        {"x-moz-url with a title", urlFormat(), utf16(u"http://example.org/\nExample"),
         "http://example.org/"},
        {"x-moz-url, a byte-order mark and no title", urlFormat(),
         utf16(u"\xFEFFhttp://example.org/a"), "http://example.org/a"},
        {"x-moz-url ended by a zero unit", urlFormat(),
         utf16(std::u16string(u"http://example.org/b\0junk", 25)), "http://example.org/b"},
        {"_NETSCAPE_URL", netscapeUrlFormat(), "http://example.org/c\nTitle",
         "http://example.org/c"},
        {"_NETSCAPE_URL with CR LF", netscapeUrlFormat(), "http://example.org/d\r\nT",
         "http://example.org/d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReceivedDataObject received;
        received.SetData(c.format, c.block.size(), c.block.data());
        // Both formats lead to the same result: the address up to the first line end or zero unit,
        // with the title dropped.
        const auto read = newObject<CDataObjectToMultiFormatData>(received);
        EXPECT_EQ(read->getContentType().toStdString(), "uri");
        EXPECT_EQ(textOf(read->getData("string").get()), c.uri);
    }
}

TEST(DataObjectAdapterTest, ReadingBackWhatWasOffered) {
    {
        SCOPED_TRACE("two files: the list only");
        const CMultiFormatDataToDataObject offered(
            uriListData({"file:///tmp/a", "file:///tmp/b"}).get());
        const auto read = newObject<CDataObjectToMultiFormatData>(offered);
        EXPECT_EQ(read->getContentType().toStdString(), "multipleURIs");
        // Two addresses cannot be given as one string, so only the enumeration is present.
        EXPECT_EQ(texts(read->getFormats()), (std::vector<std::string>{"stringEnum"}));
        EXPECT_EQ(texts(read->getData("stringEnum")),
                  (std::vector<std::string>{"file:///tmp/a", "file:///tmp/b"}));
    }
    {
        SCOPED_TRACE("one file: the list and the string");
        const CMultiFormatDataToDataObject offered(uriListData({"file:///tmp/a"}).get());
        const auto read = newObject<CDataObjectToMultiFormatData>(offered);
        // A lone file can be read either way, so a receiver that only understands a single string
        // is served too. The enumeration stays first.
        EXPECT_EQ(texts(read->getFormats()), (std::vector<std::string>{"stringEnum", "string"}));
        EXPECT_EQ(textOf(read->getData("string").get()), "file:///tmp/a");
    }
    {
        SCOPED_TRACE("a web URI: the URL is read first");
        const auto source = uriData("http://example.org/x");
        const CMultiFormatDataToDataObject offered(source.get());
        const auto read = newObject<CDataObjectToMultiFormatData>(offered);
        EXPECT_EQ(read->getContentType().toStdString(), "uri");
        EXPECT_EQ(textOf(read->getData("string").get()), "http://example.org/x");
    }
}

// Follows one object through the block format, then through blocks that must be ignored, then past
// the life of the data object that offered it. The object and its source outlive the inner scope,
// so the last check depends on the data object alone.
TEST(DataObjectAdapterTest, ObjectsOfThisProgramTravelByAddress) {
    const auto object = newObject<CObject>();
    const auto source = newObject<CMultiFormatData>();
    source->addFormat("item", "self", object.get());
    // The cast to IBase comes before the conversion to a number, because a class with several
    // bases can have its IBase at a different address from the object itself. The reader hands out
    // an IBase pointer, and that is what is compared.
    const auto address = static_cast<std::uint64_t>(
        reinterpret_cast<std::uintptr_t>(static_cast<IBase*>(object.get())));
    // Declared outside the scope because the stale block at the end is sent under the same format.
    wxDataFormat format;
    {
        const CMultiFormatDataToDataObject offered(source.get());
        format = offered.GetPreferredFormat();
        EXPECT_EQ(format.GetId().ToStdString(), "vanto.objectPtr:contentType=item&format=self");
        // Process id, then the whole address: 12 bytes, little endian.
        const std::string bytes = block(offered, format);
        ASSERT_EQ(bytes.size(), 12U);
        const std::vector<std::uint8_t> expected =
            objectBlockOf(static_cast<std::uint32_t>(::getpid()), address);
        EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
        std::uint64_t written = 0;
        // Bytes 0 to 3 are the process id, 4 to 11 the address with its lowest byte first, so the
        // loop runs down from the highest. For example, an address ending in 0x1234 has 0x34 at
        // index 4 and 0x12 at index 5. The cast to an unsigned byte keeps values above 127 from
        // being extended with sign bits.
        for (int i = 11; i >= 4; --i) {
            written = written << 8 | static_cast<std::uint8_t>(bytes[i]);
        }
        EXPECT_EQ(written, address);

        const auto read = newObject<CDataObjectToMultiFormatData>(offered);
        EXPECT_EQ(read->getContentType().toStdString(), "item");
        EXPECT_EQ(read->getData("self").get(), static_cast<IBase*>(object.get()));

        struct Case {
            const char* name;
            std::vector<std::uint8_t> block;
        };
        const auto pid = static_cast<std::uint32_t>(::getpid());
        // Twelve bytes cut to eight keep the process id and the lower half of the address.
        std::vector<std::uint8_t> cutToEight = objectBlock(address);
        cutToEight.resize(8);
        // The offering data object is still alive here, so the true address would be accepted.
        // Each block must therefore fail for its own reason: the process id, an unknown address,
        // or a length other than 12.
        const Case ignored[] = {
            {"another process's id", objectBlockOf(pid ^ 1, address)},
            {"an address never handed out", objectBlock(address + 16)},
            {"an address cut to 32 bits", cutToEight},
            {"a block with a byte too many",
             [&] {
                 auto b = objectBlock(address);
                 b.push_back(0);
                 return b;
             }()},
        };
        for (const Case& c : ignored) {
            SCOPED_TRACE(c.name);
            CReceivedDataObject foreign;
            foreign.SetData(format, c.block.size(), c.block.data());
            const auto foreignRead = newObject<CDataObjectToMultiFormatData>(foreign);
            // An ignored block leaves no trace: neither the content type from the format's name
            // nor the format itself may appear.
            EXPECT_TRUE(foreignRead->getContentType().isEmpty());
            EXPECT_FALSE(foreignRead->hasFormat("self"));
        }
    }
    // Once the offering data object is gone, its address names nothing.
    CReceivedDataObject late;
    // The bytes are the ones that would have been accepted inside the scope above; only the end of
    // the offering data object has changed.
    const std::vector<std::uint8_t> stale = objectBlock(address);
    late.SetData(format, stale.size(), stale.data());
    EXPECT_FALSE(newObject<CDataObjectToMultiFormatData>(late)->hasFormat("self"));
}

// The same object can be offered twice at once, for instance on the clipboard and in a drag.
// Ending one offer must not withdraw the address while the other still needs it, so a mere set of
// known addresses would not do.
TEST(DataObjectAdapterTest, TwoDataObjectsOfOneObjectKeepItsAddressUntilBothAreGone) {
    const auto object = newObject<CObject>();
    const auto source = newObject<CMultiFormatData>();
    source->addFormat("item", "self", object.get());
    auto first = std::make_unique<CMultiFormatDataToDataObject>(source.get());
    const CMultiFormatDataToDataObject second(source.get());
    const std::string bytes = block(second, second.GetPreferredFormat());
    // The block was taken before this and is read after it, so the address has to be valid through
    // the second data object alone.
    first.reset();
    CReceivedDataObject received;
    received.SetData(second.GetPreferredFormat(), bytes.size(), bytes.data());
    EXPECT_EQ(newObject<CDataObjectToMultiFormatData>(received)->getData("self").get(),
              static_cast<IBase*>(object.get()));
}

// The result has one content type, so formats that belong to another are left out. The URL is
// stored first and makes it "uri"; the file list would need "multipleURIs", and its enumeration is
// therefore absent.
TEST(DataObjectAdapterTest, TheFirstFormatReadDecidesTheContentType) {
    CReceivedDataObject received;
    const std::vector<std::uint8_t> url = urlBlock("http://example.org/");
    const std::vector<std::uint8_t> files = uriListBlock({"file:///tmp/a"});
    received.SetData(urlFormat(), url.size(), url.data());
    received.SetData(fileListFormat(), files.size(), files.data());
    const auto read = newObject<CDataObjectToMultiFormatData>(received);
    EXPECT_EQ(read->getContentType().toStdString(), "uri");
    EXPECT_EQ(texts(read->getFormats()), (std::vector<std::string>{"string"}));
}

TEST(DataObjectAdapterTest, AFileListOfAnotherProgramArrivesAsURIs) {
    // wx's own file data object writes the text/uri-list that file managers send.
    wxFileDataObject files;
    // A plain path goes in, not a URI; the space has to come back as %20.
    files.AddFile("/tmp/one file.txt");
    files.AddFile("/tmp/two.txt");
    const auto read = newObject<CDataObjectToMultiFormatData>(files);
    EXPECT_EQ(read->getContentType().toStdString(), "multipleURIs");
    EXPECT_EQ(texts(read->getData("stringEnum")),
              (std::vector<std::string>{"file:///tmp/one%20file.txt", "file:///tmp/two.txt"}));

    CReceivedDataObject received;
    // Lines starting with # are comments in a URI list and are skipped, as is the empty line. A
    // web address among the files is kept.
    const std::string list = "# a comment\r\nfile:///tmp/x\r\n\r\nhttp://example.org/y\r\n";
    received.SetData(fileListFormat(), list.size(), list.data());
    EXPECT_EQ(texts(newObject<CDataObjectToMultiFormatData>(received)->getData("stringEnum")),
              (std::vector<std::string>{"file:///tmp/x", "http://example.org/y"}));
}

TEST(DataObjectAdapterTest, ADropTargetTakesTheFormatsItCanReadBeforeAnythingArrived) {
    // wx's drop target picks the drag's first format that its data object supports, asking
    // through the base class with the default direction.
    const CReceivedDataObject received;
    // Default arguments are taken from the static type of the expression, so calling through the
    // base reference tests the direction that wx itself would use.
    const wxDataObject& asked = received;
    struct Case {
        wxDataFormat format;
        bool supported;
    };
    // The object pointer format is recognised although nothing was stored or registered for "item"
    // and "self", so support has to be judged from the format's name.
    const Case cases[] = {
        {fileListFormat(), true},
        {urlFormat(), true},
        {netscapeUrlFormat(), true},
        {wxDataFormat(wxString("vanto.objectPtr:contentType=item&format=self")), true},
        {wxDataFormat(wxString("text/plain;charset=utf-8")), false},
        {wxDataFormat(wxString("image/png")), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asked.IsSupportedFormat(c.format), c.supported) << c.format.GetId();
    }
    // Asking about formats must not add them: the object is still empty afterwards.
    EXPECT_EQ(received.GetFormatCount(), 0u);
}

// Under "uri" and "string" the adapter expects a string object, and a plain CObject is refused in
// the constructor, before a drag could begin with it. Under names it has no system format for,
// such as "item" and "self", the same kind of object is accepted.
TEST(DataObjectAdapterTest, KnownFormatsMustHoldTheirKindOfObject) {
    const auto wrong = newObject<CMultiFormatData>();
    wrong->addFormat("uri", "string", newObject<CObject>().get());
    EXPECT_THROW(CMultiFormatDataToDataObject offered(wrong.get()), CCastError);
}

}  // namespace
}  // namespace vanto::win32
