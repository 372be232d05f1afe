// The wiping of the texts a password passes through: the characters are overwritten in the
// memory the text keeps, and an edit's text comes out whole, characters outside the BMP too.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "kelvad/backup/dialogs/SecretText.h"

namespace {

TEST(SecretText, WipingOverwritesTheCharactersInPlace) {
    // Long enough to live on the heap, and short enough to live inside the text itself.
    for (const char16_t* secret : {u"ein recht langes geheimes Passwort", u"kurz"}) {
        std::u16string text(secret);
        const std::size_t length = text.size();
        const char16_t* const storage = text.data();
        backupdialogs::wipeText(text);
        EXPECT_TRUE(text.empty());
        ASSERT_EQ(text.data(), storage) << "cleared, not given back";
        EXPECT_TRUE(
            std::all_of(storage, storage + length, [](char16_t unit) { return unit == 0; }));
    }
    wxString wide = wxString::FromUTF8("Passwört mit Ümlaut und Länge");
    const std::size_t length = wide.length();
    const wxStringCharType* const storage = wide.wx_str();
    backupdialogs::wipeText(wide);
    EXPECT_TRUE(wide.empty());
    EXPECT_TRUE(
        std::all_of(storage, storage + length, [](wxStringCharType unit) { return unit == 0; }));
}

TEST(SecretText, AnEditsTextIsReadWholeAndTheEditEmptied) {
    auto* const frame = new wxFrame(nullptr, wxID_ANY, "secret");
    auto* const edit = new wxTextCtrl(frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                      wxTE_PASSWORD);
    edit->ChangeValue(wxString::FromUTF8("Schlüssel \xF0\x9F\x94\x91 7"));
    EXPECT_EQ(backupdialogs::readSecret(*edit), u"Schlüssel \U0001F511 7");
    backupdialogs::wipeEdit(*edit);
    EXPECT_EQ(edit->GetValue(), "");
    EXPECT_EQ(backupdialogs::readSecret(*edit), u"");
    frame->Destroy();
}

}  // namespace
