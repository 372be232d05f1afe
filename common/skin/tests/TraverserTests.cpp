#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include "common/skin/SkinnableControl.h"
#include "common/skin/SkinnedPainterBase.h"
#include "common/skin/WindowMap.h"
#include "common/skin/tests/SkinSceneSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin {
namespace {

namespace gui = vanto::gui::win32::testing;
using testing::SSkinScene;
using vanto::gui::EColor;

// The kind the window map records for a widget; -1 for a widget that is not skinned.
int kindOf(WindowHandle window) {
    const auto mapping = CWindowMap::instance().find(window);
    return mapping ? static_cast<int>(mapping->m_kind) : -1;
}

int kindOf(const wxWindow* window) {
    return kindOf(window->GetHandle());
}

class CSelfSkinningPanel : public wxPanel, public ISkinnableControl {
public:
    explicit CSelfSkinningPanel(wxWindow* parent) : wxPanel(parent) {}
    bool isSelfSkinning() override { return true; }
};

std::vector<GtkWidget*> gtkRadioButtonsIn(GtkWidget* widget) {
    std::vector<GtkWidget*> found;
    if (GTK_IS_RADIO_BUTTON(widget)) {
        found.push_back(widget);
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* item = children; item != nullptr; item = item->next) {
            const auto inside = gtkRadioButtonsIn(GTK_WIDGET(item->data));
            found.insert(found.end(), inside.begin(), inside.end());
        }
        g_list_free(children);
    }
    return found;
}

