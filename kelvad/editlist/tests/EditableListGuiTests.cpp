// The editable list as a real window: clicks open the editor over the cell, typed characters
// reach the owner as text reports, the editor grows and closes with Escape.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

#include "common/components/wx/tests/FolderTestSupport.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "kelvad/editlist/EditableListCtrl.h"
#include "kelvad/editlist/InPlaceEdit.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/WxText.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::CInputLock;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

constexpr int kListId = 1102;

struct SReport {
    wxWindow* from;
    int idFrom;
    long item;
    int column;
    std::u16string text;
};

// A track list as the ripping page shows it; the page takes each report into the cell.
class CTrackListFrame : public wxFrame {
public:
    CTrackListFrame()
        : wxFrame(nullptr, wxID_ANY, "Tarnwell Suite - Tracks", wxPoint(40, 40), wxSize(560, 260)) {
        auto* const page = new wxPanel(this);
        list = new CEditableListCtrl(page, kListId);
        list->AppendColumn("Nr", wxLIST_FORMAT_RIGHT, 40);
        list->AppendColumn("Title", wxLIST_FORMAT_LEFT, 230);
        list->AppendColumn("Artist", wxLIST_FORMAT_LEFT, 180);
        list->AppendColumn("Length", wxLIST_FORMAT_RIGHT, 70);
        const char* const tracks[][3] = {{"Harbour Lights", "The Lanterns", "3:41"},
                                         {"Track 2", "The Lanterns", "4:05"},
                                         {"Slow Tide", "Mara Vell", "5:12"},
                                         {"Paper Boats", "Mara Vell", "2:58"}};
        for (long row = 0; row < 4; ++row) {
            list->InsertItem(row, wxString::Format("%ld", row + 1));
            for (int column = 0; column < 3; ++column) {
                list->SetItem(row, column + 1, tracks[row][column]);
            }
        }
        auto* const sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, wxSizerFlags(1).Expand().Border(wxALL, 8));
        page->SetSizer(sizer);
        page->Bind(EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
            if (event.getMessage() != kMsgCellTextChanged || event.getWParam() != kListId) {
                event.Skip();
                return;
            }
            const auto* const record = reinterpret_cast<const SListCellText*>(
                static_cast<std::intptr_t>(event.getLParam()));
            reports.push_back({record->from, record->idFrom, record->item, record->column,
                               std::u16string(record->text, record->textLength)});
            const std::u16string& text = reports.back().text;
            list->SetItem(record->item, record->column,
                          wxutil::toWxString(
                              vanto::String(text.data(), static_cast<std::int32_t>(text.size()))));
        });
    }

    CInPlaceEdit* Editor() const {
        for (wxWindow* child : list->GetChildren()) {
            if (auto* const editor = dynamic_cast<CInPlaceEdit*>(child)) {
                return editor;
            }
        }
        return nullptr;
    }

    CEditableListCtrl* list = nullptr;
    std::vector<SReport> reports;
};

TEST(EditableListGui, ClicksTypingAndEscape) {
    const auto skin = common::components::wx::testing::defaultSkin();
    common::skin::CBaseSkinTraverser traverser(
        std::make_shared<common::skin::CBaseSkinMessageOverride>(), skin);
    auto* const frame = new CTrackListFrame;
    traverser.skinWindow(frame);
    frame->Show();
    frame->Raise();
    yieldToEvents();
    CEditableListCtrl& list = *frame->list;
    list.SetFocus();
    list.SetItemState(1, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                      wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    yieldToEvents();

    // The first click remembers the cell, the second opens the editor over it.
    list.OnCellClick(1, 1);
    yieldToEvents();
    EXPECT_EQ(frame->Editor(), nullptr);
    list.OnCellClick(1, 1);
    CInPlaceEdit* const editor = frame->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetId(), kInPlaceEditId);
    EXPECT_EQ(editor->GetValue(), "Track 2");
    wxRect row;
    ASSERT_TRUE(list.GetItemRect(1, row, wxLIST_RECT_BOUNDS));
    const wxRect placed = editor->GetRect();
    EXPECT_EQ(placed.x, row.x + 40);
    EXPECT_EQ(placed.y, row.y);
    EXPECT_EQ(placed.width, 230);
    EXPECT_EQ(placed.height, row.height);
    ASSERT_TRUE(waitFor([&] { return editor->HasFocus(); }));

    {
        const CInputLock input;
        wxUIActionSimulator typing;
        // The selected text is replaced; every character is reported with the whole text.
        yieldToEvents();
        typing.Text("Night Drive");
        ASSERT_TRUE(waitFor([&] { return editor->GetValue() == "Night Drive"; }))
            << editor->GetValue() << " " << frame->reports.size();
        ASSERT_TRUE(waitFor([&] { return frame->reports.size() >= 11; }));
        const SReport& last = frame->reports.back();
        EXPECT_EQ(last.text, u"Night Drive");
        EXPECT_EQ(last.from, &list);
        EXPECT_EQ(last.idFrom, kInPlaceEditId);
        EXPECT_EQ(last.item, 1);
        EXPECT_EQ(last.column, 1);
        EXPECT_EQ(list.GetItemText(1, 1), "Night Drive");
        yieldToEvents();
        saveScreenshot(captureWindow(*frame), "editable-list");

        // Backspace is a character; Delete changes the text without a report.
        typing.Char(WXK_BACK);
        ASSERT_TRUE(waitFor([&] { return frame->reports.back().text == u"Night Driv"; }));
        const std::size_t reported = frame->reports.size();
        typing.Char(WXK_HOME);
        typing.Char(WXK_DELETE);
        ASSERT_TRUE(waitFor([&] { return editor->GetValue() == "ight Driv"; }))
            << editor->GetValue();
        yieldToEvents();
        EXPECT_EQ(frame->reports.size(), reported);

        // A long text widens the editor up to the list's right edge.
        typing.Char(WXK_END);
        typing.Text(" on the coast road past midnight and on");
        ASSERT_TRUE(waitFor([&] {
            return frame->reports.back().text ==
                   u"ight Driv on the coast road past midnight and on";
        }));
        yieldToEvents();
        EXPECT_GT(editor->GetRect().width, 230);
        EXPECT_LE(editor->GetRect().GetRight() + 1, list.GetClientSize().GetWidth());

        // Escape hands the focus back to the list, which ends the edit; the text stays.
        typing.Char(WXK_ESCAPE);
        ASSERT_TRUE(waitFor([&] { return frame->Editor() == nullptr; }));
    }
    EXPECT_EQ(list.GetItemText(1, 1), "ight Driv on the coast road past midnight and on");

    // Another cell of the row needs its own second click; columns beyond the header never.
    list.OnCellClick(1, 2);
    EXPECT_EQ(frame->Editor(), nullptr);
    list.OnCellClick(1, 2);
    ASSERT_NE(frame->Editor(), nullptr);
    EXPECT_EQ(frame->Editor()->GetValue(), "The Lanterns");
    EXPECT_EQ(list.EditSubLabel(1, 4), nullptr);
    list.SetFocus();
    ASSERT_TRUE(waitFor([&] { return frame->Editor() == nullptr; }));

    // A row without the focus is selected and focused by the second click.
    list.OnCellClick(3, 1);
    list.OnCellClick(3, 1);
    EXPECT_EQ(frame->Editor(), nullptr);
    EXPECT_NE(list.GetItemState(3, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED), 0);
    frame->Destroy();
    yieldToEvents();
}

}  // namespace
