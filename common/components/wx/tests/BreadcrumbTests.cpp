/*
 * Tests of the breadcrumb strip, from its small helpers up to the whole control in a live frame.
 * The first two tests check plain functions: typed text to URI, then colours and tiny images pixel
 * by pixel. The others lay out scratch folders on disk, put the panel and the folder tree into one
 * frame as each other's listeners, and send mouse, key or text events straight to the event
 * handlers. A recording listener then shows what the panel reported, while the tree's selection
 * shows that it followed. That listener lives on the test's stack, so it is removed from the panel
 * before it goes.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/components/wx/FolderLocation.h"
#include "common/components/wx/QuickFileSystemNavigatorLook.h"
#include "common/components/wx/QuickFileSystemNavigatorPanel.h"
#include "common/components/wx/QuickFileSystemNavigatorWindow.h"
#include "common/components/wx/tests/FolderTestSupport.h"
#include "common/skin/BaseSkinProvider.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/WxText.h"

namespace common::components::wx {
namespace {

namespace gt = vanto::gui::win32::testing;
using testing::CIconVolumesFileSystem;
using testing::CScratchFolder;
using vanto::P;

// A missing URI becomes the text "(null)", so that a table of expected strings can also say that
// nothing was found.
std::string textOf(const P<vanto::IURI>& uri) {
    return uri ? uri->toString().toStdString() : std::string("(null)");
}

// The callers dereference the result at once, so the text given here must be one that parses.
P<vanto::IURI> parse(const std::string& text) {
    P<vanto::IURI> uri;
    vanto::newURIFromString(uri, vanto::String::fromUTF8Bytes(text));
    return uri;
}

TEST(BreadcrumbLocations, ParseCheckAndFolderForm) {
    CScratchFolder disk("crumb-locations");
    disk.put("My Folder/");
    disk.put("file.txt");
    const std::string base = disk.path().string();
    const std::string folderUri = textOf(disk.uri("My Folder/"));
    const std::string fileUri = textOf(CScratchFolder::uriOfPath(base + "/file.txt"));
    // Without its last character, the closing slash, the URI names the same folder. Both forms
    // stand in the table below to show that neither gains or loses the slash.
    const std::string bare = folderUri.substr(0, folderUri.size() - 1);

    struct SCase {
        std::string typed;
        std::string expected;
    };
    const std::vector<SCase> parsed = {
        // A local path of an existing folder or file becomes its URI.
        {base + "/My Folder", textOf(CScratchFolder::uriOfPath(base + "/My Folder"))},
        {base + "/file.txt", fileUri},
        // A "file" URI of an existing folder is taken in its given form.
        {bare, bare},
        {folderUri, folderUri},
        // Nothing there, another scheme that is no path, an empty text: nothing.
        {base + "/missing", "(null)"},
        {"file://" + base + "/missing/", "(null)"},
        {"http://example.invalid/x/", "(null)"},
        {"wpd://device/x", "(null)"},
        {"", "(null)"},
    };
    for (const SCase& c : parsed) {
        // Failures print the typed text, since the loop would otherwise not tell which row went
        // wrong.
        EXPECT_EQ(textOf(parseLocation(vanto::String::fromUTF8Bytes(c.typed))), c.expected)
            << c.typed;
    }

    // The check hands back the URI unchanged when something exists there, a plain file included,
    // and gives null when nothing does.
    EXPECT_EQ(textOf(checkFolderLocation(*parse(bare))), bare);
    EXPECT_EQ(textOf(checkFolderLocation(*parse(fileUri))), fileUri);
    EXPECT_EQ(textOf(checkFolderLocation(*parse("file://" + base + "/nothing"))), "(null)");

    // The slash is added to the path part, not to the end of the text: "/dir?mode=1#frag" becomes
    // "/dir/?mode=1#frag". A path that already ends in a slash stays as it is, and upper case is
    // kept.
    const std::vector<SCase> folders = {
        {"file:///home/a/b", "file:///home/a/b/"},
        {"file:///home/a/b/", "file:///home/a/b/"},
        {"ftp://user@host:2121/dir?mode=1#frag", "ftp://user@host:2121/dir/?mode=1#frag"},
        {"shellid:/x", "shellid:/x/"},
        {"file:///Case/Kept", "file:///Case/Kept/"},
    };
    for (const SCase& c : folders) {
        EXPECT_EQ(textOf(toFolderUri(*parse(c.typed))), c.expected) << c.typed;
    }
}

TEST(BreadcrumbLook, ColoursArrowsAndShadow) {
    // Without a skin the navigator must still have colours, and these are the values it then uses.
    const SNavigatorColours c = navigatorColours(nullptr);
    EXPECT_EQ(c.hotUpperPressed.GetAsString(wxC2S_HTML_SYNTAX), "#CDDBE3");
    EXPECT_EQ(c.coldUpperPressed.GetAsString(wxC2S_HTML_SYNTAX), "#D8D8D8");
    EXPECT_EQ(c.hotLowerPressed.GetAsString(wxC2S_HTML_SYNTAX), "#99C6DE");
    EXPECT_EQ(c.coldLowerPressed.GetAsString(wxC2S_HTML_SYNTAX), "#BBBBBB");

    // The arrow tint adds modulo 255: full red on black gives 0, alpha is the smaller one.
    const wxImage right = navigatorArrowImage(ENavigatorArrow::Right);
    // The size is asserted first because the pixel reads below use fixed coordinates within 4 by
    // 7.
    ASSERT_EQ(right.GetSize(), wxSize(4, 7));
    const wxImage tinted = tintArrow(right, wxColour(255, 10, 0, 128)).ConvertToImage();
    // Pixel (0, 3) lies in the widest row and is opaque black before tinting. Red is 0 + 255,
    // which wraps to 0 at 255 but would stay 255 if it wrapped at 256. Green is 0 + 10, and alpha
    // is the smaller of 255 and 128.
    EXPECT_EQ(tinted.GetRed(0, 3), 0);
    EXPECT_EQ(tinted.GetGreen(0, 3), 10);
    EXPECT_EQ(tinted.GetAlpha(0, 3), 128);
    // This corner lies outside the triangle, so its alpha of 0 wins over the tint's 128 and it
    // stays transparent.
    EXPECT_EQ(tinted.GetAlpha(3, 0), 0);
    const wxImage grey = navigatorArrowImage(ENavigatorArrow::GreyRight);
    EXPECT_EQ(grey.GetRed(0, 0), 0x7E);
    // Row widths of the two triangles.
    const auto widths = [](const wxImage& image) {
        std::vector<int> out;
        for (int y = 0; y < image.GetHeight(); ++y) {
            int width = 0;
            for (int x = 0; x < image.GetWidth(); ++x) {
                // Fully opaque pixels alone count, so a softened edge would make a row narrower
                // and fail the comparison.
                width += image.GetAlpha(x, y) == 255 ? 1 : 0;
            }
            out.push_back(width);
        }
        return out;
    };
    // The right arrow grows by one pixel a row up to 4 in the middle row and shrinks again. The
    // down arrow loses two pixels a row, from 7 to 1.
    EXPECT_EQ(widths(right), (std::vector<int>{1, 2, 3, 4, 3, 2, 1}));
    EXPECT_EQ(widths(navigatorArrowImage(ENavigatorArrow::Down)), (std::vector<int>{7, 5, 3, 1}));

    // An area of 4 by 20 gives no valid image, so a caller has to test IsOk before drawing. An
    // area of 10 by 6 gives one that is two pixels narrower than asked.
    EXPECT_FALSE(pressedShadow(4, 20).IsOk());
    const wxImage shadow = pressedShadow(10, 6);
    ASSERT_EQ(shadow.GetSize(), wxSize(8, 6));
    // Column 5 is far enough from the left edge to show the top shadow by itself: 134 in row 0,
    // down to 2 in row 2 and gone in row 3. Row 4 is below that, so it shows the left shadow by
    // itself: 134, then 68 one pixel further in. The last row has none.
    EXPECT_EQ(shadow.GetAlpha(5, 0), 134);
    EXPECT_EQ(shadow.GetAlpha(5, 2), 2);
    EXPECT_EQ(shadow.GetAlpha(5, 3), 0);
    EXPECT_EQ(shadow.GetAlpha(0, 4), 134);
    EXPECT_EQ(shadow.GetAlpha(1, 4), 68);
    EXPECT_EQ(shadow.GetAlpha(0, 5), 0);
}

// What the breadcrumb asked of its listener.
class CRecordingNavigatorListener : public IQuickFileSystemNavigatorPanelListener {
public:
    // Kept as text in the order of the calls, so a navigation that arrives twice shows up in the
    // size.
    std::vector<std::string> navigated;
    int editRequests = 0;
    // Stays null when the latest navigation came without a file system, which one test relies on.
    P<vanto::IFileSystem> lastFileSystem;

    void onNavigate(const P<vanto::IFileSystem>& fileSystem, const P<vanto::IIconFactory>&,
                    const P<vanto::IURI>& uri) override {
        lastFileSystem = fileSystem;
        navigated.push_back(textOf(uri));
    }
    void onEditRequested() override { ++editRequests; }
};

// The menu's own window is not part of what the virtual display gives back when it is read,
// so the menu is rendered by itself and laid over the frame's picture where it lies on the
// screen.
void pasteMenu(wxImage& frameImage, wxWindow& frame, GtkWidget* menu) {
    // The menu widget sits inside a popup window of its own, and it is that window which has a
    // place on the screen and the full size to draw.
    GtkWidget* const popup = gtk_widget_get_toplevel(menu);
    // A popup that was not yet realized has no GDK window. The picture is then left as it is.
    GdkWindow* const window = gtk_widget_get_window(popup);
    if (window == nullptr) {
        return;
    }
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    const int width = gtk_widget_get_allocated_width(popup);
    const int height = gtk_widget_get_allocated_height(popup);
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* const cr = cairo_create(surface);
    gtk_widget_draw(popup, cr);
    cairo_destroy(cr);
    // Cairo may still hold back drawing, so the surface must be flushed before its bytes are read
    // directly.
    cairo_surface_flush(surface);
    const wxPoint origin = frame.ClientToScreen(wxPoint(0, 0));
    // Rows may be padded, so they have to be stepped by the stride and not by width times four.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* const pixels = cairo_image_surface_get_data(surface);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Both origins are screen positions, and their difference moves a menu pixel into the
            // frame's picture. With the popup at x 100 and the frame's client area at x 48, column
            // 0 lands at 52.
            const int tx = x - origin.x + column;
            const int ty = y - origin.y + row;
            // The menu may hang over the frame's edge. Pixels that fall outside the picture are
            // left out, because SetRGB needs coordinates within the image.
            if (tx < 0 || ty < 0 || tx >= frameImage.GetWidth() || ty >= frameImage.GetHeight()) {
                continue;
            }
            // Cairo keeps the pixels as blue, green, red, unused.
            const unsigned char* const source = pixels + row * stride + column * 4;
            frameImage.SetRGB(tx, ty, source[2], source[1], source[0]);
        }
    }
    // The pixel pointer belongs to the surface, so this has to come after the copying.
    cairo_surface_destroy(surface);
}

// A shown frame with the breadcrumb above the tree. The frame is created by its member
// initializer, before the constructor body makes the two children, and as their parent it deletes
// them. The raw pointers are therefore valid just as long as the frame.
struct SCrumbFrame {
    wxFrame* frame =
        new wxFrame(nullptr, wxID_ANY, "Breadcrumb", wxPoint(40, 40), wxSize(560, 320));
    CQuickFileSystemNavigatorPanel* panel;
    CFilesFoldersTreeCtrl* tree;

    explicit SCrumbFrame(const P<vanto::gui::IBaseSkinProvider>& skin) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        panel = new CQuickFileSystemNavigatorPanel(frame, wxID_ANY, skin);
        tree = new CFilesFoldersTreeCtrl(frame, wxID_ANY, skin);
        // The panel keeps its own height while the tree takes the rest. The tree has no top
        // border, since the panel's bottom border already makes that gap.
        sizer->Add(panel, 0, wxEXPAND | wxALL, 8);
        sizer->Add(tree, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        frame->SetSizer(sizer);
        frame->Layout();
        // The tree and the breadcrumb follow each other, as the file dialog wires them.
        tree->addListener(panel);
        // With both directions connected, a selection in the tree sets the path and a navigation
        // in the panel moves the selection.
        panel->addListener(tree);
        frame->Show();
        gt::yieldToEvents();
    }
    ~SCrumbFrame() {
        // The two are separated while both still exist. Destroy merely queues a top-level window
        // for deletion, so pending events are run afterwards.
        tree->removeListener(panel);
        panel->removeListener(tree);
        frame->Destroy();
        gt::yieldToEvents();
    }
    CQuickFileSystemNavigatorWindow& strip() const { return *panel->getNavigatorWindow(); }

    // Hands the event straight to the strip's handler, without the real pointer. The call returns
    // after the handlers have run, so a test can check the result on its next line. The position
    // is in the strip's client coordinates.
    void mouse(wxEventType type, const wxPoint& at) const {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_x = at.x;
        event.m_y = at.y;
        event.SetEventObject(&strip());
        strip().GetEventHandler()->ProcessEvent(event);
    }
    void click(const wxPoint& at) const {
        // The move comes first because the strip tracks what lies under the pointer from motion
        // events, as a real click would also have them.
        mouse(wxEVT_MOTION, at);
        mouse(wxEVT_LEFT_DOWN, at);
        mouse(wxEVT_LEFT_UP, at);
    }
    // Waits for the tree's report of the selected folder, which sets the path.
    void selectFolder(const P<vanto::IURI>& uri) const {
        tree->selectUri(uri.get());
        // The wait ends as soon as the strip holds an item, so this suits a strip that shows no
        // path yet, as in the tests below.
        testing::waitLong([this] { return !strip().getItems().empty(); });
        // Refresh just marks the strip as dirty, while Update paints it at once. The tests read
        // the items' rectangles right after this.
        strip().Refresh();
        strip().Update();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& item : strip().getItems()) {
            // An item without an arrow is shown as "[icon]", so the leading folder icon can be
            // told from the named folders.
            out.push_back(item->hasArrow() ? item->getName().toStdString() : "[icon]");
        }
        return out;
    }
};

// Folders under "Media/", which is the single root, so paths start at "Media" and not at the
// scratch folder above it. "cover.jpg" lies among the sub-folders of "Photos" to show that files
// are left out of menus.
struct SCrumbDisk {
    CScratchFolder disk{"crumb"};
    P<CIconVolumesFileSystem> fileSystem = vanto::newObject<CIconVolumesFileSystem>();
    SCrumbDisk() {
        for (const char* entry :
             {"Media/Photos/2024/", "Media/Photos/2025/", "Media/Photos/Holiday/",
              "Media/Photos/cover.jpg", "Media/Music/", "Media/Videos/"}) {
            disk.put(entry);
        }
        fileSystem->setRoots({disk.uri("Media/")});
    }
};

TEST(Breadcrumb, FollowsTheTreeAndNavigatesOnClick) {
    SCrumbDisk d;
    SCrumbFrame f(nullptr);
    CRecordingNavigatorListener listener;
    f.panel->addListener(&listener);
    // An empty path: an empty strip without icon.
    P<vanto::IArray> none;
    vanto::newArray(none);
    f.strip().setItems(*none);
    EXPECT_TRUE(f.strip().getItems().empty());
    EXPECT_FALSE(f.strip().getLastItem());

    f.tree->addFileSystem(vanto::String("Local"), d.fileSystem.get(),
                          vanto::globalObject<vanto::IIconFactory>().get());
    f.selectFolder(d.disk.uri("Media/Photos/"));
    ASSERT_EQ(f.names(), (std::vector<std::string>{"[icon]", "Media", "Photos"}));
    const auto& items = f.strip().getItems();
    // The rectangles below mean something only once the strip has laid out its items, hence the
    // assertion.
    ASSERT_TRUE(items[1]->isLaidOut());
    // Items follow each other at their text widths plus 22 pixels.
    EXPECT_EQ(items[2]->getRect().x, items[1]->getRect().x + items[1]->getRect().width + 5);

    // Clicking the body of "Media" navigates there; the tree follows.
    const wxRect media = items[1]->getRect();
    f.click(wxPoint(media.x + 2, media.y + media.height / 2));
    ASSERT_EQ(listener.navigated.size(), 1u);
    EXPECT_EQ(listener.navigated[0], textOf(d.disk.uri("Media/")));
    EXPECT_EQ(listener.lastFileSystem.get(), d.fileSystem.get());
    // The tree was not touched directly: it moved because it listens to the panel.
    EXPECT_EQ(f.tree->GetSelection(), f.tree->findItem(*d.disk.uri("Media/")));
    EXPECT_FALSE(f.strip().isPressed());

    // The icon, the space after the last item and the band above the items ask for editing.
    const wxRect icon = items[0]->getRect();
    // The three clicks go to the strip's own handler, so the second and third still reach it after
    // the first has asked for editing.
    f.click(wxPoint(icon.x + 2, icon.y + 2));
    f.click(wxPoint(f.strip().GetClientSize().x - 5, media.y + 2));
    f.click(wxPoint(media.x + 2, 1));
    EXPECT_EQ(listener.editRequests, 3);
    // The listener is destroyed before the frame, being declared after it, so the panel must let
    // go of it here.
    f.panel->removeListener(&listener);
}

TEST(Breadcrumb, APathWithoutFolderIconStartsAtTheMargin) {
    CScratchFolder disk("crumb-plain");
    disk.put("Plain/inner/");
    // The local file system's own objects carry no icon.
    const auto fileSystem = vanto::newObject<testing::CVolumesFileSystem>();
    fileSystem->setRoots({disk.uri("Plain/")});
    SCrumbFrame f(nullptr);
    P<vanto::IArray> path;
    vanto::newArray(path);
    const P<vanto::IIconFactory> factory = vanto::globalObject<vanto::IIconFactory>();
    // The path is built by hand and given to the strip directly, so neither the tree nor its file
    // systems take part.
    path->add(vanto::newObject<CQuickFileSystemNavigatorItem>(vanto::String("Plain"), fileSystem,
                                                              factory, disk.uri("Plain/").get())
                  .get());
    path->add(vanto::newObject<CQuickFileSystemNavigatorItem>(
                  vanto::String("inner"), fileSystem, factory, disk.uri("Plain/inner/").get())
                  .get());
    f.strip().setItems(*path);
    f.strip().Refresh();
    f.strip().Update();
    gt::yieldToEvents();
    // No "[icon]" comes first here. The first named item therefore starts right at the margin.
    ASSERT_EQ(f.names(), (std::vector<std::string>{"Plain", "inner"}));
    EXPECT_EQ(f.strip().getItems()[0]->getRect().x, CQuickFileSystemNavigatorWindow::kMargin);
    EXPECT_EQ(f.strip().getItems()[0]->getArrowRect().width, 12);
}

TEST(Breadcrumb, SubFolderMenuHoldsAtMostAThousandFolders) {
    CScratchFolder disk("crumb-many");
    // Three folders more than the limit, so that the cut is really reached.
    for (int i = 0; i < 1003; ++i) {
        std::filesystem::create_directories(disk.path() / "Big" / ("f" + std::to_string(i)));
    }
    // The name sorts before "f0", so in a list ordered by name it would be within the first
    // thousand if files were let in.
    disk.put("Big/a-file.txt");
    const auto fileSystem = vanto::newObject<testing::CVolumesFileSystem>();
    fileSystem->setRoots({disk.uri("Big/")});
    SCrumbFrame f(nullptr);
    const P<vanto::IIconFactory> factory = vanto::globalObject<vanto::IIconFactory>();
    const auto big = vanto::newObject<CQuickFileSystemNavigatorItem>(
        vanto::String("Big"), fileSystem, factory, disk.uri("Big/").get());
    wxMenu menu;
    // The menu is filled but not shown, which keeps this test free of a running popup.
    f.strip().fillSubFolderMenu(*big, menu);
    EXPECT_EQ(menu.GetMenuItemCount(), 1000u);
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        EXPECT_NE(item->GetItemLabelText(), "a-file.txt");
    }
    // The ids follow the positions without gaps, so position 999, the last one, has the first id
    // plus 999.
    EXPECT_EQ(menu.FindItemByPosition(999)->GetId(),
              CQuickFileSystemNavigatorWindow::kFirstMenuId + 999);

    // The root entry of a file system (an empty URI) lists the first root.
    const auto rootEntry = vanto::newObject<CQuickFileSystemNavigatorItem>(
        vanto::String("Local"), fileSystem, factory, vanto::newObject<vanto::CURI>().get());
    wxMenu rootMenu;
    f.strip().fillSubFolderMenu(*rootEntry, rootMenu);
    // A thousand again, and not one, shows that the entry leads into the root itself instead of
    // naming it.
    EXPECT_EQ(rootMenu.GetMenuItemCount(), 1000u);
}

TEST(Breadcrumb, TypedLocationsNavigateOrStayInTheField) {
    SCrumbDisk d;
    SCrumbFrame f(nullptr);
    CRecordingNavigatorListener listener;
    f.panel->addListener(&listener);
    f.tree->addFileSystem(vanto::String("Local"), d.fileSystem.get(),
                          vanto::globalObject<vanto::IIconFactory>().get());
    f.selectFolder(d.disk.uri("Media/Music/"));

    // A click on the empty part turns the strip into a field holding the current path.
    f.click(wxPoint(f.strip().GetClientSize().x - 5, 8));
    ASSERT_TRUE(f.panel->isEditing());
    // This reference is used again after the field was closed and reopened, so the test needs the
    // panel to keep the same control.
    wxTextCtrl& field = *f.panel->getTextField();
    // The field shows a local path with its closing slash, not a URI.
    EXPECT_EQ(field.GetValue().ToStdString(), (d.disk.path() / "Media/Music/").string());

    const auto enter = [&](const std::string& text) {
        // ChangeValue sets the text without sending a text event, so the handlers see just the
        // Enter sent below.
        field.ChangeValue(wxString::FromUTF8(text));
        wxCommandEvent event(wxEVT_TEXT_ENTER, field.GetId());
        event.SetEventObject(&field);
        field.GetEventHandler()->ProcessEvent(event);
    };
    enter((d.disk.path() / "Media/nothing").string());
    EXPECT_TRUE(f.panel->isEditing());
    long from = 0;
    long to = 0;
    field.GetSelection(&from, &to);
    // After a refused location the whole text is selected, so that the next typing replaces it.
    EXPECT_EQ(to - from, static_cast<long>(field.GetValue().length()));
    EXPECT_TRUE(listener.navigated.empty());

    // Typed without a closing slash. The tree still finds its "Media/Videos/" entry below.
    enter((d.disk.path() / "Media/Videos").string());
    EXPECT_FALSE(f.panel->isEditing());
    ASSERT_EQ(listener.navigated.size(), 1u);
    EXPECT_EQ(listener.navigated[0],
              textOf(CScratchFolder::uriOfPath((d.disk.path() / "Media/Videos").string())));
    // A typed location comes without file system; the tree, a listener too, follows it.
    EXPECT_TRUE(listener.lastFileSystem == nullptr);
    EXPECT_EQ(f.tree->GetSelection(), f.tree->findItem(*d.disk.uri("Media/Videos/")));

    // Escape leaves the field without navigating.
    f.click(wxPoint(f.strip().GetClientSize().x - 5, 8));
    ASSERT_TRUE(f.panel->isEditing());
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    field.GetEventHandler()->ProcessEvent(escape);
    EXPECT_FALSE(f.panel->isEditing());
    // Still the one navigation from before, so Escape added none.
    EXPECT_EQ(listener.navigated.size(), 1u);
    f.panel->removeListener(&listener);
}

TEST(Breadcrumb, ArrowMenuListsSubFoldersAndNavigates) {
    SCrumbDisk d;
    SCrumbFrame f(testing::defaultSkin());
    CRecordingNavigatorListener listener;
    f.panel->addListener(&listener);
    f.tree->addFileSystem(vanto::String("Local"), d.fileSystem.get(),
                          vanto::globalObject<vanto::IIconFactory>().get());
    f.tree->Expand(f.tree->findItem(*d.disk.uri("Media/Photos/")));
    f.selectFolder(d.disk.uri("Media/Photos/"));
    ASSERT_EQ(f.names(), (std::vector<std::string>{"[icon]", "Media", "Photos"}));
    const wxRect arrow = f.strip().getItems()[2]->getArrowRect();

    // While the menu is open: look at it, then choose its first entry with the keyboard.
    std::vector<std::string> entries;
    int withIcons = 0;
    bool shot = false;
    wxTimer driver;
    wxMenu* openMenu = nullptr;
    // Pressing the arrow runs the menu in a loop of its own, so the test cannot go on until it
    // closes. The checks of the open menu therefore hang on events: this handler copies the labels
    // and starts the timer, and the timer's handler takes the picture and makes the choice.
    f.strip().Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        openMenu = event.GetMenu();
        if (openMenu != nullptr) {
            for (const wxMenuItem* item : openMenu->GetMenuItems()) {
                entries.push_back(item->GetItemLabelText().ToStdString());
                withIcons += item->GetBitmap().IsOk() ? 1 : 0;
            }
        }
        // One shot, with time for the menu to be drawn before the picture is taken.
        driver.StartOnce(1500);
        // Lets the other handlers of this event run as well.
        event.Skip();
    });
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        EXPECT_TRUE(f.strip().isMenuOpen());
        wxImage image = gt::captureWindow(*f.frame);
        if (openMenu != nullptr) {
            pasteMenu(image, *f.frame, openMenu->m_menu);
        }
        gt::saveScreenshot(image, "breadcrumb");
        shot = true;
        // The first entry, as the user picks it: down, then return.
        wxUIActionSimulator keys;
        keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
        // Simulated keys arrive through the display, so they need a moment before the events are
        // handled.
        wxMilliSleep(100);
        gt::yieldToEvents();
        // A menu the simulated keys did not reach is closed by hand, so the test ends.
        if (f.strip().isMenuOpen() && openMenu != nullptr) {
            // Popping down chooses no entry, so the test would then fail at the count of
            // navigations instead of hanging.
            gtk_menu_popdown(GTK_MENU(openMenu->m_menu));
        }
    });
    {
        // Simulated keys go to whatever has the focus, so the lock is held for as long as the menu
        // is open.
        gt::CInputLock input;
        f.mouse(wxEVT_MOTION, wxPoint(arrow.x + 4, arrow.y + arrow.height / 2));
        EXPECT_TRUE(f.strip().isHotOnArrow());
        // Returns after the menu has closed. By then the timer's handler has run and the choice
        // was made.
        f.mouse(wxEVT_LEFT_DOWN, wxPoint(arrow.x + 4, arrow.y + arrow.height / 2));
    }
    // If this fails, the timer's handler did not run, so the checks inside it did not either.
    EXPECT_TRUE(shot);
    // Sub-folders only, in the file system's order of names; files never appear.
    std::vector<std::string> sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"2024", "2025", "Holiday"}));
    // Each entry carries its folder's icon (the desktop decides whether menus show icons).
    EXPECT_EQ(withIcons, 3);
    EXPECT_FALSE(f.strip().isMenuOpen());
    // No item stays highlighted once the menu is closed.
    EXPECT_EQ(f.strip().getHotIndex(), -1);
    ASSERT_EQ(listener.navigated.size(), 1u);
    EXPECT_EQ(listener.navigated[0], textOf(d.disk.uri("Media/Photos/" + entries.front() + "/")));
    EXPECT_EQ(f.tree->GetSelection(),
              f.tree->findItem(*d.disk.uri("Media/Photos/" + entries.front() + "/")));
    f.panel->removeListener(&listener);
}

}  // namespace
}  // namespace common::components::wx
