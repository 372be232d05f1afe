// The problem report: the run report with the system, the processes, the module logs and the
// used features, written to a temporary report file of the log folder. The program has no
// internet-services binding, so nothing is sent.
#include <wx/utils.h>

#include <filesystem>

#include <tinyxml.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/statistics/ProcessTree.h"
#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/MachineInformation.h"
#include "vanto/core/ProcessInformation.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/System.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/core/Version.h"
#include "wxutil/WxText.h"

namespace {

std::string printed(const TiXmlElement& element) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    element.Accept(&printer);
    return printer.Str();
}

void addTextChild(TiXmlElement& parent, const char* name, const std::string& text) {
    TiXmlElement child(name);
    child.InsertEndChild(TiXmlText(text.c_str()));
    parent.InsertEndChild(child);
}

// The module logs of the report, by their element names and path-manager folders.
struct SModuleLog {
    const char* name;
    unsigned module;
    unsigned folder;
};
constexpr SModuleLog kModuleLogs[] = {
    {"slideshoweditor", 3, kFolderModuleLog},
    {"movieeditor", 4, kFolderModuleLog},
    {"slideshoweditor_backup", 3, kFolderModuleLogOld},
    {"movieeditor_backup", 4, kFolderModuleLogOld},
};

}  // namespace

void CKelvadApp::OfferProblemReport(bool consultSupport, bool askUser, bool attachCrashFiles,
                                    bool attachModuleLogs, const std::u16string& firstText,
                                    const std::u16string& secondText) {
    // Without the internet-services binding there is no support service to consult and no
    // file list to send: the report is written and stays in the log folder.
    static_cast<void>(consultSupport);
    static_cast<void>(attachCrashFiles);
    static_cast<void>(attachModuleLogs);
    if (askUser) {
        const vanto::String question =
            ExpandString(vanto::lookupText(vanto::String("CKelvadApp.AskReport"),
                                           vanto::String("Would you like to send a report to "
                                                         "%COMPANY%?")));
        if (ShowMessage(wxutil::toWxString(question), wxString(), kMbYesNo | kMbIconQuestion) ==
            kIdNo) {
            return;
        }
    }
    const wxBusyCursor busy;
    ReportSystemInfo();
    ReportProcesses();
    ReportLogFiles();
    ReportUsedFeatures();
    m_sessionReport.FillAppInfo(firstText, secondText);
    if (m_logFiles) {
        std::string path;
        if (const std::unique_ptr<CLogFile> file =
                m_logFiles->CreateLogFile(kLogFileProblemReport, &path)) {
            m_sessionReport.WriteTo(*file);
            file->Close();
            m_lastProblemReport = path;
        }
    }
}

void CKelvadApp::ReportSystemInfo() {
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    TiXmlElement info("system-info");
    TiXmlElement os("os");
    const vanto::P<vanto::COSVersionInfo> version = system->getOSVersion();
    addTextChild(os, "name", version ? version->getDisplayText().toStdString() : std::string());
    addTextChild(os, "language", system->getUserLanguage().toStdString());
    info.InsertEndChild(os);
    TiXmlElement processor("processor");
    const vanto::P<vanto::IProcessorInformation> cpu = system->createProcessorInformation();
    if (cpu) {
        addTextChild(processor, "brand", cpu->getBrandName().toStdString());
        addTextChild(processor, "cpu", cpu->getVendor().toStdString());
        addTextChild(processor, "info",
                     "Stepping ID: " + std::to_string(cpu->getStepping()) +
                         " - Family: " + std::to_string(cpu->getFamily()) +
                         " - Model: " + std::to_string(cpu->getModel()) +
                         " - Logical Processors: " + std::to_string(cpu->getProcessorCount()));
    }
    info.InsertEndChild(processor);
    m_sessionReport.AddSystemInfo(printed(info).c_str(), "kelvatu", false);
}

void CKelvadApp::ReportProcesses() {
    // The program and the processes it started, nested under their parents: what other
    // programs and other users run is none of the report's business.
    CProcessTree processes;
    processes.KeepProcessAndDescendants(vanto::getSystem()->getProcessId());
    m_sessionReport.AddSystemInfo(processes.ToXmlText().c_str(), "processes", false);
}

void CKelvadApp::ReportLogFiles() {
    TiXmlElement logs("logfile-info");
    for (const SModuleLog& log : kModuleLogs) {
        const std::string path = GetFolder(log.module, log.folder).toStdString();
        std::error_code error;
        if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        TiXmlElement child(log.name);
        child.SetAttribute("path", path.c_str());
        AddLogFileEntries(child, path);
        logs.InsertEndChild(child);
    }
    m_sessionReport.AddLogfileInfo(printed(logs).c_str(), "logfiles", false);
}

void CKelvadApp::ReportUsedFeatures() {
    if (m_usedFeatures) {
        m_sessionReport.AddSystemInfo(m_usedFeatures->getReport().c_str(), "registers", false);
    }
}
