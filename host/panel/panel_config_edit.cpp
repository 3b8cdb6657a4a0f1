// Orvane panel host: one edit of panel.cfg, made by the routine its row of
// host/panel/edits.def names.
#include "host/panel/panel_config_edit.h"

#include <iterator>

namespace orvane::host {

namespace {

// ORDER: as the rows, whose numbers are the kinds (host/panel/edits.h checks them).
constexpr EditRoutine routines[] = {
#define ORVANE_EDIT(number, ID, word, routine, ...) routine,
#include "host/panel/edits.def"
};
static_assert(std::size(routines) == edit_count);

} // namespace

EditResult apply_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces) {
    const auto kind = static_cast<std::size_t>(edit.kind);
    if (kind >= std::size(routines)) throw UsageError("no such edit");
    return routines[kind](text, edit, faces);
}

} // namespace orvane::host
