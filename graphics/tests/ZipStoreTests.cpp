// The module zip as tools outside the program see it (entry names and order, pictures that
// the image tools read), and what the catalogue gives for damaged, truncated or lying
// archives.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ResourceIds.h"
#include "graphics/ReusableResource.h"
#include "graphics/ZipCatalogue.h"
#include "graphics/ZipResources.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vanto/data/tests/PythonRunner.h"
#include "wxutil/XmlAttributes.h"

namespace {

using graphics::CZipCatalogue;
using graphics::CZipResources;

std::vector<std::uint8_t> zipStoreBytesOf(const wxMemoryOutputStream& stream) {
    const auto* start =
        static_cast<const std::uint8_t*>(stream.GetOutputStreamBuffer()->GetBufferStart());
    return {start, start + stream.GetLength()};
}

// Passing the inner stream as a pointer makes the zip stream own and delete it. The bytes stay in
// the vector and are read from there, so it has to live as long as entries are read.
vanto::P<CZipCatalogue> zipStoreCatalogueOf(const std::vector<std::uint8_t>& zip) {
    auto archive =
        std::make_unique<wxZipInputStream>(new wxMemoryInputStream(zip.data(), zip.size()));
    return vanto::newObject<CZipCatalogue>(std::move(archive));
}

// A 16 x 12 picture of one colour. With alpha it starts opaque, then row 0 is made fully
// transparent and row 5 half transparent (128 of 255), so a test can check known pixels after
// reading.
wxBitmap zipStorePicture(bool withAlpha) {
    wxImage picture(16, 12);
    picture.SetRGB(wxRect(0, 0, 16, 12), 40, 120, 200);
    if (withAlpha) {
        picture.InitAlpha();
        for (int x = 0; x < 16; ++x) {
            picture.SetAlpha(x, 0, 0);
            picture.SetAlpha(x, 5, 128);
        }
    }
    return wxBitmap(picture);
}

// The block takes its size from setData, whose count is a 32-bit number; a closing zero is not
// part of it.
vanto::P<vanto::IMemoryBlock> zipStoreBlock(const std::string& bytes) {
    vanto::P<vanto::IMemoryBlock> block;
    vanto::newMemoryBlock(0, block);
    block->setData(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return block;
}

// Writes into a fresh archive through a store; the finished zip's bytes.
template <class Write>
std::vector<std::uint8_t> writeZipStore(Write write) {
    wxMemoryOutputStream memory;
    {
        // The inner scope lets go of the store and then of the archive, in that order, before the
        // bytes are read from memory. The callback gets the archive too, so a test can put in raw
        // entries that bypass the store.
        wxZipOutputStream archive(memory);
        const auto store = vanto::newObject<CZipResources>(archive);
        write(*store, archive);
    }
    return zipStoreBytesOf(memory);
}

TEST(ZipStore, ModuleZipsListTheirEntriesInOrderAndToolsReadThePictures) {
    // Without these tools the test fails at once rather than passing unchecked.
    ASSERT_TRUE(tooltest::haveTools({"unzip", "djpeg", "pngcheck", "identify"}));
    wxXmlNode root(wxXML_ELEMENT_NODE, "project");
    // The elements stay in root after the lambda ends: each has a name attribute that points to
    // its zip entry, and the catalogue needs them to find the resources.
    const std::vector<std::uint8_t> zip = writeZipStore([&](CZipResources& store, auto&) {
        const wxBitmap opaque = zipStorePicture(false);
        const wxBitmap transparent = zipStorePicture(true);
        store.writeImage(&root, "front", &opaque, nullptr);
        store.writeImage(&root, "back", &transparent, nullptr);
        wxRichTextBuffer text;
        text.AddParagraph("Side A");
        store.writeRichText(&root, "caption", &text);
        store.writeMemory(&root, "thumbnail", zipStoreBlock("0123456789").get());
    });
    // One counter numbers the entries across kinds, from 0 to 3. The opaque picture becomes a
    // JPEG, the one with alpha a JNG, and a byte block has no extension.
    const char* const expected[] = {"image0.jpg", "image1.jng", "text2.xml", "memory3"};
    const char* const nodes[] = {"front", "back", "caption", "thumbnail"};
    const wxXmlNode* node = root.GetChildren();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetName(), nodes[i]);
        EXPECT_EQ(node->GetAttribute("name"), expected[i]);
        node = node->GetNext();
    }
    EXPECT_EQ(wxutil::findXmlChildNoCase(&root, "thumbnail")->GetAttribute("size"), "10");

