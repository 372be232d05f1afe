/*
 * Exchanges data with other programs through the system clipboard, using xclip as the other side.
 * In one direction the tests wrap portable data in a wx data object, put it on the clipboard and
 * read it back with a shell command; in the other, xclip offers a block and readClipboardData
 * turns it into portable data. While a command runs, the event loop must keep turning, because
 * this process may own the clipboard and has to answer the request. Two tests also put and read
 * data within this process, to check the order of formats and the passing of object pointers.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/clipbrd.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Object.h"
#include "vanto/gui/win32/ClipboardReader.h"
#include "vanto/gui/win32/DataObjectToMultiFormatData.h"
#include "vanto/gui/win32/DragDropFormats.h"
#include "vanto/gui/win32/DropTargetBridge.h"
#include "vanto/gui/win32/MultiFormatDataToDataObject.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using vanto::win32::CMultiFormatDataToDataObject;

// The shell's command -v exits with 0 when it finds the program; its output is thrown away.
bool haveXclip() {
    return std::system("command -v xclip >/dev/null 2>&1") == 0;
}

// Runs a shell command while the event loop keeps running (the clipboard's owner may be this
// process, which must answer the command's requests); its standard output.
std::string runWhileServing(const std::string& command) {
    // The policy has to be launch::async: a deferred task would not start while the loop below
    // polls it, and the command would never run. The command is copied, so the thread does not
    // depend on the caller's string.
    auto output = std::async(std::launch::async, [command] {
        std::string text;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                text.append(buffer, got);
            }
            ::pclose(pipe);
        }
        return text;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Each wait lasts up to 5 ms and is followed by a round of events, so requests for the
    // clipboard are answered while the command runs. The loop gives up after 20 seconds.
    while (output.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline) {
        testing::yieldToEvents();
    }
    return output.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? output.get()
                                                                                 : "(timed out)";
}

// Splits at line feeds; a final one adds no empty entry, so "a\nb\n" gives two lines. Carriage
// returns stay in the text.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

void putOnClipboard(wxDataObject* data) {
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so callers pass one made with new and do
    // not delete it.
    EXPECT_TRUE(wxTheClipboard->SetData(data));
    wxTheClipboard->Close();
    testing::yieldToEvents();
}

// Offers data that xclip -i writes: xclip stays in the background as the clipboard's owner
// until another program takes it over.
void putWithXclip(const std::string& target, const std::string& block) {
    // This process owns the clipboard first, so that an earlier xclip's offer is gone.
    putOnClipboard(new wxTextDataObject(""));
    // The block goes through a file because it may hold binary bytes, which a command line cannot
    // carry. The process id keeps test programs running side by side apart.
    const std::string path = "/tmp/tw-clipboard-" + std::to_string(::getpid());
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(block.data(), 1, block.size(), file);
    std::fclose(file);
    // The single quotes keep the shell from acting on the & inside a target name. The output is
    // redirected because the xclip left in the background would otherwise hold the pipe open, and
    // the reading thread would wait for its end.
    runWhileServing("xclip -i -selection clipboard -t '" + target + "' '" + path +
                    "' >/dev/null 2>&1");
    // xclip has read its input by the time the command returns, so the file is no longer needed.
    std::remove(path.c_str());
    // xclip takes the clipboard in its background process, a moment after it returned.
    GdkAtom const atom = gdk_atom_intern(target.c_str(), FALSE);
    EXPECT_TRUE(testing::waitFor([atom] {
        return gtk_clipboard_wait_is_target_available(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
                                                      atom) != FALSE;
    })) << target;
}

// An object that is no enumeration gives an empty list. An item that is no string still takes its
// place as "(no text)", so the count and the order stay comparable.
std::vector<std::string> texts(const P<IBase>& enumeration) {
    std::vector<std::string> result;
    auto* items = interfaceCast<IConstEnum>(enumeration.get());
    if (items == nullptr) {
        return result;
    }
    items->reset();
    while (items->hasMore()) {
        const PC<IBase> item = items->nextConst();
        const auto* text = interfaceCast<const IString>(item.get());
        result.push_back(text ? String(const_cast<IString*>(text)).toStdString() : "(no text)");
    }
    return result;
}

std::string textOf(const P<IBase>& object) {
    const auto* text = interfaceCast<const IString>(object.get());
    return text ? String(const_cast<IString*>(text)).toStdString() : "(no text)";
}

class ClipboardDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveXclip()) {
            GTEST_SKIP() << "xclip is not installed";
        }
    }
    // Takes the clipboard back, which ends a background xclip.
    void TearDown() override {
        // This also runs after a skipped SetUp.
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject(""));
            wxTheClipboard->Close();
        }
        testing::yieldToEvents();
    }
};

TEST_F(ClipboardDataTest, AFileListPutOnTheClipboardReachesAnotherProgram) {
    const auto data = newObject<CMultiFormatData>();
    // The first URI is escaped already and the second holds raw UTF-8. Between them they show that
    // existing escapes are not escaped again and that other characters are.
    data->addFormat("multipleURIs", "stringEnum",
                    newStringEnum({"file:///tmp/tw%20clip/a%20b.txt",
                                   String::fromUTF8Bytes("file:///tmp/caf\xC3\xA9.txt")})
                        .get());
    putOnClipboard(new CMultiFormatDataToDataObject(data.get()));

    const std::vector<std::string> targets =
        lines(runWhileServing("xclip -o -selection clipboard -t TARGETS"));
    EXPECT_NE(std::find(targets.begin(), targets.end(), "text/uri-list"), targets.end());
    EXPECT_NE(std::find(targets.begin(), targets.end(),
                        "vanto.objectPtr:contentType=multipleURIs&format=stringEnum"),
              targets.end());

    // Python reads the list as RFC 2483 asks: CR LF line ends, ASCII file URIs whose other
    // characters are percent-escaped UTF-8.
    const std::string check = R"(import sys, urllib.parse
data = sys.stdin.buffer.read().decode()
assert data.endswith('\r\n') and data.isascii(), repr(data)
for line in data.split('\r\n')[:-1]:
    uri = urllib.parse.urlparse(line)
    assert uri.scheme == 'file' and uri.netloc == '', line
    print(urllib.parse.unquote(uri.path)))";
    // The script stands in double quotes for the shell, so it must not contain any itself. Its
    // \r\n reaches Python as written, because the shell leaves those backslashes alone. A failed
    // assert ends the script before the remaining paths are printed, and the comparison fails.
    EXPECT_EQ(runWhileServing("xclip -o -selection clipboard -t text/uri-list | python3 -c \"" +
                              std::string(check) + "\""),
              "/tmp/tw clip/a b.txt\n/tmp/caf\xC3\xA9.txt\n");
}

TEST_F(ClipboardDataTest, AFileListOfAnotherProgramReadsAsURIs) {
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> formats;
        std::vector<std::string> uris;
    };
    const Case cases[] = {
        {"two files",
         "file:///tmp/x.txt\r\nfile:///tmp/y%20z.txt\r\n",
         {"stringEnum"},
         {"file:///tmp/x.txt", "file:///tmp/y%20z.txt"}},
        {"one file",
         "file:///tmp/only.txt\r\n",
         {"stringEnum", "string"},
         {"file:///tmp/only.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putWithXclip("text/uri-list", c.list);
        const P<IMultiFormatData> read = readClipboardData();
        EXPECT_EQ(read->getContentType().toStdString(), "multipleURIs");
        // A single file is offered both as a list and as a plain string, two files only as a list.
        // The content type is multipleURIs in both cases.
        EXPECT_EQ(texts(read->getFormats()), c.formats);
        EXPECT_EQ(texts(read->getData("stringEnum")), c.uris);
        if (c.uris.size() == 1) {
            EXPECT_EQ(textOf(read->getData("string")), c.uris.front());
        }
    }
}

TEST_F(ClipboardDataTest, TheSourcesOrderOfFormatsDecides) {
    const std::vector<std::uint8_t> url = vanto::win32::urlBlock("http://example.org/page");
    const std::vector<std::uint8_t> files = vanto::win32::uriListBlock({"file:///tmp/a"});
    struct Case {
        const char* name;
        bool urlFirst;
        const char* contentType;
    };
    const Case cases[] = {
        {"a URL listed before a file list", true, "uri"},
        {"a file list listed before a URL", false, "multipleURIs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* offered = new CReceivedDataObject;
        // The two SetData calls are swapped between the cases while the blocks stay the same, so
        // the order alone has to account for the different content type.
        if (c.urlFirst) {
            offered->SetData(vanto::win32::urlFormat(), url.size(), url.data());
        }
        offered->SetData(vanto::win32::fileListFormat(), files.size(), files.data());
        if (!c.urlFirst) {
            offered->SetData(vanto::win32::urlFormat(), url.size(), url.data());
        }
        putOnClipboard(offered);
        const P<IMultiFormatData> read = readClipboardData();
        EXPECT_EQ(read->getContentType().toStdString(), c.contentType);
    }
    // This format holds the address and the title on separate lines; only the part before the line
    // feed is the URI.
    putWithXclip("_NETSCAPE_URL", "http://example.org/n\nTitle");
    EXPECT_EQ(textOf(readClipboardData()->getData("string")), "http://example.org/n");
}

TEST_F(ClipboardDataTest, ObjectsTravelOnlyInsideThisProcess) {
    const auto object = newObject<CObject>();
    const auto data = newObject<CMultiFormatData>();
    data->addFormat("item", "self", object.get());
    putOnClipboard(new CMultiFormatDataToDataObject(data.get()));
    // The very same object comes back, not a copy.
    EXPECT_EQ(readClipboardData()->getData("self").get(), static_cast<IBase*>(object.get()));

    // The same address in a block of another process id, offered by another program, while a
    // data object that handed the address out still lives.
    const CMultiFormatDataToDataObject stillOffered(data.get());
    // The pointer is converted to IBase first, because the base part of an object can lie at
    // another address than the object itself.
    const auto address = static_cast<std::uint64_t>(
        reinterpret_cast<std::uintptr_t>(static_cast<IBase*>(object.get())));
    // The id is this process's own plus one, while the address is a valid one here. stillOffered
    // keeps that address handed out after putWithXclip has replaced the first offer, so the
    // process id is what has to make the reader refuse.
    const std::vector<std::uint8_t> foreign =
        vanto::win32::objectBlockOf(static_cast<std::uint32_t>(::getpid()) + 1, address);
    putWithXclip("vanto.objectPtr:contentType=item&format=self",
                 std::string(foreign.begin(), foreign.end()));
    const P<IMultiFormatData> read = readClipboardData();
    // A refused block leaves nothing behind: neither a content type nor the format.
    EXPECT_TRUE(read->getContentType().isEmpty());
    EXPECT_FALSE(read->hasFormat("self"));
}

}  // namespace
}  // namespace vanto::gui::win32
