// The application sections of the run report: "app", "local-strings" and the form's target.
#include <memory>
#include <string>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// Conversion comes first because the cleaning works on UTF-8; '?' is the replacement handed to it.
// The helpers below pass their texts through here before TinyXML gets them.
std::string utf8(const std::u16string& text) {
    return sanitizeXmlText(wstringToUtf8(text), '?');
}

std::u16string localized(const char16_t* key, const char16_t* defaultText) {
    return vanto::lookupText(vanto::String(key), vanto::String(defaultText)).toStdU16String();
}

// Raw new is right here: LinkEndChild hands the node to its parent, which deletes it with the rest
// of the tree. The same holds for the text node inside the child.
void addTextChild(TiXmlElement& parent, const char* name, const std::u16string& text) {
    auto* child = new TiXmlElement(name);
    child->LinkEndChild(new TiXmlText(utf8(text).c_str()));
    parent.LinkEndChild(child);
}

// Writes a folder as a file URL in the ref attribute, where addTextChild would write it as element
// text.
void addRefChild(TiXmlElement& parent, const char* name, const std::u16string& folder) {
    auto* child = new TiXmlElement(name);
    child->SetAttribute("ref", utf8(pathToFileUrl(folder)).c_str());
    parent.LinkEndChild(child);
}

// Null means that collecting the files failed, and the caller then leaves the element out. An
// empty list is no failure: it gives an empty langpacks element. On an exception the unique_ptr
// frees the entries linked so far.
std::unique_ptr<TiXmlElement> buildLangpacks(IAppServices& app) {
    try {
        auto langpacks = std::make_unique<TiXmlElement>("langpacks");
        for (const LanguageFileFacts& file : app.GetLoadedLanguageFiles()) {
            auto* entry = new TiXmlElement("file");
            entry->SetAttribute("ref", utf8(file.uri).c_str());
            entry->SetAttribute("app-name", utf8(file.appName).c_str());
            entry->SetAttribute("app-version", utf8(file.appVersion).c_str());
            entry->SetAttribute("language", utf8(file.language).c_str());
            langpacks->LinkEndChild(entry);
        }
        return langpacks;
    } catch (...) {
        // Without the language files the report still goes out.
        return nullptr;
    }
}

// Runs without the report's lock, as it touches only the new element and the application services.
// Children appear in the order of the calls. Only the language files have their failures caught;
// an exception from another getter passes through FillAppInfo before the report is changed.
std::unique_ptr<TiXmlElement> buildApp(IAppServices& app) {
    auto section = std::make_unique<TiXmlElement>("app");
    addTextChild(*section, "name", app.GetAppName());
    addTextChild(*section, "company", app.GetCompanyName());
    const std::u16string shortVersion = app.GetShortVersion();
    const std::u16string longVersion = app.GetLongVersion();
    auto* version = new TiXmlElement("version");
    version->SetAttribute("short", utf8(shortVersion).c_str());
    version->SetAttribute("long", utf8(longVersion).c_str());
    version->LinkEndChild(new TiXmlText(utf8(shortVersion + u" / " + longVersion).c_str()));
    section->LinkEndChild(version);
    addTextChild(*section, "zub:product-code", app.GetProductCode());
    auto* language = new TiXmlElement("language");
    language->SetAttribute("iso-code", utf8(app.GetLanguageIsoCode()).c_str());
    section->LinkEndChild(language);
    addRefChild(*section, "main-path", app.GetAppFolder());
    addRefChild(*section, "temp-path", app.GetTempFolder(false));
    addRefChild(*section, "documents-path", app.GetInitialProjectFolder());
    // release() passes ownership to the section; without it the unique_ptr would delete a node
    // that is still linked.
    if (std::unique_ptr<TiXmlElement> langpacks = buildLangpacks(app)) {
        section->LinkEndChild(langpacks.release());
    }
    return section;
}

// One row of the text table. id is narrow because it becomes an XML attribute, key is UTF-16
// because the lookup takes it; both spell the same name in each row, so change them together.
// defaultText goes to the lookup as its fallback.
struct LocalString {
    const char* id;
    const char16_t* key;
    const char16_t* defaultText;
};

