/*
 * Checks the document model of the browser window on real pages in a live view. Most tests open
 * the catalogue page, wait for its load and then read or change it through the document and its
 * elements; one loads its HTML from a string. Element lists are compared with those of a separate
 * parser run as a Python script, and pictures by the colour of single pixels. A document belongs
 * to the page it was taken from, so each test fetches it after the load.
 */
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "curlpp/tests/support/TestHttpServer.h"
#include "html/ScriptElementValue.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/StringInStream.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/WrappedWindow.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "webbrowser/wx/tests/BrowserWindowTest.h"

using vanto::P;
using vanto::String;
namespace gui_testing = vanto::gui::win32::testing;

namespace {

const std::string kPages = std::string(TW_TEST_SOURCE_DIR) + "/pages/";
const std::string kReference = std::string(TW_TEST_SOURCE_DIR) + "/support/dom_reference.py";

// What the reference parser or selector engine finds in a page: "tag id" lines.
std::vector<std::string> reference(const std::string& arguments) {
    // The system interpreter carries the Debian packages of the parsers.
    const std::string command = "/usr/bin/python3 " + kReference + " " + arguments;
    // The exit status is not looked at: a parser that cannot start just gives an empty list. An
    // empty reference could agree with an empty result, so the first test also checks that the
    // page's list and each list of its selector loop hold something.
    std::vector<std::string> lines;
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return lines;
    }
    char buffer[512];
    // fgets keeps the line end, which is cut off so that the lines compare equal to those of
    // described(). One read takes at most 511 characters, so a line has to be shorter than that to
    // stay one entry.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string text(buffer);
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        lines.push_back(text);
    }
    pclose(pipe);
    return lines;
}

// Writes elements in the same form as the reference's lines. Tag names come in upper case and are
// lowered; an element without an id leaves the trailing space, as in "div ".
std::vector<std::string> described(const html::TElementList& elements) {
    std::vector<std::string> lines;
    for (const P<html::IHtmlElement>& element : elements) {
        lines.push_back(element->getTagName().toLowerCase().toStdString() + " " +
                        element->getId().toStdString());
    }
    return lines;
}

// Gives an empty pointer when the element does not have the interface T. The tests use that to see
// which type the factory made.
template <class T>
P<T> typed(const P<html::IHtmlElement>& element) {
    return P<T>(vanto::interfaceCast<T>(element));
}

String text(const char* value) {
    return String::fromUTF8(value);
}

class BrowserDocumentTest : public webbrowser::testing::BrowserWindowTest {
protected:
    // The count is taken before the navigation starts, so only a load that ends afterwards
    // satisfies the wait. A timeout is recorded but does not stop the test, because a fatal
    // assertion cannot be used in a function that returns a value; callers therefore assert the
    // document themselves.
    P<html::IHtmlDocument> open(const std::string& page) {
        const int before = loads;
        window->navigate(vanto::CURI(String::fromUTF8(("file://" + kPages + page).c_str())),
                         String());
        EXPECT_TRUE(waitUntil([&] { return loads > before; }));
        return window->getDocument();
    }
};

TEST_F(BrowserDocumentTest, AllElementsAndSelectorsMatchTheReferenceParser) {
    const P<html::IHtmlDocument> document = open("catalogue.html");
    ASSERT_TRUE(document);
    const std::string page = kPages + "catalogue.html";
    const std::vector<std::string> all = reference("all " + page);
    // Stops the test when the reference found too little, as an empty or broken list would make
    // the comparison below meaningless.
    ASSERT_GT(all.size(), 30u);
    EXPECT_EQ(described(document->getAllElements()), all);

    // Each selector is put between single quotes in a shell command, so none of them may contain a
    // single quote.
    const char* const selectors[] = {"div.item > p:first-of-type, td.price",
                                     "a[target=_blank]",
                                     "#order input:not([type=text])",
                                     "tr:nth-child(2) td",
                                     "main > *:last-child",
                                     "p b",
                                     "div.item.featured ~ div"};
    for (const char* selector : selectors) {
        SCOPED_TRACE(selector);
        const std::vector<std::string> expected =
            reference("select " + page + " '" + selector + "'");
        // A selector that matches nothing would prove nothing, so each has to find at least one
        // element on the page.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(described(document->querySelectorAll(text(selector))), expected);
    }
    // A selector the engine rejects gives an empty list.
    EXPECT_TRUE(document->querySelectorAll(text("div[")).empty());
    // A search from an element finds only what lies below it, so the reference is asked for the
    // same selector with "#main" in front.
    const P<html::IHtmlElement> main = document->getElementById(text("main"));
    ASSERT_TRUE(main);
    EXPECT_EQ(described(main->querySelectorAll(text(".item a"))),
              reference("select " + page + " '#main .item a'"));
}