TEST(SkinTraverser, GivesEveryKindOfWxWindowItsHooks) {
    SSkinScene scene({640, 480});
    wxWindow* p = scene.panel;
    auto* button = new wxButton(p, wxID_ANY, "Burn", wxPoint(0, 0));
    auto* toggle = new wxToggleButton(p, wxID_ANY, "Loop", wxPoint(100, 0));
    auto* bitmapButton = new wxBitmapButton(p, wxID_ANY, wxBitmap(16, 16), wxPoint(200, 0));
    auto* check = new wxCheckBox(p, wxID_ANY, "Verify", wxPoint(0, 40));
    auto* radio = new wxRadioButton(p, wxID_ANY, "Close", wxPoint(100, 40));
    auto* label = new wxStaticText(p, wxID_ANY, "Label", wxPoint(200, 40));
    const wxString items[] = {"One", "Two"};
    auto* choice = new wxChoice(p, wxID_ANY, wxPoint(0, 80), wxDefaultSize, 2, items);
    auto* text = new wxTextCtrl(p, wxID_ANY, "Text", wxPoint(150, 80));
    auto* gauge = new wxGauge(p, wxID_ANY, 100, wxPoint(300, 80));
    auto* slider = new wxSlider(p, wxID_ANY, 5, 0, 10, wxPoint(0, 120), wxSize(150, -1));
    auto* line = new wxStaticLine(p, wxID_ANY, wxPoint(200, 120), wxSize(100, 2));
    auto* box = new wxStaticBox(p, wxID_ANY, "Box", wxPoint(320, 120), wxSize(100, 60));
    auto* radioBox = new wxRadioBox(p, wxID_ANY, "Speed", wxPoint(0, 200), wxDefaultSize, 2, items);
    auto* notebook = new wxNotebook(p, wxID_ANY, wxPoint(200, 200), wxSize(200, 120));
    auto* page = new wxPanel(notebook);
    notebook->AddPage(page, "Page");
    auto* listBox = new wxListBox(p, wxID_ANY, wxPoint(420, 200), wxSize(100, 60), 2, items);
    auto* tree = new wxTreeCtrl(p, wxID_ANY, wxPoint(420, 280), wxSize(100, 80));
    auto* list = new wxListCtrl(p, wxID_ANY, wxPoint(0, 340), wxSize(200, 80), wxLC_REPORT);
    list->InsertColumn(0, "Name");
    auto* status = scene.frame->CreateStatusBar();
    scene.show();
    scene.skin();

    struct Row {
        const char* name;
        wxWindow* window;
        int kind;
    };
    const Row rows[] = {
        {"button", button, int(EPainterKind::Button)},
        {"toggle button", toggle, int(EPainterKind::Button)},
        {"bitmap button", bitmapButton, -1},
        {"check box", check, int(EPainterKind::CheckBox)},
        {"radio button", radio, int(EPainterKind::RadioButton)},
        {"label", label, int(EPainterKind::Label)},
        {"choice", choice, int(EPainterKind::Choice)},
        {"text", text, int(EPainterKind::Edit)},
        {"gauge", gauge, int(EPainterKind::ProgressBar)},
        {"slider", slider, int(EPainterKind::TrackBar)},
        {"static line", line, int(EPainterKind::StaticLine)},
        {"static box", box, int(EPainterKind::GroupBox)},
        {"radio box", radioBox, int(EPainterKind::GroupBox)},
        {"notebook", notebook, int(EPainterKind::Notebook)},
        {"notebook page", page, int(EPainterKind::Dummy)},
        {"list box", listBox, int(EPainterKind::ListBox)},
        {"tree", tree, int(EPainterKind::TreeView)},
        {"status bar", status, int(EPainterKind::StatusBar)},
        {"panel", scene.panel, int(EPainterKind::Dummy)},
        {"frame", scene.frame, int(EPainterKind::Dummy)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(kindOf(row.window), row.kind) << row.name;
    }
    // The list control's own windows: the list and its header.
    std::vector<int> listKinds;
    for (const wxWindow* child : list->GetChildren()) {
        listKinds.push_back(kindOf(child));
    }
    std::sort(listKinds.begin(), listKinds.end());
    EXPECT_EQ(listKinds,
              (std::vector<int>{int(EPainterKind::ListView), int(EPainterKind::ListViewHeader)}));
    const auto radios = gtkRadioButtonsIn(radioBox->GetHandle());
    ASSERT_EQ(radios.size(), 2u);
    for (GtkWidget* widget : radios) {
        EXPECT_EQ(kindOf(widget), int(EPainterKind::RadioButton));
    }

    // Fonts and colours.
    testing::CTestSkin& skin = *scene.testSkin;
    EXPECT_EQ(button->GetFont().GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(button->GetFont().GetPointSize(), 9);
    EXPECT_EQ(scene.panel->GetBackgroundColour(), skin.colour(EColor::FormBackground));
    EXPECT_EQ(page->GetBackgroundColour(), skin.colour(EColor::TabsheetBackground));
    EXPECT_EQ(bitmapButton->GetForegroundColour(), skin.colour(EColor::FormForeground));
    EXPECT_EQ(tree->GetBackgroundColour(), skin.colour(EColor::ListViewBackground));
    // Edits take the colours their parent's painter answers.
    EXPECT_EQ(text->GetBackgroundColour(), skin.colour(EColor::EditBackground));
    EXPECT_EQ(text->GetForegroundColour(), skin.colour(EColor::EditForeground));
    EXPECT_GE(slider->GetMinSize().y, 16);
    EXPECT_EQ(slider->GetMinSize().y, slider->GetMaxSize().y);

    // Unskinning gives every window of the tree back, also the radio box's buttons.
    unskinWindow(scene.frame);
    for (const Row& row : rows) {
        EXPECT_EQ(kindOf(row.window), -1) << row.name;
    }
    for (const wxWindow* child : list->GetChildren()) {
        EXPECT_EQ(kindOf(child), -1);
    }
    for (GtkWidget* widget : radios) {
        EXPECT_EQ(kindOf(widget), -1);
    }
}

TEST(SkinTraverser, LeavesSelfSkinningAndExcludedWindowsButSkinsTheirChildren) {
    SSkinScene scene;
    auto* self = new CSelfSkinningPanel(scene.panel);
    self->SetPosition(wxPoint(0, 0));
    self->SetBackgroundColour(*wxRED);
    auto* selfChild = new wxButton(self, wxID_ANY, "Inside");
    auto* excluded = new wxPanel(scene.panel, wxID_ANY, wxPoint(0, 120), wxSize(100, 100));
    excluded->SetBackgroundColour(*wxGREEN);
    auto* excludedLabel = new wxStaticText(excluded, wxID_ANY, "Kept", wxPoint(0, 0));
    const wxFont labelFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    auto* keptLabel = new wxStaticText(scene.panel, wxID_ANY, "Own font", wxPoint(200, 0));
    keptLabel->SetFont(labelFont);
    auto* excludedButton = new wxButton(excluded, wxID_ANY, "Child", wxPoint(0, 40));
    scene.show();
    scene.traverser->excludeWindows({excluded, keptLabel});
    scene.skin();

    EXPECT_EQ(kindOf(self), -1);
    EXPECT_EQ(self->GetBackgroundColour(), *wxRED);
    EXPECT_EQ(kindOf(selfChild), int(EPainterKind::Button));
    EXPECT_EQ(kindOf(excluded), -1);
    EXPECT_EQ(excluded->GetBackgroundColour(), *wxGREEN);
    EXPECT_EQ(kindOf(excludedLabel), int(EPainterKind::Label));
    EXPECT_EQ(kindOf(excludedButton), int(EPainterKind::Button));
    EXPECT_EQ(kindOf(keptLabel), -1);
    EXPECT_EQ(keptLabel->GetFont().GetPointSize(), 14);

    // A second pass skins nothing twice: every record stays the one made first.
    const auto first = CWindowMap::instance().find(selfChild->GetHandle());
    const std::size_t size = CWindowMap::instance().size();
    scene.skin();
    EXPECT_EQ(CWindowMap::instance().size(), size);
    EXPECT_EQ(CWindowMap::instance().find(selfChild->GetHandle()), first);
    unskinWindow(scene.frame);
}

TEST(SkinTraverser, AWindowThatGoesTakesItsRecordWithIt) {
    SSkinScene scene;
    auto* button = new wxButton(scene.panel, wxID_ANY, "Gone");
    auto* tree = new wxTreeCtrl(scene.panel, wxID_ANY, wxPoint(0, 60), wxSize(100, 80));
    scene.show();
    scene.skin();
    const WindowHandle handle = button->GetHandle();
    const WindowHandle treeHandle = tree->GetHandle();
    const std::size_t size = CWindowMap::instance().size();
    ASSERT_TRUE(CWindowMap::instance().contains(handle));
    ASSERT_TRUE(CWindowMap::instance().contains(treeHandle));
    button->Destroy();
    // A window that wx draws loses its pushed hook before wx checks that none is left.
    tree->Destroy();
    gui::yieldToEvents();
    EXPECT_FALSE(CWindowMap::instance().contains(handle));
    EXPECT_FALSE(CWindowMap::instance().contains(treeHandle));
    EXPECT_EQ(CWindowMap::instance().size(), size - 2);

    // A new window is skinned afresh, whatever address its widget has.
    auto* fresh = new wxButton(scene.panel, wxID_ANY, "New");
    EXPECT_EQ(kindOf(fresh), -1);
    scene.skin();
    EXPECT_EQ(kindOf(fresh), int(EPainterKind::Button));
    // Unskinning the tree touches live windows only.
    unskinWindow(scene.frame);
    EXPECT_EQ(kindOf(fresh), -1);
}

TEST(SkinTraverser, SkinsGtkWidgetsByTheirType) {
    testing::prepareSkinTests();
    const auto skin = vanto::newObject<testing::CTestSkin>();
    CBaseSkinTraverser traverser(std::make_shared<CBaseSkinMessageOverride>(), skin);
    GtkWidget* box = g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
    GtkListStore* listModel = gtk_list_store_new(1, G_TYPE_STRING);
    GtkTreeStore* treeModel = gtk_tree_store_new(1, G_TYPE_STRING);
    GtkWidget* frame = gtk_frame_new("Group");
    GtkWidget* inFrame = gtk_check_button_new_with_label("In the group");
    gtk_container_add(GTK_CONTAINER(frame), inFrame);
    struct Row {
        const char* name;
        GtkWidget* widget;
        int kind;
    };
    const Row rows[] = {
        {"push button", gtk_button_new_with_label("Push"), int(EPainterKind::Button)},
        {"toggle button", gtk_toggle_button_new_with_label("Toggle"), int(EPainterKind::Button)},
        {"check button", gtk_check_button_new_with_label("Check"), int(EPainterKind::CheckBox)},
        {"radio button", gtk_radio_button_new_with_label(nullptr, "Radio"),
         int(EPainterKind::RadioButton)},
        {"frame", frame, int(EPainterKind::GroupBox)},
        {"label", gtk_label_new("Label"), int(EPainterKind::Label)},
        {"entry", gtk_entry_new(), int(EPainterKind::Edit)},
        {"spin button", gtk_spin_button_new_with_range(0, 10, 1), int(EPainterKind::UpDownControl)},
        {"combo box", gtk_combo_box_text_new(), int(EPainterKind::Choice)},
        {"progress bar", gtk_progress_bar_new(), int(EPainterKind::ProgressBar)},
        {"scale", gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 10, 1),
         int(EPainterKind::TrackBar)},
        {"list view", gtk_tree_view_new_with_model(GTK_TREE_MODEL(listModel)),
         int(EPainterKind::ListView)},
        {"tree view", gtk_tree_view_new_with_model(GTK_TREE_MODEL(treeModel)),
         int(EPainterKind::TreeView)},
        {"image", gtk_image_new(), -1},
    };
    for (const Row& row : rows) {
        gtk_container_add(GTK_CONTAINER(box), row.widget);
    }
    traverser.skinNativeWindow(box);
    for (const Row& row : rows) {
        EXPECT_EQ(kindOf(row.widget), row.kind) << row.name;
    }
    EXPECT_EQ(kindOf(inFrame), int(EPainterKind::CheckBox));
    EXPECT_EQ(kindOf(box), -1);
    gtk_widget_destroy(box);
    g_object_unref(box);
    g_object_unref(listModel);
    g_object_unref(treeModel);
}

TEST(SkinTraverser, RewrapsLabelsWhoseFontChanged) {
    SSkinScene scene;
    const wxFont large(16, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    auto* joined = new wxStaticText(scene.panel, wxID_ANY, "Insert a blank disc\ninto the drive",
                                    wxPoint(0, 0));
    auto* kept = new wxStaticText(scene.panel, wxID_ANY, "The disc is full.\nInsert another",
                                  wxPoint(0, 80));
    joined->SetFont(large);
    kept->SetFont(large);
    scene.show();
    scene.skin();
    // One paragraph, wrapped again at the width of its longest line in the skin's font: the
    // break no longer falls where the author put it.
    EXPECT_EQ(joined->GetLabel().Find("disc\ninto"), wxNOT_FOUND) << joined->GetLabel();
    EXPECT_NE(kept->GetLabel().Find("full.\n"), wxNOT_FOUND) << kept->GetLabel();
    unskinWindow(scene.frame);
}

TEST(SkinTraverser, JoinsStaticTextLinesExceptAfterSentences) {
    struct Row {
        const char* label;
        const char* joined;
    };
    const Row rows[] = {
        {"Insert a disc\ninto the drive", "Insert a disc into the drive"},
        {"The disc is full.\nInsert another one", "The disc is full.\nInsert another one"},
        {"Ready?\nGo", "Ready?\nGo"},
        {"Note:\nnothing", "Note:\nnothing"},
        {"(optional)\nnext", "(optional)\nnext"},
        {"First\n\nSecond", "First \nSecond"},
        {"Trailing.  \nblanks", "Trailing. \nblanks"},
        {"\nLeading", " Leading"},
        {"Windows\r\nline ends", "Windows line ends"},
        {"many    blanks", "many blanks"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(joinStaticTextLines(row.label), wxString(row.joined)) << row.label;
    }
}

}  // namespace
}  // namespace common::skin
