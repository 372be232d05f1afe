/*
 * Exercises the store that keeps byte blocks, pictures, rich texts and shared objects as base64
 * text in elements of an XML tree. A fixture gives each of its tests a new root node and a new
 * store; the tests write through the store, inspect the nodes it made, and read them back through
 * the same store or a second one. Where a text is needed that the store would not write itself,
 * the nodes are built by hand. Two tests pass the stored data through a temporary folder to
 * python3 and to ImageMagick's identify, so both programs have to be installed for them to pass.
 */
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "graphics/Base64Coder.h"
#include "graphics/Base64Resources.h"
#include "graphics/SkinManager.h"
#include "vanto/core/Exception.h"
#include "wxjng/JngImageHandler.h"

namespace {

using graphics::CBase64Resources;

namespace fs = std::filesystem;

// A private folder for the files a test hands to outside programs.
class CTempFolder {
public:
    // The process id keeps test processes that run side by side apart. Two objects within one
    // process would share the same folder, and the first to be destroyed would delete the files of
    // the other, so only one may live at a time.
    CTempFolder()
        : m_path(fs::temp_directory_path() / ("graphics-base64-" + std::to_string(::getpid()))) {
        fs::create_directories(m_path);
    }
    ~CTempFolder() { fs::remove_all(m_path); }
    // An empty name gives the folder's path with a separator at its end, which is how the Python
    // test passes the folder on.
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// Collects what the command writes to its standard output; error output is included only if the
// command redirects it. The exit status is dropped and a pipe that cannot be opened gives an empty
// string, so callers notice a failed program only by comparing the text.
std::string runAndRead(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char chunk[256];
    // fgets stops at a line end or after 255 characters, so longer lines arrive in several chunks
    // and are joined here.
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
        output += chunk;
    }
    ::pclose(pipe);
    return output;
}

// Binary mode keeps the bytes free of line-end translation. The stream is a temporary that closes
// at the end of the statement, so the file is complete before an outside program is started on it.
void writeFile(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(data), std::streamsize(size));
}

// The base64 text of the resource element name under parent.
wxString resourceText(wxXmlNode* parent, const wxString& name) {
    // A missing element and one without children both give an empty string, so a caller who needs
    // to tell them apart has to ask findResourceNode.
    wxXmlNode* element = CBase64Resources::findResourceNode(parent, name);
    if (element == nullptr || element->GetChildren() == nullptr) {
        return {};
    }
    return element->GetChildren()->GetContent();
}

// An empty vector gives a block of size 0 with no setData call, because there are no bytes to
// point to.
vanto::P<vanto::IMemoryBlock> blockOf(const std::vector<std::uint8_t>& bytes) {
    vanto::P<vanto::IMemoryBlock> block;
    vanto::newMemoryBlock(static_cast<std::int32_t>(bytes.size()), block);
    if (!bytes.empty()) {
        block->setData(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    return block;
}

std::vector<std::uint8_t> bytesOf(const vanto::IMemoryBlock& block) {
    return {block.getData(), block.getData() + block.getSize()};
}

// A picture with a colour gradient; with alpha, a gradient of transparency too.
wxImage makeImage(int width, int height, bool withAlpha) {
    wxImage image(width, height);
    // The alpha plane has to exist before SetAlpha may be called on a pixel.
    if (withAlpha) {
        image.InitAlpha();
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dividing by the width keeps the values below 255: at width 24 red runs from 0 to 23
            // * 255 / 24 = 244. Blue stays at 128 throughout.
            image.SetRGB(x, y, static_cast<unsigned char>(x * 255 / width),
                         static_cast<unsigned char>(y * 255 / height), 128);
            if (withAlpha) {
                // The top left pixel is fully transparent and the opposite corner nearly opaque:
                // in a 24 by 16 picture it gets 38 * 255 / 40 = 242.
                image.SetAlpha(x, y, static_cast<unsigned char>((x + y) * 255 / (width + height)));
            }
        }
    }
    return image;
}

// The largest difference of one colour channel between two pictures of the same size.
// The largest difference of one colour channel between two pictures of the same size, over
// the pixels that are at least half opaque in b.
int largestColourDifference(const wxImage& a, const wxImage& b) {
    int largest = 0;
    const unsigned char* pa = a.GetData();
    const unsigned char* pb = b.GetData();
    // The index runs over colour bytes, three to a pixel, while the alpha plane has one byte per
    // pixel. Bytes 6 to 8 therefore all belong to alpha entry 2. The loop takes its bounds from a
    // alone, so b must be at least as large.
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i) {
        if (b.HasAlpha() && b.GetAlpha()[i / 3] < 128) {
            continue;
        }
        largest = std::max(largest, std::abs(int(pa[i]) - int(pb[i])));
    }
    return largest;
}

