/*
 * Builds a frame holding many kinds of wxWidgets control, skins it, and compares pixels captured
 * from the screen with the images and colours the skin provider returns. A test first makes a
 * provider chain from one or more skin folders, then the scene, then a traverser that skins the
 * scene's windows and menu bar. The button is driven with real pointer input through its normal,
 * hover and pressed states, so the pointer must be away from it when the checks begin. The skin is
 * taken off again while the scene still exists. One test uses the default skin alone, the other
 * writes a second skin to a temporary folder and layers it on top.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "common/skin/BaseSkinProviderFallback.h"
#include "common/skin/SkinBitmaps.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "common/skin/SkinnedPainterBase.h"
#include "common/skin/WindowMap.h"
#include "common/skin/tests/SkinSceneSupport.h"
#include "common/skin/tests/TestSkin.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin {
namespace {

namespace gui = vanto::gui::win32::testing;
using testing::pixelOf;
using testing::sameColour;
using vanto::gui::EColor;
using vanto::gui::EImage;

// TW_RESOURCE_DIR is fixed when the tests are compiled, so the skin is read from that folder
// whatever the working directory is.
std::filesystem::path defaultSkinFolder() {
    return std::filesystem::path(TW_RESOURCE_DIR) / "skins/default/default/baseskin";
}

// The bytes of the path are taken as UTF-8, so a folder name in another encoding would not survive
// the conversion.
vanto::P<vanto::IURI> folderUri(const std::filesystem::path& path) {
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path.string()));
}

// A skin layered over the default one: other colours, and button images of its own.
std::filesystem::path writeOverrideSkin(const testing::CTempFolder& folder) {
    // The skin lives inside the caller's temporary folder and vanishes with it, so the folder
    // object has to outlive every use of the skin.
    const std::filesystem::path skin = folder.path() / "warm";
    std::filesystem::create_directories(skin);
    // Writes a 24 x 24 PNG with a rim two pixels wide: columns and rows 0, 1, 22 and 23. The scale
    // margins of 4 in skin.xml take in the whole rim, so the stretched centre holds nothing but
    // the fill colour, which is what the pixel probes rely on.
    const auto writePicture = [&skin](const char* name, const wxColour& fill, const wxColour& rim) {
        wxImage picture(24, 24);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const bool edge = x < 2 || y < 2 || x > 21 || y > 21;
                const wxColour& c = edge ? rim : fill;
                picture.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
            }
        }
        // wxImage can write a PNG only once the PNG handler is registered, so the tests prepare
        // the loaders before they call this function.
        picture.SaveFile(wxString::FromUTF8((skin / name).string()), wxBITMAP_TYPE_PNG);
    };
    // The fills must lie further apart than the tolerance of 6 in checkButtonStates, or two states
    // could pass for each other. Normal and hover, for example, are close in red (243 and 248) but
    // 39 apart in blue (207 and 168).
    writePicture("normal.png", wxColour(0xF3, 0xE3, 0xCF), wxColour(0xB9, 0x7A, 0x3E));
    writePicture("hover.png", wxColour(0xF8, 0xD5, 0xA8), wxColour(0xB9, 0x7A, 0x3E));
    writePicture("pressed.png", wxColour(0xD9, 0x8C, 0x3F), wxColour(0x8A, 0x52, 0x1F));
    writePicture("disabled.png", wxColour(0xEC, 0xE6, 0xDF), wxColour(0xCF, 0xC4, 0xB8));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the path is returned.
    std::ofstream(skin / "skin.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<skin>
  <color name="FormBackground" value="#FBF4EA"/>
  <color name="FormForeground" value="#3B2A1A"/>
  <color name="TabsheetBackground" value="#FFF9F1"/>
  <color name="ButtonFont" value="#3B2A1A"/>
  <color name="ListViewBackground" value="#FFFDF9"/>
  <color name="GroupBoxBorder" value="#D8BE9C"/>
  <color name="GroupBoxFont" value="#8A521F"/>
  <color name="EditBorder" value="#D8BE9C"/>
  <color name="MenuBackground" value="#F6E9D8"/>
  <color name="MenuHover" value="#E9B77B"/>
  <color name="StaticLineTop" value="#D8BE9C"/>
  <color name="StaticLineBottom" value="#FFFFFF"/>
  <image name="Button_Normal" value="normal.png" scalemargins="4,4,4,4"/>
  <image name="Button_Hover" value="hover.png" scalemargins="4,4,4,4"/>
  <image name="Button_Pressed" value="pressed.png" scalemargins="4,4,4,4"/>
  <image name="Button_Disabled" value="disabled.png" scalemargins="4,4,4,4"/>
</skin>
)";
    return skin;
}

// One control of every kind the traverser knows, laid out as a settings page would be.
struct SShowcase {
    // Builds and shows the frame, and returns after waiting for it to appear, since the captures
    // read the screen itself. The controls are created in the order of the layout, left column
    // first.
    explicit SShowcase(const char* title) {
        frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(30, 30), wxSize(760, 560));
        auto* bar = new wxMenuBar();
        auto* file = new wxMenu();
        file->Append(wxID_OPEN, "&Open image...\tCtrl+O");
        file->AppendSeparator();
        file->Append(wxID_EXIT, "&Quit\tCtrl+Q");
        bar->Append(file, "&File");
        auto* disc = new wxMenu();
        disc->Append(wxID_ANY, "&Burn");
        bar->Append(disc, "&Disc");
        frame->SetMenuBar(bar);
        // The two fields must exist before the text of field 1 is set below.
        frame->CreateStatusBar(2);
        frame->SetStatusText("Ready", 0);
        frame->SetStatusText("4.7 GB free", 1);

        auto* panel = new wxPanel(frame);
        auto* columns = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        auto* right = new wxBoxSizer(wxVERTICAL);

        heading = new wxStaticText(panel, wxID_ANY, "Write a data disc");
        left->Add(heading, wxSizerFlags().Border(wxALL, 6));
        // The check box and the radio buttons are children of the static box, not of the panel, so
        // they sit one level deeper in the window tree than the other controls.
        auto* box = new wxStaticBox(panel, wxID_ANY, "Options");
        auto* options = new wxStaticBoxSizer(box, wxVERTICAL);
        check = new wxCheckBox(box, wxID_ANY, "Verify after writing");
        check->SetValue(true);
        options->Add(check, wxSizerFlags().Border(wxALL, 4));
        // wxRB_GROUP starts a new group here. The next radio button has no such flag and so joins
        // this one.
        radio = new wxRadioButton(box, wxID_ANY, "Finalise the disc", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
        options->Add(radio, wxSizerFlags().Border(wxALL, 4));
        options->Add(new wxRadioButton(box, wxID_ANY, "Leave it open"),
                     wxSizerFlags().Border(wxALL, 4));
        left->Add(options, wxSizerFlags().Expand().Border(wxALL, 6));

        const wxString speeds[] = {"Maximum", "16x", "8x", "4x"};
        // Four choices in at most two columns give two rows of two.
        radioBox = new wxRadioBox(panel, wxID_ANY, "Speed", wxDefaultPosition, wxDefaultSize, 4,
                                  speeds, 2, wxRA_SPECIFY_COLS);
        left->Add(radioBox, wxSizerFlags().Expand().Border(wxALL, 6));

        const wxString writers[] = {"DVD-RW Drive (E:)", "Image file"};
        choice = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxSize(220, -1), 2, writers);
        choice->SetSelection(0);
        left->Add(choice, wxSizerFlags().Expand().Border(wxALL, 6));
        text = new wxTextCtrl(panel, wxID_ANY, "Holiday photos 2026");
        left->Add(text, wxSizerFlags().Expand().Border(wxALL, 6));
        left->Add(new wxStaticLine(panel, wxID_ANY), wxSizerFlags().Expand().Border(wxALL, 6));
        slider = new wxSlider(panel, wxID_ANY, 40, 0, 100);
        left->Add(slider, wxSizerFlags().Expand().Border(wxALL, 6));
        gauge = new wxGauge(panel, wxID_ANY, 100);
        gauge->SetValue(62);
        left->Add(gauge, wxSizerFlags().Expand().Border(wxALL, 6));
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        button = new wxButton(panel, wxID_ANY, "Burn", wxDefaultPosition, wxSize(110, 32));
        disabled = new wxButton(panel, wxID_ANY, "Erase", wxDefaultPosition, wxSize(110, 32));
        // A disabled button stays in the scene so that the skin's disabled image can be checked
        // without changing the state of the other button.
        disabled->Disable();
        buttons->Add(button, wxSizerFlags().Border(wxRIGHT, 8));
        buttons->Add(disabled);
        left->Add(buttons, wxSizerFlags().Border(wxALL, 6));

        notebook = new wxNotebook(panel, wxID_ANY);
        // A page has to be a child of its notebook before AddPage takes it.
        auto* page = new wxPanel(notebook);
        auto* pageSizer = new wxBoxSizer(wxVERTICAL);
        list = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(-1, 110), wxLC_REPORT);
        list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 170);
        list->InsertColumn(1, "Size", wxLIST_FORMAT_RIGHT, 90);
        const char* names[] = {"DCIM", "notes.txt", "trip.mp4"};
        const char* sizes[] = {"", "4 KB", "1.2 GB"};
        // Names and sizes run in parallel. The row is inserted first because SetItem can only fill
        // the second column of a row that exists.
        for (long i = 0; i < 3; ++i) {
            list->InsertItem(i, names[i]);
            list->SetItem(i, 1, sizes[i]);
        }
        pageSizer->Add(list, wxSizerFlags(1).Expand().Border(wxALL, 6));
        tree = new wxTreeCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(-1, 100));
        const wxTreeItemId root = tree->AddRoot("Disc");
        const wxTreeItemId photos = tree->AppendItem(root, "Photos");
        tree->AppendItem(photos, "Summer");
        tree->AppendItem(root, "Music");
        // The root can only be expanded once it has children. "Photos" stays collapsed, so the
        // tree shows both an open and a closed branch.
        tree->Expand(root);
        pageSizer->Add(tree, wxSizerFlags(1).Expand().Border(wxALL, 6));
        page->SetSizer(pageSizer);
        notebook->AddPage(page, "Compilation");
        notebook->AddPage(new wxPanel(notebook), "Details");
        right->Add(notebook, wxSizerFlags(1).Expand().Border(wxALL, 6));
        const wxString tracks[] = {"01 Overture", "02 Aria", "03 Finale"};
        listBox = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(-1, 70), 3, tracks);
        listBox->SetSelection(1);
        right->Add(listBox, wxSizerFlags().Expand().Border(wxALL, 6));
        checkList =
            new wxCheckListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(-1, 70), 3, tracks);
        checkList->Check(0);
        right->Add(checkList, wxSizerFlags().Expand().Border(wxALL, 6));

        // The left column keeps its own width, and the right one takes whatever the frame has
        // left.
        columns->Add(left, wxSizerFlags(0).Expand());
        columns->Add(right, wxSizerFlags(1).Expand());
        panel->SetSizer(columns);
        frame->Show();
        frame->Raise();
        // Show only asks for the window, which appears later through the event loop. The further
        // run of events lets pending work finish before a test captures anything.
        gui::waitFor([this] { return frame->IsShownOnScreen(); });
        gui::yieldToEvents();
    }
    // wxWidgets defers the deletion of a top-level window, so events are run here to let it happen
    // before the next test puts up its own frame.
    ~SShowcase() {
        frame->Destroy();
        gui::yieldToEvents();
    }
    // A copy would hold the same frame and destroy it a second time.
    SShowcase(const SShowcase&) = delete;
    SShowcase& operator=(const SShowcase&) = delete;

    // The whole frame: menu bar, controls and status bar.
    wxImage captureAll() {
        gui::captureWindow(*frame);
        const wxRect rect = frame->GetScreenRect();
        // Reads the root window at the frame's screen position, so the picture holds what is
        // really visible there, including anything that covers the frame. The caller owns the
        // returned pixbuf.
        GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x,
                                                       rect.y, rect.width, rect.height);
        wxImage image(rect.width, rect.height);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        for (int y = 0; y < rect.height; ++y) {
            for (int x = 0; x < rect.width; ++x) {
                // Rows may be padded, so the step from row to row is the stride and not width
                // times channels. A row of 10 pixels with 3 channels holds 30 bytes but may take
                // 32. An alpha channel, if there is one, is skipped.
                const guchar* p = pixels + y * stride + x * channels;
                image.SetRGB(x, y, p[0], p[1], p[2]);
            }
        }
        // The pixel pointer belongs to the pixbuf, so this comes only after the copy is finished.
        g_object_unref(pixbuf);
        return image;
    }

    // The frame owns the controls below through the wxWidgets window tree. The pointers are plain
    // references that must not be deleted and that end with the frame.
    wxFrame* frame;
    wxStaticText* heading;
    wxCheckBox* check;
    wxRadioButton* radio;
    wxRadioBox* radioBox;
    wxChoice* choice;
    wxTextCtrl* text;
    wxSlider* slider;
    wxGauge* gauge;
    wxButton* button;
    wxButton* disabled;
    wxNotebook* notebook;
    wxListCtrl* list;
    wxTreeCtrl* tree;
    wxListBox* listBox;
    wxCheckListBox* checkList;
};

// The image's pixel in the middle of its height, near the left edge of its stretched centre.
wxColour imageFacePixel(vanto::gui::IBaseSkinProvider& skin, EImage id) {
    // For a picture 24 pixels high with a left margin of 4, the probe reads column 5 of row 12.
    // That is the first column but one after the margin, clear of any border drawn inside it.
    const auto [bitmap, margins] = makeSkinBitmap(skin, id);
    const wxImage image = bitmap->ConvertToImage();
    return pixelOf(image, static_cast<int>(margins.left) + 1, image.GetHeight() / 2);
}

// Each call captures the button anew, so it can be polled until a repaint arrives. Column 6 has to
// lie past the image's left margin and before the centred label; with a margin of 4 on a button
// 110 wide it does both.
wxColour buttonFacePixel(wxWindow& button) {
    const wxImage image = gui::captureWindow(button);
    return pixelOf(image, 6, image.GetHeight() / 2);
}

// Searches the widget tree depth first and returns the first menu bar, or null when there is none.
// It works on the GTK widgets because the window map is keyed by them.
GtkWidget* menuBarOf(GtkWidget* widget) {
    if (GTK_IS_MENU_BAR(widget)) {
        return widget;
    }
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        // GTK hands over a new list that must be freed, while the widgets in it still belong to
        // the container.
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* item = children; item != nullptr && found == nullptr; item = item->next) {
            found = menuBarOf(GTK_WIDGET(item->data));
        }
        g_list_free(children);
    }
    return found;
}

// Takes the button through its states in a fixed order: normal, hover, pressed, released. The
// pointer must be elsewhere at the start, or the first comparison would meet the hover image. The
// expected colours come from the provider, so the same checks serve any skin.
void checkButtonStates(vanto::gui::IBaseSkinProvider& skin, SShowcase& scene) {
    EXPECT_TRUE(
        sameColour(buttonFacePixel(*scene.button), imageFacePixel(skin, EImage::Button_Normal), 6));
    EXPECT_TRUE(sameColour(buttonFacePixel(*scene.disabled),
                           imageFacePixel(skin, EImage::Button_Disabled), 6));
    wxUIActionSimulator simulator;
    testing::movePointerInto(*scene.button);
    // The repaint follows the pointer event at some later time, so the colour is polled instead of
    // being read once.
    EXPECT_TRUE(gui::waitFor([&] {
        return sameColour(buttonFacePixel(*scene.button),
                          imageFacePixel(skin, EImage::Button_Hover), 6);
    }));
    simulator.MouseDown();
    EXPECT_TRUE(gui::waitFor([&] {
        return sameColour(buttonFacePixel(*scene.button),
                          imageFacePixel(skin, EImage::Button_Pressed), 6);
    }));
    // Releasing the button and moving away leaves neither a held mouse button nor a hover state
    // behind for the checks that follow.
    simulator.MouseUp();
    testing::movePointerAway();
    gui::yieldToEvents();
}

TEST(SkinShowcase, EveryKindOfControlInTheDefaultSkin) {
    testing::prepareSkinTests();
    // Declared before the scene and therefore released after it, so the lock spans all pointer
    // input and the teardown.
    const gui::CInputLock input;
    const vanto::P<vanto::gui::IBaseSkinProvider> chain =
        vanto::newObject<CBaseSkinProviderFallback>(
            std::vector<vanto::P<vanto::IURI>>{folderUri(defaultSkinFolder())});
    auto override = std::make_shared<CBaseSkinMessageOverride>();
    SShowcase scene("Write a data disc");
    // Without this a control that happens to lie under the pointer could be captured in its hover
    // state.
    testing::movePointerAway();
    const wxImage before = scene.captureAll();
    auto traverser = std::make_shared<CBaseSkinTraverser>(override, chain);
    // Windows and menu bar are skinned by separate calls. The refresh and the run of events then
    // let the new painters draw before the capture.
    traverser->skinWindow(scene.frame);
    traverser->skinMenuBar(scene.frame);
    scene.frame->Refresh();
    gui::yieldToEvents();
    gui::saveScreenshot(scene.captureAll(), "skin-default");

    checkButtonStates(*chain, scene);

    // The menu bar's items are drawn by the menu painter of the bar.
    GtkWidget* menuBar = menuBarOf(scene.frame->GetHandle());
    // These two are assertions, not expectations, because the next line follows the pointer that
    // the map returns.
    ASSERT_NE(menuBar, nullptr);
    ASSERT_TRUE(CWindowMap::instance().contains(menuBar));
    EXPECT_EQ(CWindowMap::instance().find(menuBar)->m_kind, EPainterKind::Menu);
    const wxImage bar = scene.captureAll();
    // Pixel (2, 2) belongs to the menu bar only while the frame's rectangle begins with it, that
    // is, with no title bar above.
    EXPECT_TRUE(
        sameColour(pixelOf(bar, 2, 2), toWxColour(chain->getColor(EColor::MenuBackground))));

    // Labels and panels take the skin's colours.
    const wxImage heading = gui::captureWindow(*scene.heading);
    // The top right corner of the label lies outside the letters, so it shows the background
    // colour.
    EXPECT_TRUE(sameColour(pixelOf(heading, heading.GetWidth() - 1, 0),
                           toWxColour(chain->getColor(EColor::FormBackground))));

    // Unskinned, GTK draws the controls again.
    unskinWindow(scene.frame);
    // A simple control, a composite one and the menu bar stand for the whole tree: the single call
    // on the frame must have dropped all three from the map.
    EXPECT_FALSE(CWindowMap::instance().contains(scene.button->GetHandle()));
    EXPECT_FALSE(CWindowMap::instance().contains(scene.radioBox->GetHandle()));
    EXPECT_FALSE(CWindowMap::instance().contains(menuBar));
    // The test is reversed here: the face must stop matching the skin's image. The smaller
    // tolerance of 2 lets a GTK face of a similar colour still count as different.
    EXPECT_TRUE(gui::waitFor([&] {
        return !sameColour(buttonFacePixel(*scene.button),
                           imageFacePixel(*chain, EImage::Button_Normal), 2);
    }));
    (void)before;
}

TEST(SkinShowcase, ASkinLayeredOnTopOverridesColoursAndImages) {
    testing::prepareSkinTests();
    const gui::CInputLock input;
    // Locals are destroyed in reverse order, so the folder outlasts the provider chain and the
    // scene that use its pictures.
    const testing::CTempFolder folder;
    const std::filesystem::path warm = writeOverrideSkin(folder);
    const vanto::P<vanto::gui::IBaseSkinProvider> chain =
        vanto::newObject<CBaseSkinProviderFallback>(
            std::vector<vanto::P<vanto::IURI>>{folderUri(defaultSkinFolder()), folderUri(warm)});
    auto override = std::make_shared<CBaseSkinMessageOverride>();
    SShowcase scene("Write a data disc");
    testing::movePointerAway();
    auto traverser = std::make_shared<CBaseSkinTraverser>(override, chain);
    traverser->skinWindow(scene.frame);
    traverser->skinMenuBar(scene.frame);
    scene.frame->Refresh();
    gui::yieldToEvents();
    gui::saveScreenshot(scene.captureAll(), "skin-override");

    // Checks the chain alone, before any drawing, against the fill written to normal.png. If this
    // fails, the layering is at fault and not the painting.
    EXPECT_TRUE(
        sameColour(imageFacePixel(*chain, EImage::Button_Normal), wxColour(0xF3, 0xE3, 0xCF)));
    checkButtonStates(*chain, scene);
    // The traverser was declared after the scene and is destroyed before it, so the skin is
    // removed here while both still exist.
    unskinWindow(scene.frame);
}

}  // namespace
}  // namespace common::skin
