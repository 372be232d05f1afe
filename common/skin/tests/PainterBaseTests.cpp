/*
 * Tests the parts that painters share, without looking at finished controls: the bitmap cache, the
 * fading of bitmaps, colour choice, label text, and the default handling of messages. Messages are
 * filled in by hand and passed straight to processMessage, which reports through "handled" whether
 * the control's own handling should be skipped and writes answers such as colours back into the
 * message. The last test registers plain GTK labels in the global window map as if they were a
 * list and a label, and follows which notifications are sent back to their source.
 */
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include "common/skin/GlobalBitmapCache.h"
#include "common/skin/NotifyCodes.h"
#include "common/skin/SkinHooks.h"
#include "common/skin/WindowMap.h"
#include "common/skin/WindowPainters.h"
#include "common/skin/tests/SkinSceneSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin {
namespace {

using testing::CTestSkin;
using vanto::gui::EColor;

TEST(GlobalBitmapCache, GrowsToTheLargestSizeAndNeverShrinks) {
    CGlobalBitmapCache cache;
    struct Row {
        wxSize asked;
        wxSize held;
    };
    // The rows run in order on one cache, and each builds on the one before. Width and height grow
    // separately: 300x100 widens 256x256 to 300x256, 100x400 then raises only the height to 400,
    // and 20x20 changes nothing.
    const Row rows[] = {
        {{100, 50}, {256, 256}},
        {{300, 100}, {300, 256}},
        {{100, 400}, {300, 400}},
        {{20, 20}, {300, 400}},
    };
    for (const Row& row : rows) {
        const wxBitmap* bitmap = cache.getBitmap(row.asked);
        EXPECT_EQ(bitmap->GetSize(), row.held) << row.asked.x << "x" << row.asked.y;
    }
}

TEST(SkinnedPainterBase, FadesAndMakesTransparentBitmaps) {
    wxImage picture(2, 1);
    // wxImage has no alpha channel until this call, and SetAlpha needs one. The depth of 32 below
    // keeps the channel in the bitmap.
    picture.InitAlpha();
    picture.SetAlpha(0, 0, 200);
    picture.SetAlpha(1, 0, 255);
    const wxBitmap source(picture, 32);
    struct Row {
        double factor;
        int first;
        int second;
    };
    // Alpha is multiplied by the factor and cut to a whole number: 255 * 0.5 = 127.5 gives 127.
    // Factors outside 0 to 1 are clamped, so 2.0 leaves 200 and 255 as they are and -1.0 gives 0.
    const Row rows[] = {{0.5, 100, 127}, {2.0, 200, 255}, {-1.0, 0, 0}};
    for (const Row& row : rows) {
        // fadeBitmap returns a new bitmap that the caller owns, hence the unique_ptr. For a null
        // or invalid source it returns null, as checked below.
        const std::unique_ptr<wxBitmap> faded(CSkinnedPainterBase::fadeBitmap(&source, row.factor));
        ASSERT_NE(faded, nullptr);
        const wxImage result = faded->ConvertToImage();
        EXPECT_EQ(result.GetAlpha(0, 0), row.first) << row.factor;
        EXPECT_EQ(result.GetAlpha(1, 0), row.second) << row.factor;
    }
    EXPECT_EQ(CSkinnedPainterBase::fadeBitmap(nullptr, 0.5), nullptr);
    const wxBitmap invalid;
    EXPECT_EQ(CSkinnedPainterBase::fadeBitmap(&invalid, 0.5), nullptr);

    const std::unique_ptr<wxBitmap> clear(CSkinnedPainterBase::createTransparentBitmap(3, 2));
    const wxImage empty = clear->ConvertToImage();
    ASSERT_TRUE(empty.HasAlpha());
    EXPECT_EQ(empty.GetSize(), wxSize(3, 2));
    EXPECT_EQ(empty.GetAlpha(2, 1), 0);
}

TEST(SkinnedPainterBase, AnswersColoursTextsAndStateMessages) {
    testing::SSkinScene scene;
    auto* notebook = new wxNotebook(scene.panel, wxID_ANY, wxPoint(0, 60), wxSize(200, 120));
    auto* page = new wxPanel(notebook);
    notebook->AddPage(page, "Page");
    auto* inside = new wxStaticText(page, wxID_ANY, "Inside");
    auto* outside = new wxStaticText(scene.panel, wxID_ANY, "A&&B & &Quit", wxPoint(0, 0));
    scene.show();
    CSkinnedDummyPainter painter(scene.testSkin);
    CTestSkin& skin = *scene.testSkin;

    EXPECT_EQ(painter.getBackgroundColour(outside->GetHandle(), EColor::FormBackground),
              skin.colour(EColor::FormBackground));
    // Inside a notebook page the form's background is replaced by that of the tab sheet, so that
    // labels blend in with the page. Only FormBackground is exchanged; ButtonFont stays the same
    // for this window.
    EXPECT_EQ(painter.getBackgroundColour(inside->GetHandle(), EColor::FormBackground),
              skin.colour(EColor::TabsheetBackground));
    EXPECT_EQ(painter.getBackgroundColour(inside->GetHandle(), EColor::ButtonFont),
              skin.colour(EColor::ButtonFont));

    // Child labels and edits get their colours; labels "FormBackground" also in a notebook.
    struct Row {
        EMessage kind;
        EColor foreground;
        EColor background;
    };
    const Row rows[] = {{EMessage::CtlColorEdit, EColor::EditForeground, EColor::EditBackground},
                        {EMessage::CtlColorStatic, EColor::FormForeground, EColor::FormBackground}};
    for (const Row& row : rows) {
        SSkinMessage question;
        question.kind = row.kind;
        bool handled = false;
        painter.processMessage(inside->GetHandle(), question, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(question.foreground, skin.colour(row.foreground));
        EXPECT_EQ(question.background, skin.colour(row.background));
    }

    // Every "&" goes, doubled ones too.
    EXPECT_EQ(painter.getWindowText(outside->GetHandle()), "AB  Quit");

    // Focus repaints and still lets the control handle it; enabling is the painter's.
    struct StateRow {
        EMessage kind;
        bool handled;
    };
    for (const StateRow& row :
         {StateRow{EMessage::SetFocus, false}, StateRow{EMessage::Enable, true},
          StateRow{EMessage::EraseBackground, true}, StateRow{EMessage::MouseMove, false}}) {
        SSkinMessage message;
        message.kind = row.kind;
        bool handled = false;
        CSkinnedPanelPainter panelPainter(scene.testSkin);
        // The qualified name switches off virtual dispatch, so this runs the base class's handling
        // even if the panel painter overrides it. The cast gives access through the base type.
        static_cast<CSkinnedPainterBase&>(panelPainter)
            .CSkinnedPainterBase::processMessage(outside->GetHandle(), message, handled);
        EXPECT_EQ(handled, row.handled) << static_cast<int>(row.kind);
    }
}

// The window procedure is passed as a plain function pointer and cannot capture anything, so it
// reaches the test's vector through this global. It is valid only while that test runs.
std::vector<std::string>* g_seen = nullptr;

MessageResult listOwnProc(WindowHandle, SSkinMessage& message) {
    g_seen->push_back("list " + std::to_string(message.code));
    return 5;
}

TEST(SkinnedPainterBase, SendsListNotificationsBackToTheView) {
    // Has to come before the first gtk_label_new, since GTK widgets cannot be created before GTK
    // is set up.
    testing::prepareSkinTests();
    std::vector<std::string> seen;
    g_seen = &seen;
    const auto skin = vanto::newObject<CTestSkin>();
    auto override = std::make_shared<CBaseSkinMessageOverride>();
    // New GTK widgets carry a floating reference. Sinking it makes the test an owner, which is why
    // each widget needs the g_object_unref at the end.
    GtkWidget* list = g_object_ref_sink(gtk_label_new("list"));
    GtkWidget* label = g_object_ref_sink(gtk_label_new("label"));
    // Both widgets get the same procedure and differ only in the painter kind, so the kind alone
    // decides whether a notification is sent back.
    CWindowMap::instance().set(
        list, std::make_shared<CProcMapping>(&listOwnProc, override, skin, EPainterKind::ListView));
    CWindowMap::instance().set(
        label, std::make_shared<CProcMapping>(&listOwnProc, override, skin, EPainterKind::Label));
    CSkinnedDummyPainter parent(skin);
    struct Row {
        WindowHandle source;
        std::int32_t code;
        bool handled;
        bool reachesView;
    };
    // Custom draw and header tracking go to the view and count as handled. The two label edit
    // codes reach the view as well but stay unhandled, so the usual processing still follows.
    // Another code, or a source that is not a list view, is not sent back at all.
    const Row rows[] = {
        {list, kNotifyCustomDraw, true, true},
        {list, kNotifyHeaderTrack, true, true},
        {list, kNotifyListEndLabelEdit, false, true},
        {list, kNotifyTreeEndLabelEdit, false, true},
        {list, -2, false, false},
        {label, kNotifyCustomDraw, false, false},
    };
    for (const Row& row : rows) {
        seen.clear();
        SSkinMessage notify;
        notify.kind = EMessage::Notify;
        notify.source = row.source;
        notify.code = row.code;
        bool handled = false;
        parent.processMessage(nullptr, notify, handled);
        EXPECT_EQ(handled, row.handled) << row.code;
        EXPECT_EQ(!seen.empty(), row.reachesView) << row.code;
    }
    // Destroying comes first, while the test's references still keep the objects alive; the unrefs
    // then give those references up.
    gtk_widget_destroy(list);
    gtk_widget_destroy(label);
    g_object_unref(list);
    g_object_unref(label);
    g_seen = nullptr;
}

}  // namespace
}  // namespace common::skin