// Gives each test an empty "document" element and a store that has not yet seen any shared
// resource, so ids used in one test cannot meet those of another.
class Base64ResourcesTest : public ::testing::Test {
protected:
    Base64ResourcesTest() : m_root(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("document"))) {}

    // Owns the whole tree, since a wxXmlNode deletes its children. Tests may keep raw pointers to
    // nodes below it, but only as long as the root lives.
    std::unique_ptr<wxXmlNode> m_root;
    vanto::P<CBase64Resources> m_store = vanto::newObject<CBase64Resources>();
};

TEST_F(Base64ResourcesTest, ByteBlocksKeepTheirExactLength) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::size_t characters;
    };
    // The character counts show that no padding is written: 1 byte takes 2 characters, 2 take 3, 3
    // take 4 and 4 take 6. The last case is the empty block, which writes no characters.
    const Case cases[] = {{{0x00}, 2},    {{0xff}, 2},       {{0xfb, 0xff}, 3},
                          {{1, 2, 3}, 4}, {{1, 2, 3, 4}, 6}, {{}, 0}};
    int index = 0;
    for (const Case& c : cases) {
        const wxString name = wxString::Format(wxS("blob%d"), index++);
        SCOPED_TRACE(name.ToStdString());
        m_store->writeMemory(m_root.get(), name, blockOf(c.bytes).get());
        EXPECT_EQ(resourceText(m_root.get(), name).length(), c.characters);
        const vanto::P<vanto::IMemoryBlock> read = m_store->readMemory(m_root.get(), name);
        if (c.bytes.empty()) {
            // An empty text is no resource.
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(bytesOf(*read), c.bytes);
        // A block that was read has at least 1024 bytes of room behind its data, so its capacity
        // must not be taken for the length of the content.
        EXPECT_GE(read->getCapacity(), read->getSize() + 1024);
    }
    // Only the used bytes are written, not the capacity behind them.
    vanto::P<vanto::IMemoryBlock> roomy = blockOf({7, 8});
    roomy->setCapacity(100);
    m_store->writeMemory(m_root.get(), wxS("roomy"), roomy.get());
    // The bytes 7 and 8 split into the six-bit values 1, 48 and 32, which are "Bwg". With the
    // spare capacity included the text would be much longer.
    EXPECT_EQ(resourceText(m_root.get(), wxS("roomy")), wxS("Bwg"));
}

