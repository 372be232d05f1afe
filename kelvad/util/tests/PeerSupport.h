#pragma once
// Runs a Python 3 script as the peer that computes what the helpers must give, and small
// scoped changes of the environment.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "vanto/data/tests/PythonRunner.h"

namespace utiltest {

// The lines the Python 3 script prints (without their line breaks); fails the test when the
// script does not end with status 0. The name only tells failures apart.
inline std::vector<std::string> runPython(const std::string& script, const std::string& name) {
    const vanto::testing::PythonResult result = vanto::testing::runPython(script, {});
    EXPECT_EQ(result.exitCode, 0) << "peer script " << name << ": " << result.output;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = result.output.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(result.output.substr(start, end - start));
    }
    return lines;
}

// Sets an environment variable for the scope and puts the old value back.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        ::setenv(name, value.c_str(), 1);
        ::tzset();
    }
    ~CScopedEnv() {
        if (m_old) {
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
        ::tzset();
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace utiltest
