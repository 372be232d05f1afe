// kuv2_slave: serves one media plug-in for the suite in a process of its own.
#include "kuv2/SlaveProcess.h"
#include "kuv2/decmpa/MpaPlugin.h"
#include "kuv2/ffmpeg/FFmpegPlugin.h"

int main(int argc, char** argv) {
    kuv2::ffmpeg::install();
    kuv2::decmpa::install();
    return kuv2::common::runSlaveProcess(argc, argv);
}