TEST_F(Base64ResourcesTest, ResourceElementHasOneCdataSectionAndIsFoundWithoutCase) {
    m_store->writeMemory(m_root.get(), wxS("Payload"), blockOf({'M', 'a', 'n'}).get());
    wxXmlNode* element = m_root->GetChildren();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetName(), wxS("Payload"));
    ASSERT_NE(element->GetChildren(), nullptr);
    EXPECT_EQ(element->GetChildren()->GetType(), wxXML_CDATA_SECTION_NODE);
    EXPECT_EQ(element->GetChildren()->GetContent(), wxS("TWFu"));
    // The payload has to be a single section, because the helper above and the tests read the
    // content of the first child only.
    EXPECT_EQ(element->GetChildren()->GetNext(), nullptr);

    wxXmlDocument document;
    // The document takes ownership of its root, so the fixture must let go of it or the tree would
    // be deleted twice. From here on m_root is null and the test works on the reread tree.
    document.SetRoot(m_root.release());
    wxStringOutputStream out;
    ASSERT_TRUE(document.Save(out));
    EXPECT_NE(out.GetString().Find(wxS("<![CDATA[TWFu]]>")), wxNOT_FOUND) << out.GetString();
    // The written file reads back, whitespace of its layout and all.
    wxStringInputStream in(out.GetString());
    wxXmlDocument reread;
    // Keeping whitespace nodes puts text nodes between the elements wherever the file was laid out
    // with line breaks, so the lookup has to pass over nodes that are no elements.
    ASSERT_TRUE(reread.Load(in, wxS("UTF-8"), wxXMLDOC_KEEP_WHITESPACE_NODES));
    wxXmlNode* root = reread.GetRoot();
    // The element was written as "Payload"; asking for it in capitals shows that the lookup
    // ignores case.
    const auto read = m_store->readMemory(root, wxS("PAYLOAD"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(bytesOf(*read), (std::vector<std::uint8_t>{'M', 'a', 'n'}));
}

// Texts written by other coders ("=" padding, blanks at the end) read as their bytes; a
// damaged text is no resource rather than wrong bytes.
TEST_F(Base64ResourcesTest, ForeignTextsReadAsTheirBytesOrAsNothing) {
    struct Case {
        const char* text;
        bool asCdata;
        const char* bytes;  // null: no resource
    };
    // Both node types are covered, since other writers may use plain text instead of a CDATA
    // section. Blanks after the text are tolerated, but a text of blanks alone counts as no
    // resource, as do a foreign character and padding in the middle.
    const Case cases[] = {
        {"TQ==", true, "M"},      {"TWE=", false, "Ma"},   {"TWFu  \n\t", true, "Man"},
        {"  ", true, nullptr},    {"TW#u", true, nullptr}, {"TWFu\xc3\xa4", true, nullptr},
        {"TW=u", false, nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const wxString name = wxString::Format(wxS("r%d"), index++);
        // A node constructed with a parent links itself into that parent, which then owns it. That
        // is why the result of new is not kept in a smart pointer here or in the line below.
        auto* element = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, name);
        new wxXmlNode(element, c.asCdata ? wxXML_CDATA_SECTION_NODE : wxXML_TEXT_NODE,
                      wxS("base64"), wxString::FromUTF8(c.text));
        const auto read = m_store->readMemory(m_root.get(), name);
        if (c.bytes == nullptr) {
            EXPECT_EQ(read, nullptr);
        } else {
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(std::string(read->getData(), read->getData() + read->getSize()), c.bytes);
        }
    }
    // A name that is not there and an element without any content both read as null, without an
    // exception.
    EXPECT_EQ(m_store->readMemory(m_root.get(), wxS("missing")), nullptr);
    new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, wxS("childless"));
    EXPECT_EQ(m_store->readMemory(m_root.get(), wxS("childless")), nullptr);
}

// The store's text is ordinary base64 once padded: Python decodes it to the same bytes, and
// Python's padded text reads back through the store.
TEST_F(Base64ResourcesTest, PythonDecodesTheTextOncePadded) {
    CTempFolder folder;
    std::vector<std::uint8_t> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast keeps the low eight bits, so the values wrap: index 100 gives 700 + 33 = 733,
        // stored as 221.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
    }
    // These lengths leave every possible remainder on division by three, so texts that need no,
    // one or two padding signs all occur. The same numbers are written out in the command line and
    // in the expected output below and have to change together.
    const std::vector<std::size_t> lengths = {1, 2, 3, 4, 5, 1000};
    for (std::size_t length : lengths) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + long(length));
        const wxString name = wxString::Format(wxS("part%zu"), length);
        m_store->writeMemory(m_root.get(), name, blockOf(part).get());
        const std::string text = resourceText(m_root.get(), name).ToStdString();
        // The length in the file name is what the script uses to pair a text with its bytes.
        writeFile(folder / ("text" + std::to_string(length)), text.data(), text.size());
        writeFile(folder / ("bytes" + std::to_string(length)), part.data(), part.size());
    }
    // Python checks every text against its bytes and writes its own padded text of them.
    const std::string checked = runAndRead(
        "python3 -c \"import base64,sys,os; d=sys.argv[1]\n"
        "for n in sys.argv[2:]:\n"
        " t=open(os.path.join(d,'text'+n)).read(); b=open(os.path.join(d,'bytes'+n),'rb').read()\n"
        " ok=base64.b64decode(t+'='*(-len(t)%4), validate=True)==b\n"
        " open(os.path.join(d,'padded'+n),'w').write(base64.b64encode(b).decode())\n"
        " print(n, ok)\" " +
        (folder / "").string() + " 1 2 3 4 5 1000");
    // The script pads with -len(t) % 4 signs: 2 characters get 2, 3 get 1, 4 get none. With
    // validate=True Python refuses foreign characters instead of skipping them. If python3 cannot
    // be started the output is empty and the comparison fails here.
    EXPECT_EQ(checked, "1 True\n2 True\n3 True\n4 True\n5 True\n1000 True\n");
    for (std::size_t length : lengths) {
        SCOPED_TRACE(length);
        std::ifstream in(folder / ("padded" + std::to_string(length)));
        const std::string padded((std::istreambuf_iterator<char>(in)), {});
        // Padded text comes in whole groups of four, so this confirms that the store is given the
        // padded form and not its own. It would also hold for an empty file, which the null check
        // below catches.
        EXPECT_EQ(padded.size() % 4, 0u);
        const wxString name = wxString::Format(wxS("python%zu"), length);
        auto* element = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, name);
        new wxXmlNode(element, wxXML_CDATA_SECTION_NODE, wxS("base64"), wxString(padded));
        const auto read = m_store->readMemory(m_root.get(), name);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(bytesOf(*read),
                  std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + long(length)));
    }
}