    tooltest::TempDir folder("zipstore");
    const auto file = folder.path / "module.zip";
    tooltest::writeFile(file, zip);
    // Starts at -1 so that a status that was not set cannot pass as success.
    int status = -1;
    const std::string tested = tooltest::captureAll("unzip -t " + tooltest::quote(file), &status);
    EXPECT_EQ(status, 0) << tested;
    EXPECT_NE(tested.find("No errors detected"), std::string::npos) << tested;
    // Python's zipfile gives a second reading by another program: the entry names in order, and
    // None from testzip when the checksums fit. It also unpacks both pictures for the tools below.
    const auto python = vanto::testing::runPythonWith(
        vanto::testing::systemPython(),
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print(' '.join(z.namelist()))\n"
        "print(z.testzip())\n"
        "for name in ('image0.jpg', 'image1.jng'): z.extract(name, sys.argv[2])\n",
        {file.string(), folder.path.string()});
    EXPECT_EQ(python.exitCode, 0) << python.output;
    EXPECT_EQ(python.output, "image0.jpg image1.jng text2.xml memory3\nNone\n");
    const auto jpeg = folder.path / "image0.jpg";
    const auto jng = folder.path / "image1.jng";
    EXPECT_EQ(tooltest::run("djpeg " + tooltest::quote(jpeg)), 0);
    // pngcheck knows neither the JPEG alpha (compression method 8) nor its JDAA chunks: it
    // checks a copy without them whose JHDR says 0, every other chunk as written; identify
    // and the catalogue decode the alpha itself.
    const auto checkable = folder.path / "image1-checkable.jng";
    // The script skips the 8-byte signature and walks the chunks: 4 bytes of length n, 4 of type,
    // n of body and 4 of checksum, hence the step of 12 + n. A checksum covers type and body, so
    // it is computed afresh; the one of JHDR would otherwise no longer fit after byte 13 is
    // changed.
    const auto stripped =
        vanto::testing::runPythonWith(vanto::testing::systemPython(),
                                      "import sys, struct, zlib\n"
                                      "data = open(sys.argv[1], 'rb').read()\n"
                                      "out, at = bytearray(data[:8]), 8\n"
                                      "while at < len(data):\n"
                                      "    n = struct.unpack('>I', data[at:at + 4])[0]\n"
                                      "    kind = data[at + 4:at + 8]\n"
                                      "    body = bytearray(data[at + 8:at + 8 + n])\n"
                                      "    at += 12 + n\n"
                                      "    if kind == b'JDAA': continue\n"
                                      "    if kind == b'JHDR': body[13] = 0\n"
                                      "    out += struct.pack('>I', n) + kind + body\n"
                                      "    out += struct.pack('>I', zlib.crc32(kind + body))\n"
                                      "open(sys.argv[2], 'wb').write(out)\n",
                                      {jng.string(), checkable.string()});
    ASSERT_EQ(stripped.exitCode, 0) << stripped.output;
    EXPECT_EQ(tooltest::run("pngcheck " + tooltest::quote(checkable)), 0)
        << tooltest::captureAll("pngcheck " + tooltest::quote(checkable));
    EXPECT_EQ(tooltest::capture("identify -format '%m %wx%h\\n' " + tooltest::quote(jpeg)),
              "JPEG 16x12\n");
    EXPECT_EQ(tooltest::capture("identify -format '%m %wx%h\\n' " + tooltest::quote(jng)),
              "JNG 16x12\n");

    // And the catalogue reads all four back.
    const auto catalogue = zipStoreCatalogueOf(zip);
    const std::unique_ptr<wxBitmap> back(catalogue->readImage(&root, "BACK", nullptr));
    ASSERT_TRUE(back && back->IsOk());
    EXPECT_TRUE(back->ConvertToImage().HasAlpha());
    // Pixel (3, 0) lies in the row made transparent, so this shows that the alpha values
    // themselves came through and not just an alpha channel.
    EXPECT_EQ(back->ConvertToImage().GetAlpha(3, 0), 0);
    const std::unique_ptr<wxRichTextBuffer> caption(catalogue->readRichText(&root, "caption"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->GetText().Trim(), "Side A");
    EXPECT_TRUE(caption->IsModified());
    const auto block = catalogue->readMemory(&root, "thumbnail");
    ASSERT_TRUE(block);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), 10), "0123456789");
}

