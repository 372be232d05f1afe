#include "moviedisc/handler/MovieDiscHandler.h"

#include <mutex>
#include <utility>

#include "moviedisc/handler/CindervoxError.h"

namespace moviedisc::handler {
namespace {

std::mutex g_testLock;
AdapterTest g_test;

}  // namespace

void softwareOnlyAdapterTest() {
    throw CCindervoxError(kCodeAdapterNotAvailable,
                          "The movie-disc engine renders in software only.");
}

void setAdapterTest(AdapterTest test) {
    const std::lock_guard lock(g_testLock);
    g_test = std::move(test);
}

CMovieDiscHandler::CMovieDiscHandler() {
    const std::lock_guard lock(g_testLock);
    m_test = g_test ? g_test : AdapterTest(&softwareOnlyAdapterTest);
}

void CMovieDiscHandler::checkGraphicsAdapter(int) {
    m_test();
}

}  // namespace moviedisc::handler
