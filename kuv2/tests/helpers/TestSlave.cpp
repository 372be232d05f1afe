// The child program of the boxed-path tests: kuv2_slave with the test plug-ins. The plug-in
// names "kuv2_test_exit" and "kuv2_test_hang" stand for children that end before they
// connect (exit status 7) and that never connect.
#include <unistd.h>

#include <cstring>

#include "TestPlugins.h"
#include "kuv2/SlaveProcess.h"

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[3], "kuv2_test_exit") == 0) {
        return 7;
    }
    if (argc > 3 && std::strcmp(argv[3], "kuv2_test_hang") == 0) {
        ::sleep(60);
        return 0;
    }
    kuv2::testplugins::registerTestPlugins();
    return kuv2::common::runSlaveProcess(argc, argv);
}