TEST(ZipStore, PictureFormatsFollowTheSourceAndTheLosslessFlag) {
    struct FormatCase {
        bool lossless;
        bool alpha;
        const char* source;
        const char* entry;
    };
    // An .ico source decides first, whatever the flag or alpha and in upper or lower case.
    // Otherwise lossless gives PNG, and without it alpha chooses between JNG and JPEG. So {false,
    // true, "b.ico"} is an icon, but {false, true, nullptr} a JNG.
    const FormatCase cases[] = {
        {false, false, nullptr, "image0.jpg"},        {false, true, nullptr, "image0.jng"},
        {true, false, nullptr, "image0.png"},         {true, true, "/pics/a.png", "image0.png"},
        {true, false, "/pics/App.ICO", "image0.ico"}, {false, true, "b.ico", "image0.ico"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new root and archive per case, so the entry number is 0 each time.
        wxXmlNode root(wxXML_ELEMENT_NODE, "project");
        const std::vector<std::uint8_t> zip = writeZipStore([&](CZipResources& store, auto&) {
            store.setLosslessImages(c.lossless);
            const wxBitmap picture = zipStorePicture(c.alpha);
            const wxFileName source(c.source != nullptr ? c.source : "");
            store.writeImage(&root, "picture", &picture, c.source != nullptr ? &source : nullptr);
        });
        ASSERT_NE(root.GetChildren(), nullptr);
        EXPECT_EQ(root.GetChildren()->GetAttribute("name"), c.entry);
        // Starts as a valid name, so that its clearing by readImage can be seen.
        wxFileName source("/somewhere/else.png");
        const std::unique_ptr<wxBitmap> read(
            zipStoreCatalogueOf(zip)->readImage(&root, "picture", &source));
        ASSERT_TRUE(read && read->IsOk());
        EXPECT_EQ(read->GetWidth(), 16);
        EXPECT_FALSE(source.IsOk());  // read from the archive: no source file
    }
}

TEST(ZipStore, EntriesAreFoundInTheArchivesInternalForm) {
    wxImage bmp(5, 4);
    bmp.SetRGB(wxRect(0, 0, 5, 4), 1, 2, 3);
    wxMemoryOutputStream bmpBytes;
    ASSERT_TRUE(bmp.SaveFile(bmpBytes, wxBITMAP_TYPE_BMP));
    const std::vector<std::uint8_t> bmpData = zipStoreBytesOf(bmpBytes);
    const std::vector<std::uint8_t> zip =
        writeZipStore([&](CZipResources&, wxZipOutputStream& archive) {
            // PutNextEntry closes the entry before it, so these become two separate entries of one
            // name, and the count below is 3.
            archive.PutNextEntry("dir/file.bin");
            archive.Write("first", 5);
            archive.PutNextEntry("dir/file.bin");
            archive.Write("second", 6);
            archive.PutNextEntry("old.bmp");
            archive.Write(bmpData.data(), bmpData.size());
        });
    const auto catalogue = zipStoreCatalogueOf(zip);
    EXPECT_EQ(catalogue->getEntryCount(), 3u);
    // Backslashes are turned into the slashes of zip names for the lookup, but case counts here,
    // unlike in element names.
    EXPECT_TRUE(catalogue->openEntry(wxString("dir\\file.bin")));
    EXPECT_FALSE(catalogue->openEntry(wxString("DIR/file.bin")));
    EXPECT_EQ(catalogue->findEntry("nothing"), nullptr);
    // Of two entries of one name the later counts.
    const auto bytes = catalogue->readEntry("dir/file.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
    // A picture element naming a BMP entry reads it as BMP.
    wxXmlNode root(wxXML_ELEMENT_NODE, "project");
    wxutil::setXmlStringAttribute(wxutil::appendXmlChild(&root, "image"), "name", "old.bmp");
    const std::unique_ptr<wxBitmap> read(catalogue->readImage(&root, "image", nullptr));
    ASSERT_TRUE(read && read->IsOk());
    EXPECT_EQ(read->GetWidth(), 5);
}

TEST(ZipStore, MemorySizesTheEntryDoesNotHoldGiveNoBlock) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "project");
    const std::vector<std::uint8_t> zip = writeZipStore([&](CZipResources& store, auto&) {
        store.writeMemory(&root, "data", zipStoreBlock(std::string(300, 'q')).get());
    });
    wxXmlNode* element = wxutil::findXmlChildNoCase(&root, "data");
    ASSERT_NE(element, nullptr);
    struct SizeCase {
        const char* size;
        bool block;
        int bytes;
    };
    // A size up to the 300 bytes in the entry gives that many bytes, so 120 yields a shorter
    // block. Larger, zero, negative or malformed sizes give none. 1099511627776 is 2 to the power
    // of 40: it fits 64 bits, but cut to 32 bits it would turn into 0.
    const SizeCase cases[] = {
        {"300", true, 300},
        {"120", true, 120},
        {"301", false, 0},
        {"0", false, 0},
        {"-5", false, 0},
        {"1099511627776", false, 0},
        {"9223372036854775807", false, 0},
        {"12x", false, 0},
    };
    // One catalogue serves all cases, so the same entry has to be readable again and again, also
    // after a refused size.
    const auto catalogue = zipStoreCatalogueOf(zip);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        wxutil::setXmlStringAttribute(element, "size", c.size);
        const auto block = catalogue->readMemory(&root, "data");
        ASSERT_EQ(static_cast<bool>(block), c.block);
        if (block) {
            EXPECT_EQ(block->getSize(), c.bytes);
            // The last byte of the block, index 119 for a size of 120, shows that it is filled to
            // its end.
            EXPECT_EQ(block->getData()[c.bytes - 1], 'q');
        }
    }
}

