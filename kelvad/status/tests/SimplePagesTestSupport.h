#pragma once
// The one-step status pages and the image options page in the program's main window over the
// application with its engine, the default skin and the fake drives: a page is added after a
// plain page (so that Back has somewhere to go) and shown; the drive of a fake slot; pictures
// of the window once the page's animation has come to rest.

#include <future>
#include <memory>
#include <string>

#include "kelvad/animation/Animation.h"
#include "kelvad/engine/feedback/AppFeedbackHost.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vorx/Drive.h"

namespace simplepagestest {

using insertpagestest::FakeSlot;
using insertpagestest::waitUpTo;

// The page the window shows before the page under test.
class CPlainPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

class CPagesWindow : public insertpagestest::CInsertWindow {
public:
    // The engine reports to the one feedback sink, as in the program.
    CPagesWindow() {
        if (!app->GetFeedback() && app->GetEngineManager()) {
            m_sink = vorx::Ref<CFeedback_Impl>::adopt(new CFeedback_Impl(m_host));
            app->GetEngineManager()->SetFeedback(m_sink.get(), vorx::FeedbackParameters{});
        }
    }
    ~CPagesWindow() {
        if (m_sink && app->GetEngineManager()) {
            app->GetEngineManager()->SetFeedback(nullptr, vorx::FeedbackParameters{});
        }
    }
    CPagesWindow(const CPagesWindow&) = delete;
    CPagesWindow& operator=(const CPagesWindow&) = delete;

    // Adds two plain pages and the page; when show is set the window goes on from the plain
    // pages to the page, as Next does (without pumping the events that follow its activation).
    template <class Page>
    Page& Host(std::unique_ptr<Page> page, bool show = true) {
        // Two pages before it: the main window refuses a page only with a way back.
        for (int i = 0; i < 2; ++i) {
            pages.push_back(std::make_unique<CPlainPage>());
            window->AddPage(pages.back().get());
        }
        window->ShowPage(0, true);
        window->GoNext();
        Page& added = *page;
        pages.push_back(std::move(page));
        pageIndex = window->AddPage(pages.back().get());
        if (show) {
            window->GoNext();
        }
        return added;
    }

    // The recorder of the fake slot as the engine lists it.
    vorx::Ref<vorx::IDrive> DriveOf(FakeSlot slot) {
        const CKelvadApp::SDriveChoice choice = app->GetDriveChoice(false);
        const std::string product = pelk2::testsupport::CFakeDriveSet::product(slot);
        for (std::size_t i = 0; i < choice.texts.size(); ++i) {
            if (choice.texts[i].find(product) != std::string::npos) {
                return choice.drives[i];
            }
        }
        ADD_FAILURE() << "no drive " << product;
        return {};
    }

    // The window as it shows the page once a set that plays once has reached its last frame.
    void Shoot(const CAnimation* animation, const char* name) {
        window->Raise();
        if (animation != nullptr) {
            waitUpTo(3000, [&] { return !animation->IsRunning() || animation->IsLooping(); });
        }
        vanto::gui::win32::testing::yieldToEvents();
        vanto::gui::win32::testing::saveScreenshot(
            vanto::gui::win32::testing::captureWindow(*window), name);
    }

    int pageIndex = -1;

private:
    CAppFeedbackHost m_host;
    vorx::Ref<CFeedback_Impl> m_sink;
};

// A gate a worker step waits at until the test opens it (at most ten seconds).
class CGate {
public:
    void Open() { m_open.set_value(); }
    void Wait() { m_opened.wait_for(std::chrono::seconds(10)); }

private:
    std::promise<void> m_open;
    std::shared_future<void> m_opened = m_open.get_future().share();
};

}  // namespace simplepagestest
