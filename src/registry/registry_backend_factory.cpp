// The one place that picks the registry of the platform.
#include "registry/registry_backend.h"

#ifdef _WIN32
#include "registry/win32_registry_backend.h"
#else
#include "registry/registry_store_path.h"
#include "registry/sqlite_registry_backend.h"
#endif

namespace pagerprog {

std::unique_ptr<RegistryBackend> make_registry_backend() {
#ifdef _WIN32
    return std::make_unique<Win32RegistryBackend>();
#else
    return std::make_unique<SqliteRegistryBackend>(registry_store_path());
#endif
}

}  // namespace pagerprog
