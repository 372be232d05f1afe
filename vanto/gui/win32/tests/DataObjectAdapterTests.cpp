#include <gtest/gtest.h>
#include <unistd.h>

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

std::vector<std::string> offeredFormats(const wxDataObject& data) {
    std::vector<wxDataFormat> formats(data.GetFormatCount());
    data.GetAllFormats(formats.data());
    std::vector<std::string> names;
    for (const wxDataFormat& format : formats) {
        names.push_back(format.GetId().ToStdString());
    }
    return names;
}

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
    items->reset();
    while (items->hasMore()) {
        const PC<IBase> item = items->nextConst();
        result.push_back(textOf(item.get()));
    }
    return result;
}

std::string block(const wxDataObject& data, const wxDataFormat& format) {
    std::string bytes(data.GetDataSize(format), '\0');
    EXPECT_TRUE(data.GetDataHere(format, bytes.data()));
    return bytes;
}

TEST(DataObjectAdapterTest, OfferedFormatsFollowTheKindOfData) {
    const std::string files = "text/uri-list";
    const std::string url = "UniformResourceLocatorW";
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

TEST(DataObjectAdapterTest, BlocksOfTheWindowsFormats) {
    const CMultiFormatDataToDataObject one(uriData("file:///tmp/a%20b.txt").get());
    EXPECT_EQ(block(one, fileListFormat()), "file:///tmp/a%20b.txt\r\n");
    const std::string url = block(one, urlFormat());
    ASSERT_EQ(url.size(), 2 * 21 + 2);
    EXPECT_EQ(url.substr(0, 4), std::string("f\0i\0", 4));
    EXPECT_EQ(url.substr(url.size() - 2), std::string("\0\0", 2));

    const CMultiFormatDataToDataObject empty(uriListData({}).get());
    EXPECT_EQ(empty.GetDataSize(fileListFormat()), 0U);
    EXPECT_FALSE(empty.getBlock(urlFormat()).has_value());
}

TEST(DataObjectAdapterTest, ReadingBackWhatWasOffered) {
    {
        SCOPED_TRACE("two files: the list only");
        const CMultiFormatDataToDataObject offered(
            uriListData({"file:///tmp/a", "file:///tmp/b"}).get());
        const auto read = newObject<CDataObjectToMultiFormatData>(offered);
        EXPECT_EQ(read->getContentType().toStdString(), "multipleURIs");
        EXPECT_EQ(texts(read->getFormats()), (std::vector<std::string>{"stringEnum"}));
        EXPECT_EQ(texts(read->getData("stringEnum")),
                  (std::vector<std::string>{"file:///tmp/a", "file:///tmp/b"}));
    }
    {
        SCOPED_TRACE("one file: the list and the string");
        const CMultiFormatDataToDataObject offered(uriListData({"file:///tmp/a"}).get());
        const auto read = newObject<CDataObjectToMultiFormatData>(offered);
        EXPECT_EQ(texts(read->getFormats()), (std::vector<std::string>{"stringEnum", "string"}));
        EXPECT_EQ(textOf(read->getData("string").get()), "file:///tmp/a");
    }
    {
        SCOPED_TRACE("a web URI: the URL, then the same object by its token");
        const auto source = uriData("http://example.org/x");
        const CMultiFormatDataToDataObject offered(source.get());
        const auto read = newObject<CDataObjectToMultiFormatData>(offered);
        EXPECT_EQ(read->getContentType().toStdString(), "uri");
        EXPECT_EQ(textOf(read->getData("string").get()), "http://example.org/x");
    }
}

TEST(DataObjectAdapterTest, ObjectsOfThisProgramTravelByToken) {
    const auto object = newObject<CObject>();
    const auto source = newObject<CMultiFormatData>();
    source->addFormat("item", "self", object.get());
    wxDataFormat format;
    {
        const CMultiFormatDataToDataObject offered(source.get());
        format = offered.GetPreferredFormat();
        const auto read = newObject<CDataObjectToMultiFormatData>(offered);
        EXPECT_EQ(read->getContentType().toStdString(), "item");
        EXPECT_EQ(read->getData("self").get(), static_cast<IBase*>(object.get()));

        // The same token written by another process is not ours.
        std::string bytes = block(offered, format);
        bytes[0] = static_cast<char>(bytes[0] ^ 1);
        CReceivedDataObject foreign;
        foreign.SetData(format, bytes.size(), bytes.data());
        EXPECT_TRUE(newObject<CDataObjectToMultiFormatData>(foreign)->getContentType().isEmpty());
    }
    // Once the offering data object is gone, its tokens name nothing.
    CReceivedDataObject late;
    const std::vector<std::uint8_t> stale = objectBlock(1);
    late.SetData(format, stale.size(), stale.data());
    EXPECT_FALSE(newObject<CDataObjectToMultiFormatData>(late)->hasFormat("self"));
}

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
    files.AddFile("/tmp/one file.txt");
    files.AddFile("/tmp/two.txt");
    const auto read = newObject<CDataObjectToMultiFormatData>(files);
    EXPECT_EQ(read->getContentType().toStdString(), "multipleURIs");
    EXPECT_EQ(texts(read->getData("stringEnum")),
              (std::vector<std::string>{"file:///tmp/one%20file.txt", "file:///tmp/two.txt"}));

    CReceivedDataObject received;
    const std::string list = "# a comment\r\nfile:///tmp/x\r\n\r\nhttp://example.org/y\r\n";
    received.SetData(fileListFormat(), list.size(), list.data());
    EXPECT_EQ(texts(newObject<CDataObjectToMultiFormatData>(received)->getData("stringEnum")),
              (std::vector<std::string>{"file:///tmp/x", "http://example.org/y"}));
}

TEST(DataObjectAdapterTest, KnownFormatsMustHoldTheirKindOfObject) {
    const auto wrong = newObject<CMultiFormatData>();
    wrong->addFormat("uri", "string", newObject<CObject>().get());
    EXPECT_THROW(CMultiFormatDataToDataObject offered(wrong.get()), CCastError);
}

}  // namespace
}  // namespace vanto::win32
