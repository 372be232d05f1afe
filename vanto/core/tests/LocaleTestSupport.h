#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vanto::testing {

// Makes the locale (such as "de_DE") with UTF-8 from the system's locale sources and points
// LOCPATH at the folder that holds it. The folder is a cache of the user's test runs, filled
// through a private folder and a rename, so that parallel test processes do not collide.
// False when the sources or localedef are missing.
inline bool compileLocale(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path temp = fs::temp_directory_path();
    const fs::path folder = temp / ("vanto-test-locales-" + std::to_string(::getuid()));
    const fs::path target = folder / (name + ".UTF-8");
    std::error_code ignored;
    if (!fs::exists(target)) {
        const fs::path scratch = temp / ("vanto-test-locale-" + std::to_string(::getpid()));
        const fs::path built = scratch / (name + ".UTF-8");
        fs::create_directories(scratch, ignored);
        const std::string command =
            "localedef -i " + name + " -f UTF-8 '" + built.string() + "' >/dev/null 2>&1";
        const bool made = std::system(command.c_str()) == 0 && fs::exists(built);
        if (made) {
            fs::create_directories(folder, ignored);
            fs::rename(built, target, ignored);  // fails harmlessly when another run was first
        }
        fs::remove_all(scratch, ignored);
        if (!fs::exists(target)) {
            return false;
        }
    }
    ::setenv("LOCPATH", folder.c_str(), 1);
    return true;
}

// Switches LC_NUMERIC to a locale for one scope and back.
class ScopedNumericLocale {
public:
    // name: a locale such as "de_DE", compiled with UTF-8 when the system lacks it.
    explicit ScopedNumericLocale(const std::string& name) {
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        const std::string full = name + ".UTF-8";
        m_active = std::setlocale(LC_NUMERIC, full.c_str()) != nullptr ||
                   (compileLocale(name) && std::setlocale(LC_NUMERIC, full.c_str()) != nullptr);
    }
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    ScopedNumericLocale(const ScopedNumericLocale&) = delete;
    ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

    bool isActive() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

}  // namespace vanto::testing
