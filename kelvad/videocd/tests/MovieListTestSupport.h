#pragma once
// The video-CD page in the program's main window with its skin, over a small engine project
// (FakeVideoProject.h) until the engine's own simple-video project is there: the movies the
// engine can read are small files below the test folder, the video check is recorded and
// refuses the files the test names, the desktop opener is recorded. The open dialog is
// answered by the test while it stays open; drops go through the list's drop target.

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/timer.h>

#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/filedialog/FileOpenDialogEx.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/videocd/MovieListDlg.h"
#include "kelvad/videocd/VideoCdPages.h"
#include "kelvad/videocd/tests/FakeVideoProject.h"
#include "vanto/core/Array.h"
#include "vanto/core/URI.h"

namespace videocdtest {

namespace stdfs = std::filesystem;

// Answers the page's open dialog once it runs modally: each selection is handed over as the
// dialog's OK does while it stays open, then the dialog is closed as its Close button does.
class CAddDialogAnswer : public wxTimer {
public:
    CAddDialogAnswer(CMovieListDlg& page, std::vector<std::vector<stdfs::path>> selections)
        : m_page(page), m_selections(std::move(selections)) {
        Start(50);
    }
    ~CAddDialogAnswer() override { Stop(); }
    CAddDialogAnswer(const CAddDialogAnswer&) = delete;
    CAddDialogAnswer& operator=(const CAddDialogAnswer&) = delete;

    void Notify() override {
        auto* const dialog = dynamic_cast<kelvat::CFileOpenDialogEx*>(m_page.GetAddDialog().get());
        const wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
        if (!dialog || !dialog->GetDialog().isModal() || !loop || loop->IsYielding()) {
            return;
        }
        Stop();
        answered = true;
        for (const auto& selection : m_selections) {
            bool close = false;
            bool reset = false;
            dialog->onAccept(urisOf(selection), &close, &reset);
            closeAnswers.push_back(close);
        }
        dialog->GetDialog().endModal(wxID_CANCEL);
    }

    static vanto::P<vanto::IArray> urisOf(const std::vector<stdfs::path>& paths) {
        vanto::P<vanto::IArray> uris =
            vanto::CArray::create(static_cast<std::int32_t>(paths.size()));
        for (const stdfs::path& path : paths) {
            vanto::P<vanto::IURI> uri;
            vanto::newURIFromParts(uri, vanto::String("file"),
                                   vanto::String::fromUTF8Bytes(path.string()), vanto::String(""),
                                   vanto::String(vanto::null), vanto::String(vanto::null),
                                   vanto::String(vanto::null), vanto::String(vanto::null));
            uris->add(uri.get());
        }
        return uris;
    }

    bool answered = false;
    std::vector<bool> closeAnswers;

private:
    CMovieListDlg& m_page;
    std::vector<std::vector<stdfs::path>> m_selections;
};

// Answers the remove confirmation (Yes or No) each time it shows; counts the times.
class CConfirmAnswer : public wxTimer {
public:
    explicit CConfirmAnswer(bool yes) : m_yes(yes) { Start(40); }
    ~CConfirmAnswer() override { Stop(); }
    CConfirmAnswer(const CConfirmAnswer&) = delete;
    CConfirmAnswer& operator=(const CConfirmAnswer&) = delete;

    void Notify() override {
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const dialog = dynamic_cast<CDontShowAgainDlgSmall*>(window);
            if (dialog && dialog->IsModal()) {
                ++seen;
                dialog->EndModal(m_yes ? wxID_OK : wxID_CANCEL);
                return;
            }
        }
    }

    int seen = 0;

private:
    bool m_yes;
};

class CMovieListFlow : public statusflowtest::CStatusFlow {
public:
    CMovieListFlow() : m_state(std::make_shared<SFakeVideoState>()) { InstallVideoCdPages(*app); }
    ~CMovieListFlow() {
        window->ClearPages();
        m_pages.clear();
    }
    CMovieListFlow(const CMovieListFlow&) = delete;
    CMovieListFlow& operator=(const CMovieListFlow&) = delete;

    // A movie file the engine reads, of that playing time and size (the file itself is small).
    stdfs::path movie(const std::string& name, double seconds, std::int64_t bytes) {
        const stdfs::path path = folder / "movies" / name;
        statusflowtest::writeTree(folder / "movies", {{name, "MPEG program stream stand-in\n"}});
        m_state->readable[vanto::String::fromUTF8Bytes(path.string()).toStdU16String()] = {seconds,
                                                                                           bytes};
        return path;
    }
    // Movies already in the engine list before the page shows.
    void preload(const std::vector<stdfs::path>& paths) {
        CFakeVideoComponent list(m_state);
        for (const stdfs::path& path : paths) {
            const auto url = vorx::Ref<vorx::IString>::adopt(
                makeEngineUrl(vanto::String::fromUTF8Bytes(path.string()).toStdU16String()));
            ASSERT_TRUE(vorx::Ref<vorx::ISimpleVideoItem>::adopt(list.InsertItem(-1, url.get())))
                << path;
        }
    }