TEST_F(BrowserDocumentTest, TheDocumentAnswersForItsPageAndOnlyForIt) {
    const P<html::IHtmlDocument> document = open("catalogue.html");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->getTitle().toStdString(), "Skin catalogue");
    EXPECT_EQ(document->getLanguage().toStdString(), "en-GB");
    // Writes to the live page and reads back, so the second answer comes from the changed document
    // and not from a value remembered at the load.
    document->setLanguage(text("de"));
    EXPECT_EQ(document->getLanguage().toStdString(), "de");
    ASSERT_TRUE(document->getURL());
    EXPECT_NE(document->getURL()->toString().toStdString().find("catalogue.html"),
              std::string::npos);
    ASSERT_TRUE(document->getHead());
    ASSERT_TRUE(document->getBody());
    EXPECT_EQ(document->getBody()->getTagName().toStdString(), "BODY");
    EXPECT_EQ(document->getElementByTagName(text("head"))->getTagName().toStdString(), "HEAD");
    EXPECT_FALSE(document->getElementById(text("missing")));
    EXPECT_EQ(document->getElementsByTagName(text("div")).size(), 3u);

    // Script globals: a fractional number keeps its value, a page function can be called.
    const html::js::Handler version = document->getScriptProperty(text("shopVersion"));
    ASSERT_TRUE(version.isNumber());
    EXPECT_EQ(html::js::castToNumber(version.getValue())->getValue(), 2.5);
    EXPECT_EQ(document->getScriptProperty(text("shopName")).toString().toStdString(), "Skins");
    EXPECT_TRUE(document->getScriptProperty(text("noSuchGlobal")).isUndefined());
    // The two factors travel as separate arguments to the page's own function, and the 42 that
    // comes back is their product, 6 times 7.
    html::js::Arguments factors;
    factors.append(html::js::makeNumber(6));
    factors.append(html::js::makeNumber(7));
    const html::js::Handler scale = document->getScriptProperty(text("scale"));
    ASSERT_TRUE(scale.isFunction());
    EXPECT_EQ(scale.call(factors).toInt(), 42);
    document->setScriptProperty(text("fromProgram"), html::js::makeString(text("Grüße")));
    // An empty pointer as the value leaves the global unset. The script below tests this with
    // "in", which tells an absent name from one that holds undefined; the umlauts check that text
    // goes in and comes back as UTF-8.
    document->setScriptProperty(text("untouched"), P<html::js::Value>());
    std::string answer;
    ASSERT_TRUE(window->runScript("window.fromProgram + ':' + ('untouched' in window)", answer));
    EXPECT_EQ(answer, "Grüße:false");

    // After a navigation the old document gives its defaults.
    const P<html::IHtmlElement> oldTitle = document->getElementById(text("title"));
    ASSERT_TRUE(oldTitle);
    // The same page is opened again, so an element with the id "title" exists once more. The old
    // objects answer with their defaults because their document is gone, not because a lookup
    // finds nothing.
    const P<html::IHtmlDocument> next = open("catalogue.html");
    ASSERT_TRUE(next);
    EXPECT_EQ(document->getTitle().toStdString(), "");
    EXPECT_TRUE(document->getAllElements().empty());
    EXPECT_EQ(oldTitle->getTagName().toStdString(), "");
    // The markup of an element that is gone is a null string, while its tag name is an empty one;
    // the two are told apart here.
    EXPECT_TRUE(oldTitle->getInnerHTML().isNull());
    EXPECT_EQ(next->getElementById(text("title"))->getInnerText().toStdString(), "Skins");
}

