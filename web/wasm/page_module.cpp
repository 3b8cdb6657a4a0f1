// Orvane in the browser: the one module that every entry point of the page uses.
#include "web/wasm/page_module.h"

#include "host/loading/loading.h"
#include <memory>

namespace orvane::web {

namespace {
// Where the build puts the generator's bitmaps in the module's file system.
constexpr const char* bitmaps_dir = "/bitmaps";
} // namespace

host::Module& page_module() {
    static std::unique_ptr<host::Module> loaded = host::load_linked_module(bitmaps_dir);
    return *loaded;
}

} // namespace orvane::web