// Transparency decides the format: a picture with an alpha channel or a mask is stored as JNG, and
// one with neither as JPEG. Each is written, read back and compared with tolerances, because both
// formats lose detail.
TEST_F(Base64ResourcesTest, PicturesWithAlphaAreJngOthersJpeg) {
    struct Case {
        bool alpha;
        bool mask;
        const char* extension;
    };
    const Case cases[] = {{true, false, "jng"}, {false, true, "jng"}, {false, false, "jpg"}};
    m_store->setLosslessImages(true);
    // This store does not take up the wish for lossless pictures: the setter is accepted but the
    // getter still says false, and the opaque picture below is stored as JPEG all the same.
    EXPECT_FALSE(m_store->getLosslessImages());
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        wxImage image = makeImage(24, 16, c.alpha);
        if (c.mask) {
            // The area has to be filled with exactly the mask colour, since the bitmap made from
            // the image treats only pixels of that colour as masked out.
            image.SetRGB(wxRect(0, 0, 6, 4), 255, 0, 255);
            image.SetMaskColour(255, 0, 255);
        }
        const wxBitmap bitmap(image);
        const wxString name = wxString::Format(wxS("picture%d"), index++);
        m_store->writeImage(m_root.get(), name, &bitmap, nullptr);
        wxXmlNode* element = CBase64Resources::findResourceNode(m_root.get(), name);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetAttribute(wxS("extension")), c.extension);

        // The source name is both input and output. When the picture comes out of the XML the
        // store clears the name, so the caller does not go on to treat the old path as the
        // picture's file.
        wxFileName source(wxS("/nowhere/picture.png"));
        const std::unique_ptr<wxBitmap> read(m_store->readImage(m_root.get(), name, &source));
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(source.IsOk()) << "the picture no longer has a file of its own";
        const wxImage back = read->ConvertToImage();
        // What the bitmap holds is the reference: a bitmap with alpha keeps no colour where it
        // is fully transparent.
        image = bitmap.ConvertToImage();
        // The loops below index both pictures with the same position, so equal sizes have to be
        // assured before them.
        ASSERT_EQ(back.GetSize(), image.GetSize());
        if (c.alpha) {
            // JNG keeps alpha as a second JPEG: lossy too, but close.
            ASSERT_TRUE(back.HasAlpha());
            int largest = 0;
            for (int i = 0; i < 24 * 16; ++i) {
                largest =
                    std::max(largest, std::abs(int(back.GetAlpha()[i]) - int(image.GetAlpha()[i])));
            }
            EXPECT_LE(largest, 24);
        }
        if (c.mask) {
            // The mask colour's area is transparent, the rest opaque.
            ASSERT_TRUE(back.HasAlpha());
            // One pixel is probed well inside each area: (2, 2) lies in the 6 by 4 masked corner
            // and (20, 10) far outside it. Both limits leave 8 steps to the ideal values 0 and
            // 255, as the transparency is stored lossily.
            EXPECT_LE(back.GetAlpha(2, 2), 8);
            EXPECT_GE(back.GetAlpha(20, 10), 247);
        } else {
            // JPEG colour is lossy, but close.
            EXPECT_LE(largestColourDifference(back, image), 24);
        }
    }
}

