// The movie editor's module slot and its resource folder.
#include <gtest/gtest.h>

#include "med/EmbeddedMovieEditor.h"
#include "med/testmodule/TestMovieEditor.h"

namespace {

TEST(EmbeddedMovieEditor, OnlyAnInstalledModuleMakesAnEditorWithTheEnvironment) {
    // The slot is shared by the whole process, so it is emptied first in case another test left a
    // factory in it.
    med::setEmbeddedMovieEditorFactory({});
    EXPECT_EQ(med::createEmbeddedMovieEditor({}), nullptr);

    const auto module = med::testmodule::installTestMovieEditor();
    med::SEnvironment environment;
    environment.folders[7] = "/share/themes/movieeditor/";
    environment.settingsKey = "Tarnwell\\movieeditor";
    const std::unique_ptr<med::CEmbeddedMovieEditor> editor =
        med::createEmbeddedMovieEditor(environment);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(module->environment.folders.at(7), "/share/themes/movieeditor/");
    EXPECT_EQ(module->environment.settingsKey, "Tarnwell\\movieeditor");
    // Set after the editor was made: downloadThemes reads the shared record when it is called.
    module->themeInstalled = true;
    EXPECT_TRUE(editor->downloadThemes());
    EXPECT_EQ(module->downloads, 1);

    // Leaves the slot empty for later tests; the editor made above keeps its own hold on the
    // record.
    med::setEmbeddedMovieEditorFactory({});
    EXPECT_EQ(med::createEmbeddedMovieEditor({}), nullptr);
}

TEST(EmbeddedMovieEditor, ItsResourcesLieInTheMedFolderOfTheProgramsResources) {
    // A folder with its trailing slash, one without, and an empty one, which must not turn into a
    // path from the root.
    const struct {
        const char* programResources;
        const char* expected;
    } cases[] = {
        {"/usr/share/tarnwell/", "/usr/share/tarnwell/med/"},
        {"/usr/share/tarnwell", "/usr/share/tarnwell/med/"},
        {"", "med/"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(med::resourceFolder(row.programResources), row.expected) << row.programResources;
    }
}

}  // namespace