TEST(ZipStore, TruncatedArchivesGiveWholeResourcesOrNone) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "project");
    const std::string payload(3000, 'z');
    const std::vector<std::uint8_t> zip = writeZipStore([&](CZipResources& store, auto&) {
        const wxBitmap picture = zipStorePicture(true);
        store.writeImage(&root, "picture", &picture, nullptr);
        store.writeMemory(&root, "data", zipStoreBlock(payload).get());
        wxRichTextBuffer text;
        text.AddParagraph("words");
        store.writeRichText(&root, "text", &text);
    });
    // Tries prefixes of 0, 7, 14 bytes and so on, always shorter than the full zip. An entry in
    // front of the cut may still be whole, so a resource or none are both accepted, but not one of
    // the wrong size or text.
    for (std::size_t length = 0; length < zip.size(); length += 7) {
        SCOPED_TRACE(length);
        const std::vector<std::uint8_t> cut(zip.begin(), zip.begin() + length);
        const auto catalogue = zipStoreCatalogueOf(cut);
        // The answer may differ with the cut; the call just has to return without an exception.
        catalogue->isOk();
        if (const auto block = catalogue->readMemory(&root, "data")) {
            EXPECT_EQ(block->getSize(), 3000);
        }
        const std::unique_ptr<wxBitmap> picture(catalogue->readImage(&root, "picture", nullptr));
        if (picture) {
            EXPECT_EQ(picture->GetWidth(), 16);
        }
        const std::unique_ptr<wxRichTextBuffer> text(catalogue->readRichText(&root, "text"));
        if (text) {
            EXPECT_EQ(text->GetText().Trim(), "words");
        }
    }
}

// A shared part that writes one text of its own.
class CZipStorePart : public vanto::CObject, public graphics::IReusableResource {
public:
    // In the initialiser the parameter hides the member of the same name, so the member is moved
    // from the argument.
    explicit CZipStorePart(std::int64_t id, std::string text = "")
        : m_id(id), text(std::move(text)) {}
    // The text goes into the node itself, so this part needs no entry in the archive.
    void writeXml(wxXmlNode* node, graphics::IResourceOutputStore&) override {
        wxutil::setXmlStringAttribute(node, "text", text);
        ++writes;
    }
    void readXml(wxXmlNode* node, graphics::IResourceInputStore&) override {
        wxString read;
        wxutil::readXmlStringAttribute(node, "text", read);
        text = read.ToStdString();
        ++reads;
    }
    std::int64_t getResourceId() override { return m_id; }

    std::int64_t m_id;
    std::string text;
    int writes = 0;
    int reads = 0;
};

