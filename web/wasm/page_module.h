// Orvane in the browser: the module, loaded once for the life of the page.
//
// USAGE
//   orvane::host::Module& m = orvane::web::page_module();   // throws HostError if it cannot
#ifndef ORVANE_WEB_PAGE_MODULE_H
#define ORVANE_WEB_PAGE_MODULE_H

#include "host/core/module.h"

namespace orvane::web {

// The linked module with the generator's bitmaps, as the simulator keeps it loaded.
host::Module& page_module();

} // namespace orvane::web

#endif // ORVANE_WEB_PAGE_MODULE_H
