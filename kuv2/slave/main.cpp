// kuv2_slave: serves one media plug-in for the suite in a process of its own.
#include "kuv2/SlaveProcess.h"

int main(int argc, char** argv) {
    return kuv2::common::runSlaveProcess(argc, argv);
}