TEST_F(BrowserDocumentTest, ElementsAreEditedThroughAttributesTextAndMarkup) {
    const P<html::IHtmlDocument> document = open("catalogue.html");
    ASSERT_TRUE(document);
    const P<html::IHtmlElement> item = document->getElementById(text("midnight"));
    ASSERT_TRUE(item);
    // The second argument is returned only when the attribute is absent: "data-price" gives its
    // own 4, "data-missing" gives "none".
    EXPECT_EQ(item->getAttribute(text("data-price"), text("none")).toStdString(), "4");
    EXPECT_EQ(item->getAttribute(text("data-missing"), text("none")).toStdString(), "none");
    item->setAttribute(text("data-owner"), text("Ann"));
    EXPECT_TRUE(item->hasAttribute(text("data-owner")));
    std::vector<std::string> names;
    for (const String& name : item->getAttributeNames()) {
        names.push_back(name.toStdString());
    }
    // Names come in the order the element holds them: the page's own three first, then the one the
    // test added.
    EXPECT_EQ(names, (std::vector<std::string>{"class", "id", "data-price", "data-owner"}));
    item->removeAttribute(text("data-owner"));
    EXPECT_FALSE(item->hasAttribute(text("data-owner")));
    // A DOM attribute name may not start with a digit. The engine's refusal has to come out as an
    // exception that names both the attribute and the value; reaching the line after the call is
    // the failure.
    try {
        item->setAttribute(text("1bad"), text("x"));
        ADD_FAILURE() << "no error";
    } catch (const vanto::CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Fail to set attribute '1bad' with 'x'");
    }

    const P<html::IHtmlElement> empty = document->getElementById(text("empty"));
    empty->setInnerHTML(text("<div>one</div><p>two</p><div>three</div>"));
    EXPECT_EQ(empty->getInnerHTML().toStdString(), "<div>one</div><p>two</p><div>three</div>");
    // The upper-case name finds the lower-case tags, and the paragraph between the two is left
    // out.
    EXPECT_EQ(described(empty->getChildrenByTagName(text("DIV"))),
              (std::vector<std::string>{"div ", "div "}));
    // Any other position inserts after the start tag.
    empty->insertAdjacentHTML(7, text("<i>first</i>"));
    // With "i" put in front and "u" at the end, the three children of the new markup become five.
    empty->insertAdjacentHTML(html::IHtmlElement::kBeforeEnd, text("<u>last</u>"));
    EXPECT_EQ(described(empty->getChildren()),
              (std::vector<std::string>{"i ", "div ", "p ", "div ", "u "}));
    // A created element is not yet part of the page, so its id can be looked up only after
    // appendChild. That makes it the sixth child.
    const P<html::IHtmlElement> made = document->createElement(text("em"));
    ASSERT_TRUE(made);
    made->setId(text("made"));
    made->setInnerText(text("appended"));
    empty->appendChild(made);
    EXPECT_EQ(document->getElementById(text("made"))->getInnerText().toStdString(), "appended");
    EXPECT_TRUE(document->getElementById(text("empty"))->getChildren().size() == 6u);

    // The swatch has a width but an empty height, so this is the style set on the element itself
    // and not the computed one, which would give a height too.
    const P<html::IHtmlStyle> style =
        document->querySelector(text("#midnight .swatch"))->getStyle();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->getWidth().toStdString(), "56px");
    EXPECT_EQ(style->getHeight().toStdString(), "");
    // The offset width includes the borders and the client width does not; the 2 is the left and
    // the right border together.
    EXPECT_EQ(item->getOffsetSize().first, item->getClientSize().first + 2);
}

