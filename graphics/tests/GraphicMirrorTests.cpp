// The mirror element: its document shared by copies and owned by clones, its XML, and the
// reflection it paints (upside down, fading row by row, read back by Pillow).
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Base64Resources.h"
#include "graphics/GraphicMirror.h"
#include "graphics/GraphicRectangle.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"

namespace graphics {
namespace {

vanto::P<CGraphicElement> whiteBox(const CRealRect& rect) {
    return vanto::newObject<CGraphicRectangle>(rect, *wxTRANSPARENT_PEN, *wxWHITE_BRUSH);
}

vanto::P<CGraphicDocument> documentWith(const vanto::P<CGraphicElement>& element) {
    vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    document->addElement(element);
    return document;
}

// Paints the mirror on a black 100 x 120 picture with the quality given.
wxImage paintedMirror(CGraphicMirror& mirror, int quality = 0) {
    wxBitmap bitmap(wxImage(100, 120, true), 24);
    {
        wxMemoryDC dc(bitmap);
        CPaintContext context(dc, nullptr);
        context.setMatrix(makeIdentityMatrix());
        context.setQuality(quality);
        mirror.paint(context);
    }
    return bitmap.ConvertToImage();
}

TEST(GraphicMirror, CopiesShareTheDocumentClonesListItThemselves) {
    const vanto::P<CGraphicMirror> mirror = CGraphicMirror::create();
    EXPECT_TRUE(mirror->isEmpty());
    EXPECT_EQ(mirror->getType(), 17);
    EXPECT_EQ(mirror->getFlags(), 0x11);
    mirror->setDocument(documentWith(whiteBox({0, 0, 10, 10})));
    EXPECT_FALSE(mirror->isEmpty());

    const vanto::P<CGraphicMirror> copy = CGraphicMirror::create();
    copy->copyFrom(mirror.get());
    EXPECT_EQ(copy->getDocument().get(), mirror->getDocument().get());

    const vanto::P<CGraphicElement> cloned = mirror->clone();
    auto* const clone = dynamic_cast<CGraphicMirror*>(cloned.get());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->getDocument(), nullptr);
    EXPECT_NE(clone->getDocument().get(), mirror->getDocument().get());
    EXPECT_EQ(clone->getDocument()->getElement(0).get(),
              mirror->getDocument()->getElement(0).get());
    clone->getDocument()->addElement(whiteBox({20, 0, 5, 5}));
    EXPECT_EQ(mirror->getDocument()->getCount(), 1);
    EXPECT_EQ(clone->getDocument()->getCount(), 2);
}

TEST(GraphicMirror, XmlKeepsTheDocumentWhenThereIsOne) {
    const auto store = vanto::newObject<CBase64Resources>();
    const vanto::P<CGraphicMirror> mirror = CGraphicMirror::create();
    wxXmlNode empty(wxXML_ELEMENT_NODE, "mirror");
    mirror->writeXml(&empty, *store);
    for (const wxXmlNode* child = empty.GetChildren(); child; child = child->GetNext()) {
        EXPECT_NE(child->GetName(), "graphic-document");
    }
    const vanto::P<CGraphicMirror> none = CGraphicMirror::create();
    none->readXml(&empty, *store);
    EXPECT_TRUE(none->isEmpty());

    mirror->setDocument(documentWith(whiteBox({1, 2, 3, 4})));
    wxXmlNode full(wxXML_ELEMENT_NODE, "mirror");
    mirror->writeXml(&full, *store);
    const vanto::P<CGraphicMirror> back = CGraphicMirror::create();
    back->readXml(&full, *store);
    ASSERT_FALSE(back->isEmpty());
    ASSERT_EQ(back->getDocument()->getCount(), 1);
    EXPECT_EQ(back->getDocument()->getElement(0)->getCenter().x, 2.5);
}

// The largest alpha of each row of the PNG, as Pillow reads it.
std::vector<int> pillowRowAlphas(const std::string& png) {
    const std::string command =
        "/usr/bin/python3 -c \"import sys\nfrom PIL import Image\n"
        "im = Image.open(sys.argv[1]).convert('RGBA'); w, h = im.size\n"
        "print(' '.join(str(max(im.getpixel((x, y))[3] for x in range(w))) for y in range(h)))\" " +
        png;
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    std::istringstream in(output);
    std::vector<int> rows;
    int value = 0;
    while (in >> value) {
        rows.push_back(value);
    }
    return rows;
}

TEST(GraphicMirror, TheReflectionFadesRowByRow) {
    wxImage opaque(20, 50);
    opaque.SetRGB(wxRect(0, 0, 20, 50), 255, 255, 255);
    opaque.InitAlpha();
    std::fill_n(opaque.GetAlpha(), 20 * 50, 255);
    fadeMirrorReflection(opaque);
    const std::filesystem::path png = std::filesystem::temp_directory_path() /
                                      ("graphics-mirror-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(opaque.SaveFile(png.string(), wxBITMAP_TYPE_PNG));
    const std::vector<int> rows = pillowRowAlphas(png.string());
    std::filesystem::remove(png);
    ASSERT_EQ(rows.size(), 50u);
    for (int y = 0; y < 50; ++y) {
        EXPECT_EQ(rows[y], 100 - 2 * y) << "row " << y;
    }
}

TEST(GraphicMirror, PaintsTheBandAboveItUpsideDown) {
    // A white box over (10, 20) to (90, 60) with its lower half light; the mirror below it,
    // (10, 60) to (90, 110), shows the band of 50 pixels above it upside down.
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    document->addElement(whiteBox({10, 40, 80, 20}));
    document->addElement(whiteBox({40, 65, 10, 10}));  // inside the mirror's own box
    const vanto::P<CGraphicMirror> mirror = CGraphicMirror::create();
    mirror->setSizeRaw({80, 50});
    mirror->setCenter({50, 85});
    mirror->setDocument(document);
    const wxImage image = paintedMirror(*mirror);
    // The box's lowest row is the reflection's top row: alpha 100 of white over black.
    EXPECT_NEAR(image.GetRed(20, 60), 100, 2);
    EXPECT_NEAR(image.GetRed(20, 61), 98, 2);
    EXPECT_NEAR(image.GetRed(20, 79), 62, 2);
    // Rows 20 and more below the mirror's top mirror the empty band above the box.
    EXPECT_EQ(image.GetRed(20, 81), 0);
    // The element inside the mirror's box does not show; the box itself is not drawn.
    EXPECT_EQ(image.GetRed(45, 70), image.GetRed(20, 70));
    EXPECT_EQ(image.GetRed(20, 50), 0);
    EXPECT_EQ(image.GetRed(5, 65), 0);
}

TEST(GraphicMirror, TooSmallOrEmptyMirrorsDrawOnlyTheirOutlineOnScreen) {
    struct Case {
        const char* name;
        CRealPoint size;
        bool withDocument;
        int quality;
        int outline;  // 1 drawn, 0 not, -1 a degenerate outline that may show or not
    };
    const Case cases[] = {
        {"less than a pixel high", {60, 0.5}, true, 1, -1},
        {"less than a pixel wide", {0.4, 60}, true, 2, -1},
        {"empty on screen", {60, 40}, false, 1, 1},
        {"empty in final output", {60, 40}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vanto::P<CGraphicMirror> mirror = CGraphicMirror::create();
        mirror->setSizeRaw(c.size);
        mirror->setCenter({50, 60});
        if (c.withDocument) {
            mirror->setDocument(documentWith(whiteBox({0, 0, 100, 60})));
        }
        const wxImage image = paintedMirror(*mirror, c.quality);
        int lit = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                lit += image.GetRed(x, y) > 0 ? 1 : 0;
            }
        }
        if (c.outline >= 0) {
            EXPECT_EQ(lit > 0, c.outline == 1);
        }
        // Nothing but the outline: no row of the picture is lit across.
        EXPECT_LT(lit, 300);
    }
}

}  // namespace
}  // namespace graphics
