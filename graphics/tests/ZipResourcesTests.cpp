// The zip archive as the resource store of a module project: what CZipResources writes,
// CZipCatalogue reads back (byte blocks, pictures, rich texts, shared resources), and what a
// damaged or foreign archive gives.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/ReusableResource.h"
#include "graphics/SkinManager.h"
#include "graphics/ZipCatalogue.h"
#include "graphics/ZipResources.h"
#include "vanto/core/Exception.h"

namespace {

using graphics::CZipCatalogue;
using graphics::CZipResources;

// Copies the bytes out so that they outlive the stream. The zip stream writing into it has to be
// finished first, because a zip's directory is written at its end.
std::vector<std::uint8_t> bytesOf(const wxMemoryOutputStream& stream) {
    const auto* start =
        static_cast<const std::uint8_t*>(stream.GetOutputStreamBuffer()->GetBufferStart());
    return {start, start + stream.GetLength()};
}

// The memory stream reads the vector's bytes in place, without a copy, so the vector has to
// outlive the catalogue.
vanto::P<CZipCatalogue> catalogueOf(const std::vector<std::uint8_t>& zip) {
    auto input = std::make_unique<wxMemoryInputStream>(zip.data(), zip.size());
    // The zip stream owns the memory stream.
    auto archive = std::make_unique<wxZipInputStream>(input.release());
    return vanto::newObject<CZipCatalogue>(std::move(archive));
}

// A shared part that writes one byte block of its own.
class CSharedPart : public vanto::CObject, public graphics::IReusableResource {
public:
    explicit CSharedPart(std::int64_t id) : m_id(id) {}
    void writeXml(wxXmlNode* node, graphics::IResourceOutputStore& store) override {
        vanto::P<vanto::IMemoryBlock> block;
        vanto::newMemoryBlock(0, block);
        // Four bytes without a closing zero, so readXml has to build its string from the block's
        // size.
        block->setData("part", 4);
        store.writeMemory(node, "data", block.get());
        ++writes;
    }
    void readXml(wxXmlNode* node, graphics::IResourceInputStore& store) override {
        const auto block = store.readMemory(node, "data");
        // No block gives an empty string, which a test can tell from the written "part".
        read = block ? std::string(reinterpret_cast<const char*>(block->getData()),
                                   static_cast<std::size_t>(block->getSize()))
                     : std::string();
    }
    std::int64_t getResourceId() override { return m_id; }

