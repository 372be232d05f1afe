/*
 * Ties the pipe manager to the creator template for IPipeManager and has it make a new server or
 * client object on each call, passing the name on unchecked.
 */
#include "vanto/win32/PipeManager.h"

#include "vanto/win32/PipeClient.h"
#include "vanto/win32/PipeServer.h"

namespace vanto {

void TGlobalObjectCreator<IPipeManager>::create(P<IPipeManager>& out) {
    out = newObject<win32::CPipeManager>();
}

}  // namespace vanto

namespace vanto::win32 {

P<IPipeServer> CPipeManager::createPipeServer(const String& name) {
    return newObject<CPipeServer>(name);
}

P<IPipeClient> CPipeManager::createPipeClient(const String& name) {
    return newObject<CPipeClient>(name);
}

}  // namespace vanto::win32