    // The page of the program's factory for the look, made, before a plain page, and shown.
    CMovieListDlg& showPage(bool imageButtons) {
        // A page shown before goes with its list.
        window->ClearPages();
        vanto::gui::win32::testing::yieldToEvents();
        std::unique_ptr<IMainPage> made = app->GetPageFactories().makePage(
            imageButtons ? "CMovieListDlgEx" : "CMovieListDlg", *app,
            SPageArgs{{0, imageButtons ? 1186 : 1125}, {}, {}});
        auto* const page = dynamic_cast<CMovieListDlg*>(made.get());
        EXPECT_NE(page, nullptr);
        m_pages.push_back(std::move(made));
        useFakeProject(*page);
        m_pages.push_back(std::make_unique<CPlainPage>());
        pageIndex = window->AddPage(page);
        afterIndex = window->AddPage(m_pages.back().get());
        window->ShowPage(pageIndex, true);
        vanto::gui::win32::testing::yieldToEvents();
        return *page;
    }

    // The page works on the test's engine list and project, its video check and opener.
    void useFakeProject(CMovieListDlg& page) {
        SMovieListSources sources = page.GetSources();
        sources.trackList = [state = m_state] {
            return vorx::Ref<vorx::ISimpleVideoComponent>::adopt(new CFakeVideoComponent(state));
        };
        sources.project = [state = m_state] {
            return vorx::Ref<vorx::ISimpleVideoProject>::adopt(new CFakeVideoProject(state));
        };
        sources.checkVideo = [this](vorx::IInterface* url) {
            const auto text = vorx::query<vorx::IString>(url, vorx::kIdString);
            const std::u16string path = engineUrlText(engineTextOf(text.get()));
            checked.push_back(vanto::String::copyOf(path.c_str()).toStdString());
            return refused.count(checked.back()) == 0;
        };
        sources.openPath = [this](const std::u16string& path) {
            opened.push_back(vanto::String::copyOf(path.c_str()).toStdString());
            return true;
        };
        page.SetSources(std::move(sources));
    }

    // Clicks Add and answers the dialog with the selections.
    std::vector<bool> addByDialog(CMovieListDlg& page,
                                  std::vector<std::vector<stdfs::path>> selections) {
        CAddDialogAnswer answer(page, std::move(selections));
        insertpagestest::click(*page.GetButton(movielistids::kAdd));
        vanto::gui::win32::testing::yieldToEvents();
        EXPECT_TRUE(answer.answered);
        return answer.closeAnswers;
    }

    // Drops the paths on the list through its drop target, as the toolkit does.
    static bool drop(CMovieListDlg& page, const std::vector<stdfs::path>& paths) {
        auto* const target = dynamic_cast<wxFileDropTarget*>(page.GetDropWindow()->GetDropTarget());
        if (!target) {
            return false;
        }
        wxArrayString names;
        for (const stdfs::path& path : paths) {
            names.Add(wxString::FromUTF8(path.string()));
        }
        const bool taken = target->OnDropFiles(10, 10, names);
        vanto::gui::win32::testing::yieldToEvents();
        return taken;
    }

    void clickButton(CMovieListDlg& page, int id) {
        wxWindow* const button = page.GetButton(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled()) << id;
        insertpagestest::click(*button);
        vanto::gui::win32::testing::yieldToEvents();
    }

    // The cells of every row ("track|title|time|size|path").
    static std::vector<std::string> rows(const CMovieListDlg& page) {
        std::vector<std::string> cells;
        const CPlaylistListCtrl& list = *page.GetList();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::string line;
            for (int column = 0; column < 5; ++column) {
                line += (column ? "|" : "") + list.GetItemText(row, column).utf8_string();
            }
            cells.push_back(line);
        }
        return cells;
    }
    // The titles of the engine list, in its order.
    std::vector<std::string> engineTitles() const {
        std::vector<std::string> titles;
        for (const auto& item : m_state->items) {
            const auto url = vorx::Ref<vorx::IString>::adopt(item->GetUrlText());
            titles.push_back(
                stdfs::path(vanto::String::copyOf(engineUrlText(engineTextOf(url.get())).c_str())
                                .toStdString())
                    .stem()
                    .string());
        }
        return titles;
    }
    std::vector<std::string> shownSince(std::size_t from) const {
        return {app->shown.begin() + static_cast<std::ptrdiff_t>(from), app->shown.end()};
    }

    SFakeVideoState& state() { return *m_state; }

    std::vector<std::string> checked;
    std::set<std::string> refused;
    std::vector<std::string> opened;
    int pageIndex = -1;
    int afterIndex = -1;

private:
    class CPlainPage : public CMainPage {
    public:
        bool CreatePage(wxWindow* parent) override { return Create(parent); }
    };

    std::shared_ptr<SFakeVideoState> m_state;
    std::vector<std::unique_ptr<IMainPage>> m_pages;
};

}  // namespace videocdtest