// Pictures stored as "jng" are ordinary JNG files: ImageMagick reads them.
TEST_F(Base64ResourcesTest, JngResourcesOpenInImageMagick) {
    CTempFolder folder;
    const wxBitmap bitmap(makeImage(40, 30, true));
    m_store->writeImage(m_root.get(), wxS("cover"), &bitmap, nullptr);
    const std::string text = resourceText(m_root.get(), wxS("cover")).ToStdString();
    // The text is decoded with the coder directly and not read through the store, so the file gets
    // the stored bytes themselves and not a picture that was decoded and encoded again.
    std::vector<std::uint8_t> bytes(graphics::base64DecodedLength(text.size()));
    const auto length = graphics::decodeBase64(text.data(), text.size(), bytes.data());
    ASSERT_TRUE(length);
    writeFile(folder / "cover.jng", bytes.data(), *length);
    // The format asks for file type, width, height and alpha state, in that order. Error output is
    // merged in, so a failure message from identify appears in the report of the failed check.
    const std::string identified =
        runAndRead("identify -format '%m %w %h %A' " + (folder / "cover.jng").string() + " 2>&1");
    // The expected start is exactly 10 characters long, including the blank at its end; the alpha
    // state follows directly behind it.
    EXPECT_EQ(identified.substr(0, 10), "JNG 40 30 ") << identified;
    // The alpha channel is seen ("True" or "Blend", never "False" or "Undefined").
    const std::string alpha = identified.substr(std::min<std::size_t>(10, identified.size()));
    // The start position was limited to the length of the output, because substr throws when it
    // begins behind the end. With short output the rest is empty and this check fails in the
    // normal way.
    EXPECT_TRUE(alpha == "True" || alpha == "Blend") << identified;
}

// Picture resources that are missing, of an unknown kind or damaged read as null.
TEST_F(Base64ResourcesTest, UnreadablePicturesAreNull) {
    const wxBitmap bitmap(makeImage(8, 8, false));
    m_store->writeImage(m_root.get(), wxS("good"), &bitmap, nullptr);
    wxXmlNode* good = CBase64Resources::findResourceNode(m_root.get(), wxS("good"));
    // The picture has no transparency, so this is the text of a JPEG. The table reuses it to make
    // entries whose data is good and only the kind is wrong.
    const wxString text = good->GetChildren()->GetContent();
    struct Case {
        const char* extension;
        wxString text;
    };
    const Case cases[] = {
        {"gif", text},                          // a kind the store does not read
        {"", text},                             // no kind at all
        {"jpg", wxS("AAECAwQFBgcICQ")},         // bytes that are no JPEG
        {"jng", wxS("AAECAwQFBgcICQ")},         // bytes that are no JNG
        {"jng", text.Left(text.length() / 2)},  // a JPEG stream cut short, read as JNG
        {"jpg", text.Left(40) + wxS("*")},      // a character outside the alphabet
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        const wxString name = wxString::Format(wxS("bad%d"), index++);
        auto* element = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, name);
        // An empty extension leaves the attribute out altogether, so that case tests a missing
        // kind and not an empty one.
        if (*c.extension != '\0') {
            element->AddAttribute(wxS("extension"), c.extension);
        }
        new wxXmlNode(element, wxXML_CDATA_SECTION_NODE, wxS("base64"), c.text);
        // readImage hands ownership to the caller. Wrapping the result frees a bitmap that is
        // returned against expectation, which a comparison of the raw pointer would leak.
        EXPECT_EQ(std::unique_ptr<wxBitmap>(m_store->readImage(m_root.get(), name, nullptr)),
                  nullptr);
    }
    EXPECT_EQ(std::unique_ptr<wxBitmap>(m_store->readImage(m_root.get(), wxS("none"), nullptr)),
              nullptr);
    // The stored kind can be overridden: the good JPEG read as PNG does not load.
    EXPECT_EQ(std::unique_ptr<wxBitmap>(
                  m_store->readImageOfType(m_root.get(), wxS("good"), wxBITMAP_TYPE_PNG, nullptr)),
              nullptr);
    // The same element loads once the type fits, so the null above came from the requested type
    // and not from the data.
    EXPECT_NE(std::unique_ptr<wxBitmap>(
                  m_store->readImageOfType(m_root.get(), wxS("good"), wxBITMAP_TYPE_JPEG, nullptr)),
              nullptr);
}