    // Counts the calls of writeXml, to show that a shared part is written once.
    int writes = 0;
    std::string read;

private:
    std::int64_t m_id;
};

TEST(ZipResources, WhatTheArchiveStoreWritesTheCatalogueReadsBack) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "project");
    wxMemoryOutputStream memory;
    const auto first = vanto::newObject<CSharedPart>(7);
    {
        // The archive lives in an inner scope: its destructor completes the zip in memory before
        // the bytes are taken.
        wxZipOutputStream archive(memory);
        const auto store = vanto::newObject<CZipResources>(archive);
        // Set before the picture is written, so that its colour can be compared exactly; JPEG
        // could give back slightly different values.
        store->setLosslessImages(true);
        vanto::P<vanto::IMemoryBlock> block;
        vanto::newMemoryBlock(0, block);
        const std::string payload(5000, '\x01');
        block->setData(payload.data(), static_cast<std::int32_t>(payload.size()));
        store->writeMemory(&root, "Thumbnail", block.get());
        wxImage picture(8, 6);
        picture.SetRGB(wxRect(0, 0, 8, 6), 200, 30, 90);
        const wxBitmap bitmap(picture);
        store->writeImage(&root, "Cover", &bitmap, nullptr);
        wxRichTextBuffer text;
        text.AddParagraph("Chapter one");
        store->writeRichText(&root, "Caption", &text);
        // Giving the parent to the constructor links the node into the tree, which then owns and
        // deletes it.
        auto* a = new wxXmlNode(&root, wxXML_ELEMENT_NODE, "a");
        auto* b = new wxXmlNode(&root, wxXML_ELEMENT_NODE, "b");
        store->writeReusable(a, "part", first.get());
        // The second write of the same object leaves a reference, so writeXml runs once in total.
        // Using another type name for it throws.
        store->writeReusable(b, "part", first.get());
        EXPECT_THROW(store->writeReusable(b, "other", first.get()), vanto::CException);
    }
    EXPECT_EQ(first->writes, 1);
    const std::vector<std::uint8_t> zip = bytesOf(memory);

    const vanto::P<CZipCatalogue> catalogue = catalogueOf(zip);
    ASSERT_TRUE(catalogue->isOk());
    catalogue->setRichTextFactory(
        vanto::globalObject<graphics::CSkinManager>()->getRichTextFactory());
    // Element names are matched without regard to case: "thumbnail" finds "Thumbnail".
    const auto block = catalogue->readMemory(&root, "thumbnail");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->getSize(), 5000);
    EXPECT_EQ(block->getData()[4999], 1);
    // The caller owns the bitmap that readImage returns and has to delete it.
    const std::unique_ptr<wxBitmap> cover(catalogue->readImage(&root, "Cover", nullptr));
    ASSERT_TRUE(cover && cover->IsOk());
    const wxImage back = cover->ConvertToImage();
    // Kept lossless: the very colour.
    EXPECT_EQ(back.GetRed(3, 3), 200);
    EXPECT_EQ(back.GetBlue(3, 3), 90);
    const std::unique_ptr<wxRichTextBuffer> caption(catalogue->readRichText(&root, "Caption"));
    ASSERT_TRUE(caption);
    // Trim drops white space at the end, so a closing line break would not matter.
    EXPECT_EQ(caption->GetText().Trim(), "Chapter one");
    const auto element = [&root](const char* name) {
        wxXmlNode* node = root.GetChildren();
        while (node != nullptr && node->GetName() != name) {
            node = node->GetNext();
        }
        return node;
    };
    wxXmlNode* const a = element("a");
    wxXmlNode* const b = element("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const auto fresh = vanto::newObject<CSharedPart>(7);
    const auto readA = catalogue->readReusable(a, "part", fresh.get());
    // The node refers to the resource already read for a, so that object comes back and the part
    // passed here is not the result.
    const auto readB = catalogue->readReusable(b, "part", vanto::newObject<CSharedPart>(7).get());
    EXPECT_EQ(readA.get(), readB.get());
    EXPECT_EQ(fresh->read, "part");
    EXPECT_EQ(catalogue->getResourceType(a), "part");
    // Absent resources read as none.
    EXPECT_FALSE(catalogue->readMemory(&root, "Missing"));
    EXPECT_EQ(catalogue->readImage(&root, "Missing", nullptr), nullptr);
}

TEST(ZipResources, ADamagedArchiveReadsAsNone) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "project");
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream archive(memory);
        const auto store = vanto::newObject<CZipResources>(archive);
        vanto::P<vanto::IMemoryBlock> block;
        vanto::newMemoryBlock(0, block);
        const std::string payload(20000, 'x');
        block->setData(payload.data(), static_cast<std::int32_t>(payload.size()));
        store->writeMemory(&root, "Data", block.get());
    }
    std::vector<std::uint8_t> zip = bytesOf(memory);
    // The entry's compressed data damaged in the middle.
    for (std::size_t i = 60; i < 80 && i < zip.size(); ++i) {
        zip[i] ^= 0x5a;
    }
    EXPECT_FALSE(catalogueOf(zip)->readMemory(&root, "Data"));
    // Bytes that are no archive at all.
    const std::vector<std::uint8_t> noZip(100, 'n');
    // The root still names the Data entry, so the lookup gets as far as the archive and its bytes
    // alone are the reason for no block.
    EXPECT_FALSE(catalogueOf(noZip)->readMemory(&root, "Data"));
}

}  // namespace
