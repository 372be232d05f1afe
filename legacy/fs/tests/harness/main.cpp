// isoharness: builds the ISO 9660 (and Joliet) image of a folder; see ImageHarness.h.

#include <iostream>
#include <string>
#include <vector>

#include "legacy/fs/tests/harness/ImageHarness.h"

int main(int argc, char** argv) {
    return isoharness::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
