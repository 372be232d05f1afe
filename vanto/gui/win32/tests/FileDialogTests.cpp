/*
 * Tests the file and folder dialogs at two levels: the plain functions that work out the wildcard,
 * style flags and chosen path, and real GTK choosers shown modally. In the dialog tests a driver
 * is set up before show(), because show() returns only when the dialog has been answered; its
 * steps then work the chooser from inside that call. A step returns whether it is done, which lets
 * it wait for a chooser that takes changes in later. Afterwards the tests read the outcome from
 * the dialog object and compare it with files in a folder made for that test.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/filedlg.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Enum.h"
#include "vanto/core/System.h"
#include "vanto/gui/FileDialogInterfaces.h"
#include "vanto/gui/WindowSystem.h"
#include "vanto/gui/win32/FileDialog.h"
#include "vanto/gui/win32/WindowSystemCreator.h"
#include "vanto/gui/win32/tests/ModalDialogDriver.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

namespace fs = std::filesystem;
using testing::CModalDialogDriver;

// Keeps the pattern pointers without copying the texts, so they must outlive the filter; the tests
// pass literals. Each call to getPatterns fills a new array in the order given, which the wildcard
// test depends on.
class CTestFilter : public CObject, public virtual IFileDialogFilter {
public:
    CTestFilter(const char16_t* description, std::vector<const char16_t*> patterns)
        : m_description(description), m_patterns(std::move(patterns)) {}
    String getDescription() const override { return m_description; }
    P<IEnum> getPatterns() const override {
        const P<IArray> texts = CArray::create(4);
        for (const char16_t* pattern : m_patterns) {
            texts->add(String(pattern).get());
        }
        return texts->createEnum();
    }

private:
    String m_description;
    std::vector<const char16_t*> m_patterns;
};

// The window system is created on first use and then kept until the process ends, one for each
// Factory type the template is used with. The type name must belong to a factory that really
// implements Factory, since the cast result is dereferenced without a check.
template <class Factory>
Factory& factory(const char16_t* type) {
    static const P<IWindowSystem> windowSystem = createWindowSystem();
    const P<IBase> found = windowSystem->getCoreWindowFactory(String(type));
    return *strictCast<Factory>(found.get());
}

std::string pathOf(const P<IURI>& uri) {
    return getSystem()->getLocalPath(*uri, false).toStdString();
}

// A folder of its own for each test, removed afterwards; the dialogs are shown while the test
// has the display to itself.
class FileDialog : public ::testing::Test {
protected:
    // Declared before the folder, so the lock is taken before the folder is made and given up only
    // after the destructor has removed it.
    const testing::CInputLock input;
    FileDialog()
        : folder(fs::temp_directory_path() /
                 ("tw-file-dialog-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Process id and test name keep concurrent runs apart. A folder left behind under a reused
        // process id is cleared first, so that stray files cannot add to what a test selects;
        // removing a path that does not exist is no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~FileDialog() override { fs::remove_all(folder); }

    P<IURI> folderUri() const {
        return getSystem()->getUriFromPath(String::fromUTF8(folder.c_str()));
    }

    const fs::path folder;
};

TEST(FileDialogTexts, FiltersBecomeOneWildcardInTheirOrder) {
    const P<IArray> filters = CArray::create(10);
    // No filters give an empty wildcard. Otherwise descriptions and pattern lists alternate with
    // "|" between them, and the patterns of one filter are joined by ";", which is the form
    // wxWidgets reads.
    EXPECT_EQ(fileDialogWildcardOf(*filters).toStdString(), "");
    filters->add(newObject<CTestFilter>(u"Images", std::vector{u"*.png", u"*.jpg"}).get());
    filters->add(newObject<CTestFilter>(u"All", std::vector{u"*.*"}).get());
    EXPECT_EQ(fileDialogWildcardOf(*filters).toStdString(), "Images|*.png;*.jpg|All|*.*");
}

TEST(FileDialogTexts, OptionsGiveTheDialogStyle) {
    // Saving asks before overwriting unless the option turns that off; opening never gets the
    // prompt flag. Mode 7 ends up with the open style as well.
    EXPECT_EQ(fileDialogStyleOf(kFileDialogSave, 0), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(fileDialogStyleOf(kFileDialogSave, kFileDialogNoOverwritePrompt), wxFD_SAVE);
    EXPECT_EQ(fileDialogStyleOf(kFileDialogOpen, kFileDialogMultipleChoice),
              wxFD_OPEN | wxFD_MULTIPLE);
    EXPECT_EQ(fileDialogStyleOf(7, 0), wxFD_OPEN);
}

TEST(FileDialogTexts, SavedNamesWithoutADotGetTheDefaultExtension) {
    struct Case {
        std::int32_t mode;
        const char* path;
        const char* extension;
        const char* chosen;
    };
    // The extension is added only when saving and only if the last path component has no dot. So
    // "report.2" stays as it is, while the dot in the folder "data.old" does not count and
    // "report" there still becomes "report.txt". An empty extension adds nothing.
    const Case cases[] = {
        {kFileDialogSave, "/data/report", ".txt", "/data/report.txt"},
        {kFileDialogSave, "/data/report.2", ".txt", "/data/report.2"},
        {kFileDialogSave, "/data.old/report", ".txt", "/data.old/report.txt"},
        {kFileDialogSave, "/data/report", "", "/data/report"},
        {kFileDialogOpen, "/data/report", ".txt", "/data/report"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chosenFilePath(c.mode, c.path, c.extension), c.chosen) << c.path;
    }
}

TEST_F(FileDialog, ATypedNameIsSavedWithTheDefaultExtensionInTheChosenFolder) {
    // None of these is "Summer tour.txt", so the overwrite prompt that comes with options 0 has no
    // existing file to ask about.
    for (const char* name : {"Spring tour.txt", "Set list.txt", "Cover.png"}) {
        std::ofstream(folder / name) << "notes";
    }
    const P<IFileDialog> dialog =
        factory<IFileDialogFactory>(u"vanto.gui.FileDialogFactory")
            .createFileDialog(kFileDialogSave, 0, nullptr, String(u".txt"), folderUri().get());
    dialog->addFilter(newObject<CTestFilter>(u"Images", std::vector{u"*.png", u"*.jpg"}).get());
    dialog->addFilter(newObject<CTestFilter>(u"All files", std::vector{u"*"}).get());
    // Filter indexes count from 0, so 1 is "All files", the second one added.
    dialog->setFilterIndex(1);
    std::string openFolder;
    std::string filterName;
    // The steps write to openFolder and filterName by reference, so both are declared before the
    // driver and outlive it.
    CModalDialogDriver driver(
        {[&](GtkWidget* widget) {
             GtkFileChooser* const chooser = GTK_FILE_CHOOSER(widget);
             // GTK returns a newly allocated string or null. The null case becomes an empty text,
             // because a std::string cannot be built from a null pointer.
             gchar* const current = gtk_file_chooser_get_current_folder(chooser);
             openFolder = current ? current : "";
             g_free(current);
             GtkFileFilter* const filter = gtk_file_chooser_get_filter(chooser);
             filterName =
                 filter && gtk_file_filter_get_name(filter) ? gtk_file_filter_get_name(filter) : "";
             gtk_file_chooser_set_current_name(chooser, "Summer tour");
             return true;
         },
         [](GtkWidget* widget) {
             // The chooser takes the typed name in a moment later.
             GtkWidget* const save = testing::buttonOf(widget, GTK_RESPONSE_ACCEPT);
             return save != nullptr && gtk_widget_is_sensitive(save);
         },
         [](GtkWidget* widget) {
             testing::saveScreenshot(testing::captureDialog(widget), "peer-file-dialog");
             // Sends the accept response straight to the dialog instead of clicking the button;
             // the step before has made sure that Save was enabled by then.
             gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
             return true;
         }});
    ASSERT_TRUE(dialog->show());
    EXPECT_EQ(openFolder, folder.string());
    // rfind from position 0 is a test for a prefix, so the name may go on after the description,
    // for instance with the patterns.
    EXPECT_EQ(filterName.rfind("All files", 0), 0u) << filterName;
    // "Summer tour" has no dot, so the ".txt" given at creation is added to it.
    EXPECT_EQ(pathOf(dialog->getFile()), (folder / "Summer tour.txt").string());
    EXPECT_EQ(pathOf(dialog->getFolder()).rfind(folder.string(), 0), 0u);
    EXPECT_EQ(dialog->getFiles()->getCount(), 1);
    EXPECT_EQ(dialog->getFilterIndex(), 1);
}

TEST_F(FileDialog, EveryChosenFileComesBackHoweverLongTheChoiceAndACancelKeepsIt) {
    // Far more than the 32,766 characters a fixed name buffer holds.
    constexpr int kFiles = 300;
    std::set<std::string> made;
    for (int i = 0; i < kFiles; ++i) {
        // Each name has 125 characters: 11 for "Track 1000 ", 110 for the filling and 4 for
        // ".wav". With one separator each, 300 of them come to 37,800 characters even before the
        // folder is counted. Starting at 1000 keeps the numbers at four digits.
        const std::string name =
            "Track " + std::to_string(1000 + i) + " " + std::string(110, 'x') + ".wav";
        std::ofstream(folder / name) << "RIFF";
        made.insert((folder / name).string());
    }
    const P<IFileDialog> dialog =
        factory<IFileDialogFactory>(u"vanto.gui.FileDialogFactory")
            .createFileDialog(kFileDialogOpen, kFileDialogMultipleChoice, nullptr, String(u".txt"),
                              folderUri().get());
    // The chooser fills its list in the background, so an early select_all catches only some of
    // the files. The step selects again and counts until all 300 are in; accepting sooner would
    // return too few.
    CModalDialogDriver choose({[](GtkWidget* widget) {
                                   gtk_file_chooser_select_all(GTK_FILE_CHOOSER(widget));
                                   GSList* const chosen =
                                       gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(widget));
                                   const guint count = g_slist_length(chosen);
                                   // Both the list and the strings in it belong to the caller,
                                   // hence the freeing function for each element.
                                   g_slist_free_full(chosen, g_free);
                                   return count == kFiles;
                               },
                               [](GtkWidget* widget) {
                                   gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
                                   return true;
                               }});
    ASSERT_TRUE(dialog->show());
    ASSERT_EQ(dialog->getFiles()->getCount(), kFiles);
    std::size_t length = 0;
    std::set<std::string> chosen;
    for (std::int32_t i = 0; i < kFiles; ++i) {
        // The paths go into a set because the order in which the chooser returns them does not
        // matter here. The extra 1 in the length stands for a separator after each path.
        const std::string path = pathOf(P<IURI>(interfaceCast<IURI>(dialog->getFiles()->get(i))));
        length += path.size() + 1;
        chosen.insert(path);
    }
    EXPECT_GT(length, 32766u);
    EXPECT_EQ(chosen, made);  // open mode appends no extension
    EXPECT_TRUE(made.contains(pathOf(dialog->getFile())));

    CModalDialogDriver cancel({[](GtkWidget* widget) {
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        return true;
    }});
    // The same dialog object is shown a second time. Cancelling makes show() return false and must
    // leave the 300 files of the first round in place.
    EXPECT_FALSE(dialog->show());
    EXPECT_EQ(dialog->getFiles()->getCount(), kFiles);
    EXPECT_TRUE(made.contains(pathOf(dialog->getFile())));
}

TEST_F(FileDialog, AProposedNameOfAnyLengthIsHandedToTheDialog) {
    // Longer than the 32,767 units a fixed name buffer holds.
    const std::string name = "Live at the harbour " + std::string(40000, 'n');
    const P<IURI> proposed = getSystem()->getUriFromPath(String::fromUTF8((folder / name).c_str()));
    // The folder argument is null, so the folder the chooser opens on, checked below, can come
    // only from the path of the proposed file.
    const P<IFileDialog> dialog =
        factory<IFileDialogFactory>(u"vanto.gui.FileDialogFactory")
            .createFileDialog(kFileDialogSave, 0, proposed.get(), String(u""), nullptr);
    std::string shown;
    std::string openFolder;
    CModalDialogDriver driver({[&](GtkWidget* widget) {
        gchar* const current = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(widget));
        shown = current ? current : "";
        g_free(current);
        gchar* const currentFolder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(widget));
        openFolder = currentFolder ? currentFolder : "";
        g_free(currentFolder);
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        return true;
    }});
    EXPECT_FALSE(dialog->show());
    // Comparing the sizes first shows at once how much is missing if the name was cut.
    EXPECT_EQ(shown.size(), name.size());
    EXPECT_EQ(shown, name);
    EXPECT_EQ(openFolder, folder.string());
    // The cancel left the proposal as it was.
    EXPECT_EQ(pathOf(dialog->getFile()), (folder / name).string());
}

TEST_F(FileDialog, TheFolderDialogOpensOnItsFolderAndKeepsTheChoice) {
    fs::create_directories(folder / "Backups");
    const P<IFolderDialog> dialog = factory<IFolderDialogFactory>(u"vanto.gui.FolderDialogFactory")
                                        .createFolderDialog(String(u"Where should the backup go?"));
    dialog->setFolder(folderUri().get());
    std::string openFolder;
    const std::string target = (folder / "Backups").string();
    CModalDialogDriver choose(
        {[&](GtkWidget* widget) {
             // The folder is read before the new choice is set, since setting a file name can move
             // the chooser to another folder and hide where it opened.
             gchar* const current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(widget));
             openFolder = current ? current : "";
             g_free(current);
             return gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(widget), target.c_str()) !=
                    FALSE;
         },
         [&](GtkWidget* widget) {
             // The chooser may not report the new choice at once, so this step stays undone until
             // the path equals the target. The result can be null before that, which g_free
             // accepts.
             gchar* const chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(widget));
             const bool ready = chosen && target == chosen;
             g_free(chosen);
             if (ready) {
                 gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
             }
             return ready;
         }});
    ASSERT_TRUE(dialog->show());
    EXPECT_EQ(openFolder, folder.string());
    EXPECT_EQ(pathOf(dialog->getFolder()), target);

    CModalDialogDriver cancel({[](GtkWidget* widget) {
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        return true;
    }});
    // A cancelled second round must still report the folder accepted in the first.
    EXPECT_FALSE(dialog->show());
    EXPECT_EQ(pathOf(dialog->getFolder()), target);
}

}  // namespace
}  // namespace vanto::gui::win32