TEST_F(BrowserDocumentTest, TheFactoryGivesTypedElements) {
    const P<html::IHtmlDocument> document = open("catalogue.html");
    ASSERT_TRUE(document);
    const P<html::IHtmlInputElement> input =
        typed<html::IHtmlInputElement>(document->getElementById(text("name")));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->getValue().toStdString(), "Ann");
    // The value is the field's current content, so the new text is read back at once, without a
    // change to the markup.
    input->setValue(text("Bea"));
    EXPECT_EQ(input->getValue().toStdString(), "Bea");
    // An input has no text of its own, so setting its inner text leaves the value at "Bea".
    input->setInnerText(text("ignored"));
    EXPECT_EQ(input->getValue().toStdString(), "Bea");
    const P<html::IHtmlInputElement> secret =
        typed<html::IHtmlInputElement>(document->getElementById(text("secret")));
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->getType().toStdString(), "password");
    EXPECT_EQ(secret->getValue().toStdString(), "pw");
    const P<html::IHtmlInputElement> gift =
        typed<html::IHtmlInputElement>(document->getElementById(text("gift")));
    ASSERT_TRUE(gift);
    EXPECT_FALSE(gift->isChecked());
    // Sets the live state of the box, which the second check reads back from the page.
    gift->setChecked(true);
    EXPECT_TRUE(gift->isChecked());
    const P<html::IHtmlTextAreaElement> note =
        typed<html::IHtmlTextAreaElement>(document->getElementById(text("note")));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->getValue().toStdString(), "Thanks");
    const P<html::IHtmlAnchorElement> anchor =
        typed<html::IHtmlAnchorElement>(document->getElementById(text("buy-midnight")));
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->getTarget().toStdString(), "_blank");
    // The link is given as a whole address, so only its path is compared.
    EXPECT_NE(anchor->getHref()->toString().toStdString().find("/buy/midnight"), std::string::npos);
    const P<html::IHtmlImageElement> logo =
        typed<html::IHtmlImageElement>(document->getElementById(text("logo")));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->getSize(), (html::TSize{32, 16}));
    const P<html::IHtmlElement> section = document->getElementById(text("empty"));
    // A section has no input interface, so the cast gives nothing, yet the element still answers
    // as a plain one.
    EXPECT_FALSE(typed<html::IHtmlInputElement>(section));
    EXPECT_EQ(section->getTagName().toStdString(), "SECTION");
}

// The DOM counts mouse buttons from 0 and the program from 1, so the events sent with 0, 1 and 2
// have to arrive as 1, 2 and 3.
TEST_F(BrowserDocumentTest, MouseButtonsReachAHandlerAsOneTwoThree) {
    const P<html::IHtmlDocument> document = open("catalogue.html");
    ASSERT_TRUE(document);
    const P<html::IHtmlElement> send = document->getElementById(text("send"));
    ASSERT_TRUE(send);
    std::vector<std::int32_t> buttons;
    std::vector<std::string> types;
    // The listener captures the test's lists by reference, so they are declared before it and live
    // until the events have come. An argument that is not a mouse event is skipped; the wait for
    // three entries would then run out.
    send->addEventListener(text("mousedown"), [&](const html::js::Arguments& arguments) {
        const auto event = html::js::castToHtmlMouseEvent(arguments[0].getValue());
        if (event) {
            buttons.push_back(event->getMouseEvent()->getButton());
            types.push_back(event->getMouseEvent()->getType().toStdString());
        }
        return html::js::Handler();
    });
    std::string ignored;
    for (int button = 0; button < 3; ++button) {
        // dispatchEvent answers with a boolean. The comma and the empty string after it make the
        // script's result an empty text, which the test does not use.
        ASSERT_TRUE(window->runScript(
            "document.getElementById('send').dispatchEvent(new MouseEvent('mousedown', "
            "{button: " +
                std::to_string(button) + ", clientX: 10, clientY: 20})), ''",
            ignored));
    }
    // The events come back as messages and not as part of runScript, so the GUI's events have to
    // run before the list is complete. The values are compared in the order they were sent.
    ASSERT_TRUE(waitUntil([&] { return buttons.size() == 3; }));
    EXPECT_EQ(buttons, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(types, (std::vector<std::string>{"mousedown", "mousedown", "mousedown"}));

    const wxImage picture = shownPicture();
    ASSERT_TRUE(picture.IsOk());
    // The pixel lies in the page's header, whose colour is 0x24527a; its red part alone tells a
    // drawn page from a blank one.
    EXPECT_EQ(picture.GetRed(20, 20), 0x24) << "the page is drawn";
    gui_testing::saveScreenshot(picture, "browser-dom-page");
}

// The colour of one pixel of a picture in blue, green, red and alpha bytes, as 0xRRGGBB.
std::uint32_t pixelAt(vanto::gui::IImage& image, std::int32_t x, std::int32_t y) {
    // Puts the bytes together in the opposite order: 7a 52 24 ff in memory becomes 0x24527a, and
    // the alpha byte is dropped.
    auto* const pixels = vanto::interfaceCast<vanto::gui::IRGBAImage>(&image);
    EXPECT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->getRGBAPixelFormat()->getBitsPerPixel(), 32u);
    // Rows are a stride apart, which may be more than four bytes times the width. The product is
    // formed in ptrdiff_t so that a tall picture does not overflow 32 bits.
    const std::uint8_t* const pixel =
        pixels->getFirstRow() + static_cast<std::ptrdiff_t>(y) * pixels->getStride() + x * 4;
    return std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
}