// The form's texts after the title and the message, in their order.
constexpr LocalString kFormTexts[] = {
    {"ProblemReport.NameDesc", u"ProblemReport.NameDesc", u"Name"},
    {"ProblemReport.ThoughtsDesc", u"ProblemReport.ThoughtsDesc", u"Your Message"},
    {"ProblemReport.SystemReportDesc", u"ProblemReport.SystemReportDesc", u"System Report"},
    {"ProblemReport.EMail", u"ProblemReport.EMail", u"E-Mail"},
    {"ProblemReport.EMailDesc", u"ProblemReport.EMailDesc",
     u"Please note that we can only answer your message if you provide your e-mail address."},
    {"ProblemReport.TypeName", u"ProblemReport.TypeName", u"Please type your name"},
    {"ProblemReport.TypeEMail", u"ProblemReport.TypeEMail",
     u"Please insert your email address so we can contact you if necessary."},
    {"ProblemReport.InvalidEMAil", u"ProblemReport.InvalidEMAil",
     u"The email address is not valid! Please try it again."},
    {"ProblemReport.TypeMessage", u"ProblemReport.TypeMessage", u"Please type a message"},
    {"ProblemReport.ErrorText", u"ProblemReport.ErrorText",
     u"There was a problem sending your message!"},
    {"ProblemReport.SuccessText", u"ProblemReport.SuccessText",
     u"Thank you for your report. We will get back to you as soon as possible."},
    {"ProblemReport.SubmitControlText", u"ProblemReport.SubmitControlText", u"Submit"},
    {"ProblemReport.FurtherAssistance", u"ProblemReport.FurtherAssistance",
     u"Contact support for further assistance"},
    {"ProblemReport.SystemReportDesc2", u"ProblemReport.SystemReportDesc2",
     u"The system report will be sent along with your message to our support department.<br/>It "
     u"contains information about your computer and application's internal state when the "
     u"problem occurred.<br/>It helps us analyzing the problem."},
};

// The line feeds here become br tags in AddLocalString, whereas the last text of the table above
// spells its br tags out. Either form reaches the report as plain characters of a text node.
constexpr const char16_t* kTaskDescription =
    u"Please fill out the form completely and provide a detailed description of the problem.\n "
    u"If possible, please describe the steps that are necessary to reproduce it.\nThank you for "
    u"your effort!";

}  // namespace

// Takes the lock only for linking, since parent may belong to the shared report tree. The mutex is
// recursive, so a caller that already holds it can call this too. The key is written as it stands,
// without cleaning; only the value goes through utf8.
void CSessionReport::AddLocalString(TiXmlElement& parent, const char* key,
                                    const std::u16string& value) {
    std::u16string text;
    // A lower bound only: each line feed grows from one character to six, so "a\nb" ends up with
    // eight.
    text.reserve(value.size());
    for (const char16_t c : value) {
        if (c == u'\n') {
            text += u"<br />";
        } else {
            text += c;
        }
    }
    auto* entry = new TiXmlElement("string");
    entry->SetAttribute("id", key);
    // A text node, not parsed markup: TinyXML escapes the angle brackets of the br tags on output,
    // so they cannot add elements to the report.
    entry->LinkEndChild(new TiXmlText(utf8(text).c_str()));
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    parent.LinkEndChild(entry);
}

// Builds both sections aside and swaps them in at the end under one lock, so another thread
// holding that lock sees either the old sections or the new ones. Without application services it
// returns early and the report keeps the sections it had.
void CSessionReport::FillAppInfo(const std::u16string& message, const std::u16string& title) {
    IAppServices* app = getAppServices();
    if (app == nullptr) {
        return;
    }
    std::unique_ptr<TiXmlElement> appSection = buildApp(*app);

    std::u16string reportTitle = title;
    const ReportSettings settings = app->GetReportSettings();
    // The first title that is not empty wins: the caller's, then the one from the settings, then
    // the localized default. Placeholders are expanded after the choice, so %APPNAME% works in
    // each of the three.
    if (reportTitle.empty()) {
        reportTitle = settings.title;
    }
    if (reportTitle.empty()) {
        reportTitle = localized(u"ProblemReport.DefaultTitle", u"Problem Report %APPNAME%");
    }
    reportTitle = app->ExpandString(reportTitle, -1);

    // May live on the stack because ReplaceChild below copies its argument; LinkEndChild would
    // take ownership and must not be used for it.
    TiXmlElement strings("local-strings");
    AddLocalString(strings, "ProblemReport.DefaultTitle", reportTitle);
    AddLocalString(strings, "ProblemReport.Thoughts", message);
    AddLocalString(
        strings, "ProblemReport.TaskDesc",
        app->ExpandString(localized(u"ProblemReport.TaskDesc.Variant", kTaskDescription), -1));
    for (const LocalString& text : kFormTexts) {
        AddLocalString(strings, text.id, localized(text.key, text.defaultText));
    }

    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Has to precede ReplaceChild, which copies the section: declarations moved afterwards would
    // still stand on the copy. It locks m_lock again, which the recursive mutex allows.
    HoistNamespaces(*appSection);
    // ReplaceChild deletes the old node and returns the copy it inserted. The member must take
    // that result at once, or it would point to freed memory at the next call.
    m_app = m_root->ReplaceChild(m_app, *appSection)->ToElement();
    m_localStrings = m_root->ReplaceChild(m_localStrings, strings)->ToElement();
    m_form->SetAttribute("action", utf8(settings.action).c_str());
    m_form->SetAttribute("enctype", utf8(settings.encoding).c_str());
}