TEST(Base64ResourceKinds, ExtensionsMapToBitmapTypesWithoutCase) {
    struct Case {
        const char* extension;
        int type;
    };
    // Only the spelling "jpg" stands for JPEG; "jpeg" is as invalid as an empty extension.
    const Case cases[] = {{"bmp", wxBITMAP_TYPE_BMP},      {"JNG", wxjng::kJngBitmapType},
                          {"jpg", wxBITMAP_TYPE_JPEG},     {"Png", wxBITMAP_TYPE_PNG},
                          {"jpeg", wxBITMAP_TYPE_INVALID}, {"", wxBITMAP_TYPE_INVALID}};
    for (const Case& c : cases) {
        EXPECT_EQ(CBase64Resources::bitmapTypeOfExtension(c.extension), c.type) << c.extension;
    }
}

// A picture that still exists as a file is referenced, not embedded, and is read from the file
// even when the XML holds a resource of that name.
TEST_F(Base64ResourcesTest, SourceFilesStandInForEmbeddedPictures) {
    CTempFolder folder;
    const wxImage fileImage = makeImage(10, 7, false);
    const std::string path = (folder / "photo.png").string();
    ASSERT_TRUE(fileImage.SaveFile(path, wxBITMAP_TYPE_PNG));
    // The embedded picture is 5 by 5 and the file 10 by 7, so the size alone tells which of the
    // two a read returned.
    const wxBitmap other(makeImage(5, 5, false));
    m_store->writeImage(m_root.get(), wxS("photo"), &other, nullptr);

    m_store->setUseSourceFiles(true);
    const wxFileName existing(path);
    // With the setting on, an existing source file means nothing is written at all, not even an
    // empty element. The document can then only be read while that file stays in place.
    m_store->writeImage(m_root.get(), wxS("referenced"), &other, &existing);
    EXPECT_EQ(CBase64Resources::findResourceNode(m_root.get(), wxS("referenced")), nullptr);
    const wxFileName gone((folder / "gone.png").string());
    m_store->writeImage(m_root.get(), wxS("embedded"), &other, &gone);
    EXPECT_NE(CBase64Resources::findResourceNode(m_root.get(), wxS("embedded")), nullptr);

    wxFileName source(path);
    const std::unique_ptr<wxBitmap> read(m_store->readImage(m_root.get(), wxS("photo"), &source));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSize(), wxSize(10, 7));
    // The name stays valid because the picture really came from that file, in contrast to a
    // picture taken from the XML.
    EXPECT_TRUE(source.IsOk());

    // Without the setting the XML holds.
    m_store->setUseSourceFiles(false);
    const std::unique_ptr<wxBitmap> embedded(
        m_store->readImage(m_root.get(), wxS("photo"), &source));
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->GetSize(), wxSize(5, 5));
}

// Counts the buffers asked of it and leaves the work to its base class. The inherited constructors
// let a test choose the attributes the new buffers start with.
class CCountingFactory : public graphics::CRichTextBufferFactory {
public:
    using CRichTextBufferFactory::CRichTextBufferFactory;
    wxRichTextBuffer* createBuffer(const wxRichTextBuffer* source) override {
        ++m_created;
        return CRichTextBufferFactory::createBuffer(source);
    }
    int m_created = 0;
};

