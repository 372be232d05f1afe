#pragma once
// A small UDF volume made at run time by the system's formatter (mkudffs, udftools), read into
// memory. Made in a temporary folder that is removed again.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
        std::string folder = ::testing::TempDir() + "udfimageXXXXXX";
        if (!mkdtemp(folder.data())) {
            image.error = "no temporary folder";
            return image;
        }
        const std::string file = folder + "/volume.img";
        {
            std::ofstream out(file, std::ios::binary);
            out.seekp(4 * 1024 * 1024 - 1);
            out.put('\0');
        }
        const std::string command = "mkudffs --media-type=hd --udfrev=" + revision +
                                    " -b 2048 --label=TarnLabel " + options + " '" + file + "' >'" + folder +
                                    "/log' 2>&1";
        const int rc = std::system(command.c_str());
        if (rc != 0) {
            std::ifstream log(folder + "/log");
            image.error = "mkudffs failed: " + std::string(std::istreambuf_iterator<char>(log), {});
        } else {
            std::ifstream in(file, std::ios::binary);
            image.bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return image;
    }
};

}  // namespace fs::udf::testing
