/*
 * Passes the skins' errors and log lines to the application's session report, which is looked up
 * afresh for each entry; without services or a report the entry is dropped. Narrow texts are
 * converted and go through the wide overloads.
 */
#include "kelvad/skin/SkinReport.h"

#include <exception>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace {

CSessionReport* report() {
    IAppServices* const services = getAppServices();
    return services != nullptr ? services->GetSessionReport() : nullptr;
}

}  // namespace

void skinReportError(const std::u16string& text) {
    if (CSessionReport* const r = report()) {
        r->AddErrorW(text);
    }
}

void skinReportError(const std::string& text) {
    skinReportError(vanto::String::fromUTF8Bytes(text).toStdU16String());
}

void skinReportLog(const std::u16string& text) {
    if (CSessionReport* const r = report()) {
        r->AddLog(text);
    }
}

void skinReportLog(const std::string& text) {
    skinReportLog(vanto::String::fromUTF8Bytes(text).toStdU16String());
}

void skinReportException(const CExceptionBase& exception) {
    if (CSessionReport* const r = report()) {
        r->AddXmlOf(exception);
    }
}

void skinReportCurrentException(const std::string& fallback) {
    try {
        // Throws the exception being handled once more so that the handlers below can sort it by
        // type; with none in flight this would end the program through std::terminate.
        throw;
    } catch (const vanto::CException& error) {
        skinReportError(error.getMessage().toStdU16String());
    } catch (const std::exception& error) {
        skinReportError(std::string(error.what()));
    } catch (...) {
        skinReportError(fallback);
    }
}