TEST_F(Base64ResourcesTest, RichTextsKeepTextAndStyle) {
    const vanto::P<graphics::ICreateRichTextBufferFactory> factory =
        vanto::globalObject<graphics::CSkinManager>()->getRichTextFactory();
    // A store that was given no factory uses the one of the global skin manager.
    EXPECT_EQ(m_store->getRichTextFactory(), factory);
    std::unique_ptr<wxRichTextBuffer> buffer(factory->createBuffer(nullptr));
    buffer->AddParagraph(wxS("Disc title"));
    buffer->AddParagraph(wxS("Gr\u00fc\u00dfe & <tags>"));
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // Both ends of the range are included, so positions 0 to 3 make the word "Disc" bold. The
    // checks further down look at position 1 inside it and at position 5, the start of "title".
    buffer->SetStyle(wxRichTextRange(0, 3), bold);
    m_store->writeRichText(m_root.get(), wxS("text"), buffer.get());
    // Unlike pictures, rich texts carry no kind in an attribute.
    EXPECT_FALSE(CBase64Resources::findResourceNode(m_root.get(), wxS("text"))
                     ->HasAttribute(wxS("extension")));

    // Buffers read back come from the store's factory; the stored style wins over its defaults.
    wxRichTextAttr large = graphics::CRichTextBufferFactory::standardAttributes();
    large.SetFontSize(30);
    const auto counting = vanto::newObject<CCountingFactory>(large);
    m_store->setRichTextFactory(counting);
    const std::unique_ptr<wxRichTextBuffer> read(m_store->readRichText(m_root.get(), wxS("text")));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(counting->m_created, 1);
    EXPECT_EQ(read->GetText(), buffer->GetText());
    // The factory in use hands out size 30, so 12 can only come from the stored document.
    EXPECT_EQ(read->GetBasicStyle().GetFontSize(), 12);
    wxRichTextAttr style;
    ASSERT_TRUE(read->GetStyle(1, style));
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
    ASSERT_TRUE(read->GetStyle(5, style));
    EXPECT_NE(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(std::unique_ptr<wxRichTextBuffer>(m_store->readRichText(m_root.get(), wxS("none"))),
              nullptr);
    // Bytes that are no rich-text document read as no text.
    m_store->writeMemory(m_root.get(), wxS("garbage"), blockOf({'<', 'x', 0xff, 1}).get());
    // The bytes begin like a tag but are no well-formed XML. The base64 around them is valid, so
    // the failure arises in parsing the document and still ends in null.
    EXPECT_EQ(
        std::unique_ptr<wxRichTextBuffer>(m_store->readRichText(m_root.get(), wxS("garbage"))),
        nullptr);
}

// A shared resource that records how often it was written and read.
class CShared : public vanto::CObject, public graphics::IReusableResource {
public:
    explicit CShared(std::int64_t id, std::uint8_t payload = 0) : m_id(id), m_payload(payload) {}

    void writeXml(wxXmlNode* node, graphics::IResourceOutputStore& store) override {
        ++m_writes;
        // The byte goes into a child element of the node the store passes in, so the object uses
        // the same store for its content as its owner does.
        store.writeMemory(node, wxS("payload"), blockOf({m_payload}).get());
    }
    void readXml(wxXmlNode* node, graphics::IResourceInputStore& store) override {
        ++m_reads;
        const auto block = store.readMemory(node, wxS("payload"));
        // A node without a payload sets the byte to 0 instead of keeping the value from the
        // constructor.
        m_payload = block ? block->getData()[0] : 0;
    }
    std::int64_t getResourceId() override { return m_id; }

    int m_writes = 0;
    int m_reads = 0;
    std::int64_t m_id;
    std::uint8_t m_payload;
};

// Follows one object through two writes and two reads. The first node receives the content, the
// second only the id and the type, and reading both gives a single object.
TEST_F(Base64ResourcesTest, SharedResourcesAreWrittenOnceAndReadAsOneObject) {
    const auto shared = vanto::newObject<CShared>(42, 0x99);
    auto* first = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, wxS("a"));
    auto* second = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, wxS("b"));
    auto* untyped = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, wxS("c"));
    m_store->writeReusable(first, wxS("Style"), shared.get());
    // The type differs only in case from the first write, which counts as equal. Each node still
    // keeps the spelling it was written with.
    m_store->writeReusable(second, wxS("STYLE"), shared.get());
    m_store->writeReusable(untyped, wxS(""), vanto::newObject<CShared>(7, 1).get());
    // A null resource leaves the node as it is: the check below finds no type attribute, although
    // a type was passed here.
    m_store->writeReusable(untyped, wxS("ignored"), nullptr);
    EXPECT_EQ(shared->m_writes, 1);
    EXPECT_EQ(first->GetAttribute(wxS("unique")), wxS("42"));
    EXPECT_EQ(first->GetAttribute(wxS("type")), wxS("Style"));
    EXPECT_NE(CBase64Resources::findResourceNode(first, wxS("payload")), nullptr);
    EXPECT_EQ(second->GetAttribute(wxS("unique")), wxS("42"));
    EXPECT_EQ(second->GetAttribute(wxS("type")), wxS("STYLE"));
    // The second node is a mere reference, so it can be resolved only if the node with the content
    // is read first through the same store.
    EXPECT_EQ(second->GetChildren(), nullptr);
    EXPECT_FALSE(untyped->HasAttribute(wxS("type")));
    EXPECT_EQ(m_store->getResourceType(first), wxS("Style"));
    EXPECT_EQ(m_store->getResourceType(untyped), wxS(""));

    // Reading: a new store, as for a new pass.
    const auto reader = vanto::newObject<CBase64Resources>();
    // The objects offered for reading have id 0, because the id that counts is the one in the
    // node's attribute.
    const auto freshA = vanto::newObject<CShared>(0);
    const auto freshB = vanto::newObject<CShared>(0);
    const vanto::P<graphics::IReusableResource> readA =
        reader->readReusable(first, wxS("style"), freshA.get());
    const vanto::P<graphics::IReusableResource> readB =
        reader->readReusable(second, wxS("Style"), freshB.get());
    EXPECT_EQ(readA.get(), freshA.get());
    // The second read returns the object filled by the first and leaves the one offered to it
    // untouched. Callers must go on with the returned object, not with the one they passed in.
    EXPECT_EQ(readB.get(), freshA.get());
    EXPECT_EQ(freshA->m_reads, 1);
    EXPECT_EQ(freshA->m_payload, 0x99);
    EXPECT_EQ(freshB->m_reads, 0);
}

