#pragma once
// The namespace URIs of the run report. The hosts are settings (the application sets them at
// start-up, before other threads run); the paths are fixed.

#include <string>

struct ReportNamespaceHosts {
    // The maker's technical host: the report, vendor and product namespaces and the error-code
    // namespaces of the error elements.
    std::string technical = "http://tech.quilmont.com";
    // The maker's main host: the crash namespace.
    std::string main = "http://www.quilmont.com";
};

const ReportNamespaceHosts& reportNamespaceHosts();
void setReportNamespaceHosts(const ReportNamespaceHosts& hosts);

// "xmlns" of the report: technical host + "/report/1.0".
std::string reportNamespace();
// technical host + "/report/quilmont/1.0".
std::string vendorNamespace();
// technical host + "/report/tarnwellsuite/1.0".
std::string productNamespace();
// main host + "/report/win32/crash/1.0".
std::string crashNamespace();
// The namespace of an error element's code attribute: technical host + "/report/errors/",
// the prefix, "/1.0".
std::string errorCodeNamespace(const std::string& prefix);
// The namespace given to a prefix that a recorded element uses without declaring it.
std::string undeclaredPrefixNamespace(const std::string& prefix);
