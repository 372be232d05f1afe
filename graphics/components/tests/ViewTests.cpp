// The canvas view: a document fitted into the area under the caption, never enlarged, drawn
// over its background.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "graphics/GraphicImage.h"
#include "graphics/components/View.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace graphics::components {
namespace {

namespace gt = vanto::gui::win32::testing;

vanto::P<CGraphicDocument> pictureDocument(int width, int height, const wxColour& colour) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    const vanto::P<CGraphicImage> element = CGraphicImage::create();
    element->setSize(CRealPoint(width, height));
    element->setBitmap(wxBitmap(image));
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    document->addElement(element);
    document->setContentBox(element->getBoundingRect());
    return document;
}

struct SViewFrame {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "View");
    CView* view = new CView(frame, wxID_ANY);

    SViewFrame() {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->SetClientSize(300, 260);
        frame->Show();
        gt::waitFor([this] { return view->GetClientSize() == wxSize(300, 260); });
    }
    ~SViewFrame() {
        frame->Destroy();
        gt::yieldToEvents();
    }
};

TEST(View, FitsTheDocumentUnderTheCaptionWithoutEnlargingIt) {
    SViewFrame f;
    f.view->setText("Preview");
    f.view->setCaptionMode(1);
    f.view->setBackground(CBackgroundFill(wxColour(250, 250, 250), wxColour(200, 200, 200),
                                          CBackgroundFill::Gradient));
    EXPECT_TRUE(f.view->getPictureRect().IsEmpty());

    f.view->setDocument(pictureDocument(600, 300, wxColour(200, 40, 40)));
    const wxRect wide = f.view->getPictureRect();
    EXPECT_EQ(wide.width, 300 - 2 * CView::kMargin);
    EXPECT_NEAR(wide.height, wide.width / 2, 1);
    EXPECT_EQ(wide.x, CView::kMargin);
    const int captionBottom = f.view->GetTextExtent("Preview").GetHeight() + 2 * CView::kMargin;
    EXPECT_GE(wide.y, captionBottom + CView::kMargin);

    const wxImage shot = gt::captureWindow(*f.frame);
    const wxPoint middle(wide.x + wide.width / 2, wide.y + wide.height / 2);
    EXPECT_EQ(shot.GetRed(middle.x, middle.y), 200);
    EXPECT_EQ(shot.GetGreen(middle.x, middle.y), 40);
    // Above the picture the background's gradient shows, lighter at the top.
    EXPECT_GT(shot.GetRed(2, 2), shot.GetRed(2, 257));

    // A small picture keeps its size and sits in the middle of the area.
    f.view->setDocument(pictureDocument(50, 40, wxColour(30, 90, 200)));
    const wxRect small = f.view->getPictureRect();
    EXPECT_EQ(small.GetSize(), wxSize(50, 40));
    EXPECT_EQ(small.x, (300 - 50) / 2);

    // Caption mode 0 gives the whole window to the picture.
    f.view->setCaptionMode(0);
    f.view->setDocument(pictureDocument(600, 600, wxColour(30, 90, 200)));
    EXPECT_EQ(f.view->getPictureRect(), wxRect(20 + CView::kMargin, CView::kMargin,
                                               260 - 2 * CView::kMargin, 260 - 2 * CView::kMargin));
    f.view->setDocument(nullptr);
    EXPECT_TRUE(f.view->getPictureRect().IsEmpty());
}

}  // namespace
}  // namespace graphics::components
