// The module slot of the cover editor: no editor without a module, the installed module's
// editor for the host that asks.
#include <gtest/gtest.h>

#include "ced/EmbeddedCoverEditor.h"
#include "ced/ParentApplication.h"

namespace {

// The least a host can be: it ignores what it is told and opens nothing. The test needs it only
// for its address.
class CQuietHost : public ced::IParentApplication {
public:
    void showHelp(const std::u16string&) override {}
    bool canSelectDrive() override { return true; }
    std::u16string selectDrive() override { return {}; }
    void setProjectFile(const std::u16string&) override {}
    void setModified(bool) override {}
    bool openExternal(const std::u16string&) override { return false; }
};

// An editor that does nothing except remember the host it was made for, which lets the test check
// that the factory received the right one.
class CBareEditor : public ced::IEmbeddedCoverEditor {
public:
    explicit CBareEditor(ced::IParentApplication& host) : madeFor(&host) {}
    void setRegistryKey(const std::u16string&) override {}
    void setProgramFolder(const std::u16string&) override {}
    void setUserDataFolder(const std::u16string&) override {}
    void setDataFolder(const std::u16string&) override {}
    void setSkinFolders(const std::u16string&, const std::u16string&) override {}
    void setThemesFolder(const std::u16string&) override {}
    void setUserThemesFolder(const std::u16string&) override {}
    void setUserTemplatesFolder(const std::u16string&) override {}
    void setLanguageFolder(const std::u16string&) override {}
    void setSkinProvider(const vanto::P<vanto::gui::IBaseSkinProvider>&) override {}
    void setLanguage(const std::u16string&) override {}
    bool init() override { return true; }
    std::unique_ptr<ced::IEmbeddedWizard> createWizardWithProviders(
        const ced::IContentProvider*, const ced::IContentProvider*) override {
        // No wizard is needed, as the test never asks for one.
        return nullptr;
    }
    void setThemeDownloadTranslations(const std::map<std::u16string, std::u16string>&) override {}
    void setThemeDownloadUri(const std::u16string&) override {}
    void setThemeDownloadData(const std::u16string&) override {}
    bool downloadTheme() override { return false; }
    void setShowMessageProvider(const vanto::P<graphics::IShowMessageProvider>&) override {}
    bool handleMenuCommand(int) override { return false; }

    ced::IParentApplication* madeFor;
};

// Walks the slot through empty, filled and empty again. An empty factory must give a null editor
// rather than fail.
TEST(EmbeddedCoverEditor, OnlyAnInstalledModuleMakesEditorsForTheHostThatAsks) {
    CQuietHost host;
    // The slot is shared by the whole program, so it is emptied first in case something was
    // installed before.
    ced::setEmbeddedCoverEditorFactory({});
    EXPECT_EQ(ced::createEmbeddedCoverEditor(host), nullptr);
    EXPECT_FALSE(ced::isEmbeddedCoverEditorInstalled());

    ced::setEmbeddedCoverEditorFactory(
        [](ced::IParentApplication& asking) { return std::make_unique<CBareEditor>(asking); });
    const std::unique_ptr<ced::IEmbeddedCoverEditor> editor = ced::createEmbeddedCoverEditor(host);
    // Stops the test here on null, since the editor is dereferenced below.
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(ced::isEmbeddedCoverEditorInstalled());
    // The cast to a reference throws if the editor is of another type, so this checks both that
    // the installed factory made it and that the asking host reached it.
    EXPECT_EQ(dynamic_cast<CBareEditor&>(*editor).madeFor, &host);

    // Takes the factory away again, which also leaves the slot empty for whatever runs next. The
    // editor made above belongs to the test and is not affected.
    ced::setEmbeddedCoverEditorFactory({});
    EXPECT_EQ(ced::createEmbeddedCoverEditor(host), nullptr);
}

}  // namespace
