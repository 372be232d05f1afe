#pragma once
// What the tests of the populate feedback and the confirm questions share: the program's
// application (engine, skins) with a main window of the test's own, an in-memory tree of
// volume nodes, and the answering of the confirm questions by their buttons.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include "kelvad/engine/volumes/tests/FakeTree.h"
#include "kelvad/taskpages/ConfirmDialogs.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace confirmtest {

using voltest::FakeDirectory;
using voltest::FakeFile;
using vorx::Ref;

// The application with a shown main window that the questions and waits go over.
class CConfirmApp : public insertpagestest::CInsertApp {
public:
    CConfirmApp() {
        main =
            new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", wxDefaultPosition, wxSize(800, 600));
        app->SetTopWindow(main);
        main->Show();
        vanto::gui::win32::testing::yieldToEvents();
    }
    ~CConfirmApp() {
        app->SetTopWindow(nullptr);
        main->Destroy();
        vanto::gui::win32::testing::yieldToEvents();
    }
    CConfirmApp(const CConfirmApp&) = delete;
    CConfirmApp& operator=(const CConfirmApp&) = delete;

    wxFrame* main = nullptr;
};

// How a question is answered: the button and whether the apply-to-all box is ticked first;
// a picture of the question is saved under the name when one is given.
struct SAnswer {
    int button = CConfirmDialogBase::kAnswerYes;
    bool tick = false;
    std::string screenshot;
};

// Answers each confirm question that opens with the next answer of the list, by its buttons
// once its modal loop runs; notes the dialogs and what they showed.
class CQuestionAnswerer : public wxModalDialogHook {
public:
    explicit CQuestionAnswerer(std::vector<SAnswer> answers) : m_answers(std::move(answers)) {
        Register();
    }
    ~CQuestionAnswerer() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        auto* const question = dynamic_cast<CConfirmDialogBase*>(dialog);
        if (!question || m_next >= m_answers.size()) {
            ++unexpected;
            return wxID_CANCEL;
        }
        const SAnswer answer = m_answers[m_next++];
        titles.push_back(question->GetTitle().ToStdString(wxConvUTF8));
        messages.push_back(question->GetMessageText()->GetLabel().ToStdString(wxConvUTF8));
        boxShownTicked.push_back(question->GetApplyToAllBox()->GetValue());
        question->CallAfter([question, answer] {
            if (!answer.screenshot.empty()) {
                question->Raise();
                vanto::gui::win32::testing::saveScreenshot(
                    vanto::gui::win32::testing::captureWindow(*question), answer.screenshot);
            }
            question->GetApplyToAllBox()->SetValue(answer.tick);
            wxButton* const button =
                answer.button == CConfirmDialogBase::kAnswerYes  ? question->GetYesButton()
                : answer.button == CConfirmDialogBase::kAnswerNo ? question->GetNoButton()
                                                                 : question->GetCancelButton();
            insertpagestest::click(*button);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    std::size_t asked() const { return m_next; }
    std::vector<std::string> titles;
    std::vector<std::string> messages;
    std::vector<bool> boxShownTicked;
    int unexpected = 0;

private:
    std::vector<SAnswer> m_answers;
    std::size_t m_next = 0;
};

inline Ref<FakeDirectory> folderNamed(const std::string& name, FakeDirectory* parent = nullptr) {
    auto folder = Ref<FakeDirectory>::adopt(new FakeDirectory);
    folder->name = name;
    if (parent) {
        folder->parent = parent;
        parent->children.push_back(
            Ref<vorx::INode>::share(static_cast<vorx::IDirectory*>(folder.get())));
    }
    return folder;
}

inline Ref<FakeFile> fileNamed(const std::string& name, uint64_t size, uint64_t modifiedUtc) {
    auto file = Ref<FakeFile>::adopt(new FakeFile);
    file->name = name;
    file->size = size;
    file->dates[vorx::kSourceDateWritten] = vorx::SNodeTime{0, modifiedUtc};
    return file;
}

}  // namespace confirmtest