TEST(ZipStore, SharedPartsAreWrittenOnceAndReadAsOneObject) {
    struct IdCase {
        std::int64_t id;
        bool shared;
    };
    // An id other than 0 marks a part as shared, up to the largest signed 64-bit number and below
    // zero too; 0 means that it is written in full wherever it occurs.
    const IdCase cases[] = {
        {1, true},
        {std::numeric_limits<std::int64_t>::max(), true},
        {-42, true},
        {0, false},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.id);
        wxXmlNode root(wxXML_ELEMENT_NODE, "project");
        wxXmlNode* a = wxutil::appendXmlChild(&root, "a");
        wxXmlNode* b = wxutil::appendXmlChild(&root, "b");
        const auto part = vanto::newObject<CZipStorePart>(c.id, "shared");
        const std::vector<std::uint8_t> zip = writeZipStore([&](CZipResources& store, auto&) {
            store.writeReusable(a, "part", part.get());
            store.writeReusable(b, "part", part.get());
            if (c.shared) {
                EXPECT_THROW(store.writeReusable(b, "other", part.get()), vanto::CException);
            } else {
                store.writeReusable(b, "part", part.get());
            }
        });
        // Shared: the first call writes and the second leaves a reference. Not shared: a, b and b
        // again make 3.
        EXPECT_EQ(part->writes, c.shared ? 1 : 3);
        // GetAttribute gives an empty string for an absent attribute: the reference in b carries
        // no text.
        EXPECT_EQ(b->GetAttribute("text"), c.shared ? "" : "shared");
        EXPECT_EQ(a->GetAttribute("type"), "part");

        const auto catalogue = zipStoreCatalogueOf(zip);
        // Both targets have id 0, so sharing has to follow from the nodes and not from the objects
        // passed in.
        const auto first = vanto::newObject<CZipStorePart>(0);
        const auto second = vanto::newObject<CZipStorePart>(0);
        const auto readA = catalogue->readReusable(a, "part", first.get());
        const auto readB = catalogue->readReusable(b, "PART", second.get());
        EXPECT_EQ(readA.get() == readB.get(), c.shared);
        EXPECT_EQ(first->text, "shared");
        EXPECT_EQ(dynamic_cast<CZipStorePart*>(readB.get())->text, "shared");
        if (c.shared) {
            EXPECT_EQ(second->reads, 0);
            EXPECT_THROW(catalogue->readReusable(a, "other", second.get()), vanto::CException);
        }
    }
    // Nodes without "unique" are each their own object.
    wxXmlNode root(wxXML_ELEMENT_NODE, "project");
    wxXmlNode* plain = wxutil::appendXmlChild(&root, "plain");
    // An archive without bytes will do, as these parts read from node attributes alone.
    const auto catalogue = zipStoreCatalogueOf({});
    const auto x = vanto::newObject<CZipStorePart>(0);
    const auto y = vanto::newObject<CZipStorePart>(0);
    // x and y keep both objects alive, so different addresses prove different objects.
    EXPECT_NE(catalogue->readReusable(plain, "part", x.get()).get(),
              catalogue->readReusable(plain, "part", y.get()).get());
}

TEST(ZipStore, ResetMakesTheNextDocumentCarryItsSharedPartsInFull) {
    wxXmlNode first(wxXML_ELEMENT_NODE, "first");
    wxXmlNode second(wxXML_ELEMENT_NODE, "second");
    const auto part = vanto::newObject<CZipStorePart>(77, "body");
    writeZipStore([&](CZipResources& store, auto&) {
        store.writeReusable(&first, "part", part.get());
        // After the reset the store no longer knows the part, so the second document gets its body
        // and its id again. Without it the second node would be a mere reference to something in
        // the first document.
        store.resetReusableResources();
        store.writeReusable(&second, "part", part.get());
    });
    EXPECT_EQ(part->writes, 2);
    EXPECT_EQ(second.GetAttribute("text"), "body");
    EXPECT_EQ(second.GetAttribute("unique"), "77");
}

TEST(ResourceIds, AreDrawnBetweenOneAndTheLargestSignedNumber) {
    struct NumberCase {
        std::uint64_t number;
        std::int64_t id;
    };
    // 2 to the power of 63, the top bit. The conversion drops this bit: top + 5 becomes 5, and a
    // number with all 64 bits set becomes the largest signed one.
    const std::uint64_t top = std::uint64_t{1} << 63;
    for (const NumberCase& c :
         {NumberCase{0, 0}, NumberCase{1, 1}, NumberCase{top, 0}, NumberCase{top + 5, 5},
          NumberCase{~std::uint64_t{0}, std::numeric_limits<std::int64_t>::max()},
          NumberCase{top - 1, std::numeric_limits<std::int64_t>::max()}}) {
        EXPECT_EQ(graphics::resourceIdFromNumber(c.number), c.id) << c.number;
    }
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t id = graphics::drawResourceId();
        // Zero must not be drawn, because a part with id 0 is not shared. The upper limit holds by
        // the type itself.
        ASSERT_GE(id, 1);
    }
}

}  // namespace
