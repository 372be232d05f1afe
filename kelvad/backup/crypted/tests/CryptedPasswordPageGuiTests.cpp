// The encrypted disc's password page in the main window: the strength label while the password
// is typed, Next refused for a short password and for two entries that differ, and what the
// manager is handed on each way out of the page.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/backup/crypted/CryptedPasswordAndOptionsDlg.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

class CPasswordPageWindow : public simplepagestest::CPagesWindow {
public:
    CPasswordPageWindow() {
        page = &Host(std::make_unique<CCryptedPasswordAndOptionsDlg>(
            *app, [this](const std::u16string& password) {
                handed.push_back(std::string(password.begin(), password.end()));
            }));
        // A page after it, for Next to lead to.
        pages.push_back(std::make_unique<simplepagestest::CPlainPage>());
        window->AddPage(pages.back().get());
        yieldToEvents();
    }
    // The page's last leave still reaches the list of handed passwords.
    ~CPasswordPageWindow() { window->ClearPages(); }
    CPasswordPageWindow(const CPasswordPageWindow&) = delete;
    CPasswordPageWindow& operator=(const CPasswordPageWindow&) = delete;

    // Types the text into the edit as the keyboard does (one change notification).
    static void type(wxTextCtrl& edit, const std::string& text) {
        edit.SetValue(wxString::FromUTF8(text));
        yieldToEvents();
    }
    std::string strength() const { return page->GetStrengthLabel()->GetLabel().utf8_string(); }
    bool onPage() const { return window->GetCurrentMainPage() == page; }

    CCryptedPasswordAndOptionsDlg* page = nullptr;
    std::vector<std::string> handed;
};

TEST(CryptedPasswordPage, TheLabelRatesThePasswordWhileItIsTyped) {
    CPasswordPageWindow flow;
    ASSERT_TRUE(flow.onPage());
    EXPECT_EQ(flow.strength(), "Too short");
    EXPECT_EQ(flow.page->GetPageTitle().utf8_string(),
              "Please enter a password to protect your data.");
    EXPECT_EQ(flow.window->GetVisibleButtons(), wizard::kExit | wizard::kBack | wizard::kNext);
    EXPECT_EQ(flow.window->GetHelpTopic(), "#200200");
    const std::vector<std::pair<std::string, std::string>> typed = {
        {"abcd", "Too short"}, {"abcde", "Weak"},         {"abcd1234", "Medium"},
        {"abcd12!?", "Good"},  {"abcdef123456!", "Good"}, {"abcdef123456!?", "Strong"},
        {"aB1!xY2", "Weak"},
    };
    for (const auto& [text, level] : typed) {
        CPasswordPageWindow::type(*flow.page->GetPasswordEdit(), text);
        EXPECT_EQ(flow.strength(), level) << text;
    }
    // The confirmation is not rated.
    CPasswordPageWindow::type(*flow.page->GetConfirmationEdit(), "x");
    EXPECT_EQ(flow.strength(), "Weak");

    CPasswordPageWindow::type(*flow.page->GetPasswordEdit(), "Harbour-7-Lights");
    CPasswordPageWindow::type(*flow.page->GetConfirmationEdit(), "Harbour-7-Lights");
    EXPECT_EQ(flow.strength(), "Strong");
    flow.window->Raise();
    yieldToEvents();
    vanto::gui::win32::testing::saveScreenshot(
        vanto::gui::win32::testing::captureWindow(*flow.window), "crypted-password-strength");
}

TEST(CryptedPasswordPage, NextRefusesShortAndDifferingPasswordsAndHandsOverTheAcceptedOne) {
    CPasswordPageWindow flow;
    // Entering the page cleared the manager's password.
    EXPECT_EQ(flow.handed, std::vector<std::string>{""});
    struct SRefused {
        std::string password;
        std::string confirmation;
        std::string message;
    };
    const std::vector<SRefused> refused = {
        {"", "",
         "The password that you entered is too short.\nThe minimal number of characters "
         "is: 5."},
        {"abcd", "abcd", "The password that you entered is too short."},
        {"abcde", "abcdE",
         "The two entered passwords do not match.\nPlease enter the passwords "
         "again."},
        {"abcdef", "", "The two entered passwords do not match."},
    };
    for (const SRefused& row : refused) {
        CPasswordPageWindow::type(*flow.page->GetPasswordEdit(), row.password);
        CPasswordPageWindow::type(*flow.page->GetConfirmationEdit(), row.confirmation);
        const std::size_t before = flow.app->shown.size();
        flow.window->GoNext();
        yieldToEvents();
        EXPECT_TRUE(flow.onPage()) << row.password;
        ASSERT_EQ(flow.app->shown.size(), before + 1) << row.password;
        EXPECT_NE(flow.app->shown.back().find(row.message), std::string::npos)
            << flow.app->shown.back();
        EXPECT_EQ(flow.app->styles.back() & 0xF0, 0x10u) << "an error box";
    }
    EXPECT_EQ(flow.handed, std::vector<std::string>{""});

    // Five characters of one class are enough.
    CPasswordPageWindow::type(*flow.page->GetPasswordEdit(), "abcde");
    CPasswordPageWindow::type(*flow.page->GetConfirmationEdit(), "abcde");
    flow.window->GoNext();
    yieldToEvents();
    EXPECT_FALSE(flow.onPage());
    EXPECT_EQ(flow.handed, (std::vector<std::string>{"", "abcde"}));
    EXPECT_TRUE(flow.page->GetPasswordEdit()->IsEmpty());
    EXPECT_TRUE(flow.page->GetConfirmationEdit()->IsEmpty());

    // Back to the page: empty edits, "Too short", the password cleared again.
    flow.window->GoBack();
    yieldToEvents();
    ASSERT_TRUE(flow.onPage());
    EXPECT_TRUE(flow.page->GetPasswordEdit()->IsEmpty());
    EXPECT_EQ(flow.strength(), "Too short");
    EXPECT_EQ(flow.handed, (std::vector<std::string>{"", "abcde", ""}));

    // Leaving it backwards clears it too, whatever was typed.
    CPasswordPageWindow::type(*flow.page->GetPasswordEdit(), "Typed-but-left");
    CPasswordPageWindow::type(*flow.page->GetConfirmationEdit(), "Typed-but-left");
    flow.window->GoBack();
    yieldToEvents();
    EXPECT_FALSE(flow.onPage());
    EXPECT_EQ(flow.handed.back(), "");
    EXPECT_TRUE(flow.page->GetPasswordEdit()->IsEmpty());
}

}  // namespace
