/*
 * Joins one of two process-wide hosts to a fixed path each time a namespace is asked for, so a
 * changed host shows only in strings built afterwards.
 */
#include "kelvad/support/ReportNamespaces.h"

namespace {
ReportNamespaceHosts g_hosts;
}

// Refers to the live settings, so a later setReportNamespaceHosts changes what the caller sees.
const ReportNamespaceHosts& reportNamespaceHosts() {
    return g_hosts;
}

void setReportNamespaceHosts(const ReportNamespaceHosts& hosts) {
    g_hosts = hosts;
}

std::string reportNamespace() {
    return g_hosts.technical + "/report/1.0";
}

std::string vendorNamespace() {
    return g_hosts.technical + "/report/quilmont/1.0";
}

std::string productNamespace() {
    return g_hosts.technical + "/report/tarnwellsuite/1.0";
}

std::string crashNamespace() {
    return g_hosts.main + "/report/win32/crash/1.0";
}

std::string errorCodeNamespace(const std::string& prefix) {
    return g_hosts.technical + "/report/errors/" + prefix + "/1.0";
}

std::string undeclaredPrefixNamespace(const std::string& prefix) {
    return g_hosts.technical + "/report/undeclared/" + prefix;
}
