#include "vanto/data/JsonValueStore.h"
#include "vanto/data/ValueStoreManager.h"
#include "vanto/data/XmlValueStore.h"
#include "vanto/win32/RegistryValueStore.h"

namespace vanto {

// The process-wide value-store manager asks the registry factory, then the XML and the JSON
// factory.
void TGlobalObjectCreator<IValueStoreManager>::create(P<IValueStoreManager>& out) {
    const P<CValueStoreManager> manager = newObject<CValueStoreManager>();
    manager->addValueStoreFactory(newObject<win32::CRegistryValueStoreFactory>());
    manager->addValueStoreFactory(newObject<CXmlValueStoreFactory>());
    manager->addValueStoreFactory(newObject<CJsonValueStoreFactory>());
    out = manager;
}

}  // namespace vanto