// An id belongs to one type. Using it with another raises an exception both when writing and when
// reading.
TEST_F(Base64ResourcesTest, TypeConflictsOfSharedResourcesRaise) {
    const auto shared = vanto::newObject<CShared>(5);
    auto* first = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, wxS("a"));
    auto* second = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, wxS("b"));
    m_store->writeReusable(first, wxS("font"), shared.get());
    // The exception is caught by hand so that its message can be compared; the failure after the
    // call reports the case in which nothing was thrown.
    try {
        m_store->writeReusable(second, wxS("picture"), shared.get());
        ADD_FAILURE() << "no error";
    } catch (const vanto::CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error adding unique resource. Type not equal");
    }
    // The types are compared before the node is touched, so a refused write leaves no reference
    // behind.
    EXPECT_FALSE(second->HasAttribute(wxS("unique")));

    const auto reader = vanto::newObject<CBase64Resources>();
    // The returned object is not needed; the call is there to make the reader remember the id
    // together with the type "font".
    reader->readReusable(first, wxS("font"), vanto::newObject<CShared>(0).get());
    const auto other = vanto::newObject<CShared>(0);
    try {
        reader->readReusable(first, wxS("picture"), other.get());
        ADD_FAILURE() << "no error";
    } catch (const vanto::CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error get reuseable resource. Type different");
    }
    // The conflict is found before the offered object is asked to read anything.
    EXPECT_EQ(other->m_reads, 0);
}

// Ids of 0, absent or malformed are not shared: every node is read into its own object. Ids
// below 0 are shared: older writers stored unsigned ids as signed numbers.
TEST_F(Base64ResourcesTest, NodesWithoutIdsAreNotShared) {
    // The null entry stands for a node that has no such attribute.
    for (const char* unique : std::initializer_list<const char*>{"0", nullptr, "abc"}) {
        SCOPED_TRACE(unique == nullptr ? "absent" : unique);
        auto* node = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, wxS("n"));
        if (unique != nullptr) {
            node->AddAttribute(wxS("unique"), unique);
        }
        const auto a = vanto::newObject<CShared>(0);
        const auto b = vanto::newObject<CShared>(0);
        EXPECT_EQ(m_store->readReusable(node, wxS("t"), a.get()).get(), a.get());
        // The same node is read a second time under another type. For a shared id that would raise
        // an exception, so the absence of one shows that nothing was remembered from the first
        // read.
        EXPECT_EQ(m_store->readReusable(node, wxS("other"), b.get()).get(), b.get());
        EXPECT_EQ(a->m_reads, 1);
        EXPECT_EQ(b->m_reads, 1);
    }
}

TEST_F(Base64ResourcesTest, NegativeIdsOfOlderFilesAreShared) {
    auto* first = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, wxS("a"));
    auto* second = new wxXmlNode(m_root.get(), wxXML_ELEMENT_NODE, wxS("b"));
    // As an unsigned 64-bit number this id is 10376293541461622784, which is above the signed
    // maximum and therefore appears as a negative number. It must be parsed as signed and must not
    // be taken for a missing id.
    first->AddAttribute(wxS("unique"), wxS("-8070450532247928832"));
    second->AddAttribute(wxS("unique"), wxS("-8070450532247928832"));
    const auto a = vanto::newObject<CShared>(0);
    const auto b = vanto::newObject<CShared>(0);
    EXPECT_EQ(m_store->readReusable(first, wxS("t"), a.get()).get(), a.get());
    EXPECT_EQ(m_store->readReusable(second, wxS("t"), b.get()).get(), a.get());
    EXPECT_EQ(b->m_reads, 0);
}

}  // namespace
