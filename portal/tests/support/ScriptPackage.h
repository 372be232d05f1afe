#pragma once
// A script package "portal.zip" of the tests: the module quilmont.portal.api with the given
// source, zipped with the zip tool in a scratch folder below TMPDIR.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "curlpp/tests/support/TestHttpServer.h"
#include "portal/tests/support/UpdateTestService.h"

namespace portal_test {

inline std::string scriptPackage(const std::string& apiSource) {
    static int count = 0;
    const std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::temp_directory_path()) /
        ("tw-package-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    std::filesystem::create_directories(folder / "quilmont" / "portal");
    std::ofstream(folder / "quilmont" / "__init__.py") << "";
    std::ofstream(folder / "quilmont" / "portal" / "__init__.py") << "";
    std::ofstream(folder / "quilmont" / "portal" / "api.py") << apiSource;
    const std::string zip = (folder / "portal.zip").string();
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const int status = tw_test::runProgram({"zip", "-qr", zip, "quilmont"});
    std::filesystem::current_path(saved);
    if (status != 0) {
        throw std::runtime_error("zip could not make the script package");
    }
    std::string bytes = readFile(zip);
    std::filesystem::remove_all(folder);
    return bytes;
}

// The module of the tests: hits naming the query and title, with pictures below the base
// address; "empty" finds nothing, "fail" raises. Each run appends "ran" to the file that
// TW_SCRIPT_MARKER names.
inline std::string testScript(const std::string& pictureBase) {
    return R"PY(import os

BASE = ")PY" +
           pictureBase +
           R"PY("


def mark():
    with open(os.environ["TW_SCRIPT_MARKER"], "a") as marker:
        marker.write("ran\n")


class Portal:
    def search(self, query, title):
        mark()
        if query == "fail":
            raise RuntimeError("the database is down")
        if query == "empty":
            return []
        return [
            {"artist": "The Lanterns", "title": query + (" | " + title if title else ""),
             "type": "release", "thumb_uri": BASE + "/a/cover.png",
             "image_uri": BASE + "/a/cover.png"},
            "no hit",
            {"artist": "", "title": query + " (Live)", "type": "release",
             "image_uri": BASE + "/b/cover.png"},
            {"title": 7},
        ]


def create_portal(name):
    return Portal() if name == "discogs" else name
)PY";
}

}  // namespace portal_test
