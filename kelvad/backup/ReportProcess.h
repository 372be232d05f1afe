#pragma once
// The process a manager's run has open in the session report: begun under its name, ended
// once. Beginning another ends the open one first. Without a report nothing is recorded.
// The manager's thread; raises nothing.

#include <string>

class CSessionReport;

class CReportProcess {
public:
    void Begin(CSessionReport* report, const char* process);
    void End(CSessionReport* report);

private:
    std::string m_process;
};
