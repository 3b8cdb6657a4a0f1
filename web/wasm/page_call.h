// Orvane in the browser: how every entry point of the page answers. Its work's text, or a
// refusal as {"error": "one line"} (a refused edit also names it: {"error", "edit": index}),
// kept until the next call, as cwrap copies it out of the module's memory at once.
//
// USAGE
//   EMSCRIPTEN_KEEPALIVE const char* orvane_thing(const char* request) {
//       return orvane::web::guarded([request] { return thing_answer(request); });
//   }
#ifndef ORVANE_WEB_PAGE_CALL_H
#define ORVANE_WEB_PAGE_CALL_H

#include <exception>
#include <string>

#include "web/wasm/page_json.h"

namespace orvane::web {

// `text` kept as the last call's answer: the address the page reads it from.
const char* answered(std::string text);

// Runs `work`, turning any refusal into its answer.
template <typename Work> const char* guarded(Work work) {
    try {
        return answered(work());
    } catch (const host::PanelEditError& e) {
        return answered(host::panel_edit_refusal_json(e.what(), e.edit));
    } catch (const std::exception& e) {
        return answered(host::error_json(e.what()));
    }
}

} // namespace orvane::web

#endif // ORVANE_WEB_PAGE_CALL_H
