#pragma once
// A small UDF volume made at run time by the system's formatter (mkudffs, udftools), read into
// memory. Made in a temporary folder that is removed again.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/tests/ToolSupport.h"

namespace fs::udf::testing {

struct UdfImage {
    std::vector<uint8_t> bytes;
    std::string error;
    size_t blockSize = 2048;

    bool ok() const { return error.empty(); }

    const uint8_t* block(uint64_t b) const {
        if ((b + 1) * blockSize > bytes.size()) {
            ADD_FAILURE() << "block " << b << " is outside the image";
            static const std::vector<uint8_t> zero(65536);
            return zero.data();
        }
        return bytes.data() + b * blockSize;
    }

    // revision: mkudffs's --udfrev text ("2.01"); options: further options for mkudffs.
    static UdfImage make(const std::string& revision, const std::string& options) {
        UdfImage image;
        tooltest::TempDir folder("udfimage");
        const std::filesystem::path file = folder.path / "volume.img";
        {
            std::ofstream out(file, std::ios::binary);
            out.seekp(4 * 1024 * 1024 - 1);
            out.put('\0');
        }
        int status = -1;
        const std::string log = tooltest::captureAll(
            "mkudffs --media-type=hd --udfrev=" + tooltest::quote(revision) +
                " -b 2048 --label=TarnLabel " + options + " " + tooltest::quote(file),
            &status);
        if (status != 0) {
            image.error = "mkudffs failed: " + log;
        } else {
            image.bytes = tooltest::readFile(file);
        }
        return image;
    }
};

}  // namespace fs::udf::testing