TEST_F(BrowserDocumentTest, APictureOfThePageHasItsSizeAndItsColours) {
    const P<html::IHtmlDocument> document = open("catalogue.html");
    ASSERT_TRUE(document);
    // The scroll size covers the whole content and not just the part the window shows, so the
    // picture has to reach beyond the visible area.
    const html::TSize size = document->getBody()->getScrollSize();
    const P<vanto::gui::IImage> picture = document->renderToImage();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getSize().width, size.first);
    EXPECT_EQ(picture->getSize().height, size.second);
    // The catalogue's header and the page's background.
    EXPECT_EQ(pixelAt(*picture, 20, 20), 0x24527au);
    // Two pixels in from the far corner, so this also shows that the drawing goes on to the end of
    // the picture.
    EXPECT_EQ(pixelAt(*picture, size.first - 2, size.second - 2), 0xf4f7fau);
}

TEST_F(BrowserDocumentTest, APictureOfATallPageIsCutAtTheLargestSide) {
    // The two blocks make a page of 16000 + 8000 = 24000 pixels, well above the largest side of
    // 16384, and their colours show which part of the page a row comes from.
    const P<vanto::CStringInStream> page = vanto::newObject<vanto::CStringInStream>(
        "<html><body style='margin: 0'>"
        "<div style='height: 16000px; background: #24527a'></div>"
        "<div style='height: 8000px; background: #5c9e52'></div></body></html>");
    // Returns only when the load has ended, so the document can be taken at once without
    // waitUntil.
    window->loadHTMLAndWait(*page);
    const P<html::IHtmlDocument> document = window->getDocument();
    ASSERT_TRUE(document);
    const html::TSize size = document->getBody()->getScrollSize();
    ASSERT_EQ(size.second, 24000);
    const P<vanto::gui::IImage> picture = document->renderToImage();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getSize().width, size.first);
    EXPECT_EQ(picture->getSize().height, 16384);
    // Row 15990 is still in the first block and the last row, 16383, is in the second, so the
    // picture is cut and not scaled down. Scaled to 16384 rows, the colours would change near row
    // 10923, and row 15990 would already have the second one.
    EXPECT_EQ(pixelAt(*picture, 10, 15990), 0x24527au);
    EXPECT_EQ(pixelAt(*picture, 10, 16383), 0x5c9e52u);
    // The page itself is left as it was.
    EXPECT_EQ(document->getBody()->getScrollSize(), size);

    // A larger picture is refused before anything is drawn, naming its size.
    for (const auto& [width, height] :
         {std::pair{16385, 10}, std::pair{10, 20000}, std::pair{0, 10}}) {
        // The sizes are one pixel too wide, clearly too high, and without any width. Each has to
        // throw; if renderPage returns, the line after it records the failure and the loop goes on
        // with the next size.
        try {
            window->renderPage(width, height);
            ADD_FAILURE() << width << " x " << height << " was drawn";
        } catch (const vanto::CException& error) {
            // The message has to hold the size as asked for, such as "16385 x 10", and not one cut
            // to the limit.
            EXPECT_NE(error.getMessage().toStdString().find(std::to_string(width) + " x " +
                                                            std::to_string(height)),
                      std::string::npos)
                << error.getMessage().toStdString();
        }
    }
}

}  // namespace
