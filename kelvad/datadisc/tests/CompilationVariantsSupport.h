#pragma once
// The autostart and disc-spanning compilation pages in a test flow: the data-disc task runs
// (its project and volume are the pages' own), and the page of the factory's kind is shown
// after the plain compilation page, as the flows of those project types show it. Sparse
// source files give sizes of whole discs without writing them.

#include <fstream>
#include <memory>

#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/datadisc/tests/PageTestSupport.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vorx/engine/EngineManager.h"

namespace pagetest {

// The factory's kinds of page.
inline constexpr std::int32_t kAutostartKind = 1;
inline constexpr std::int32_t kDiscSpanningKind = 2;

class CVariantFlow : public CDataDiscFlow {
public:
    ~CVariantFlow() { window->ClearPages(); }

    // The page of the kind, made by the program's factory, added behind the flow's pages.
    template <class Page>
    Page* addPage(std::int32_t kind) {
        SPageArgs args;
        args.values = {kind, 0, 0x24};
        m_made = app->GetPageFactories().makePage("CAddFilesPage", *app, args);
        auto* const page = dynamic_cast<Page*>(m_made.get());
        if (page) {
            window->AddPage(page);
        }
        return page;
    }
    // A page of the test's own, added behind the flow's pages and kept by the flow.
    template <class Page>
    Page* addOwnPage(std::unique_ptr<Page> made) {
        Page* const page = made.get();
        m_made = std::move(made);
        window->AddPage(page);
        return page;
    }
    // Shows the page added last, as Next does: Back returns to the page shown before.
    void showAddedPage() {
        if (window->GetCurrentPageIndex() >= 0) {
            window->PushHistory(window->GetCurrentPageIndex());
        }
        window->ShowPage(window->GetPageCount() - 1, true);
        vanto::gui::win32::testing::yieldToEvents();
    }
    template <class Page>
    Page* showPage(std::int32_t kind) {
        Page* const page = addPage<Page>(kind);
        if (page) {
            showAddedPage();
        }
        return page;
    }

    // A sparse file of the size below the test's source folder.
    stdfs::path sparse(const std::string& name, std::uintmax_t bytes) {
        const stdfs::path path = folder / "src" / name;
        stdfs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).close();
        stdfs::resize_file(path, bytes);
        return path;
    }

    // From now on the machine has no drives: the engine lists none.
    ::testing::AssertionResult removeDrives() {
        auto* const engine =
            dynamic_cast<vorx::engine::CEngineManager*>(app->GetEngineManager().get());
        if (!engine) {
            return ::testing::AssertionFailure() << "not the program's engine";
        }
        m_noDrives = std::make_unique<insertpagestest::SNoDrives>();
        engine->rescanDrives();
        if (engine->GetDriveCount() != 0) {
            return ::testing::AssertionFailure() << engine->GetDriveCount() << " drives";
        }
        return ::testing::AssertionSuccess();
    }

    // On a machine without recorders (removeDrives first) the page of the kind goes back to
    // the plain page with the no-recorder message, unless the job writes an image file, when it
    // is shown without the message: the page then, null when it failed.
    template <class Page>
    Page* showWithoutRecorder(std::int32_t kind) {
        CAddFilesAndDirsDlg* const plain = startDataDisc();
        Page* const page = plain != nullptr ? addPage<Page>(kind) : nullptr;
        if (page == nullptr) {
            ADD_FAILURE() << "no page of kind " << kind;
            return nullptr;
        }
        app->SetWritingToImage(false);
        showAddedPage();
        EXPECT_TRUE(shownMessage("No compatible")) << allMessages();
        EXPECT_TRUE(insertpagestest::waitUpTo(3000, [&] {
            return current<CAddFilesAndDirsDlg>() == plain;
        })) << "the main window went back";
        app->shown.clear();
        app->SetWritingToImage(true);
        showAddedPage();
        EXPECT_FALSE(shownMessage("No compatible")) << allMessages();
        return current<Page>() == page ? page : nullptr;
    }

private:
    std::unique_ptr<IMainPage> m_made;
    std::unique_ptr<insertpagestest::SNoDrives> m_noDrives;
};

}  // namespace pagetest
