// Orvane panel host: the windows of panel.cfg edited in place: a setting set or dropped, a
// title written, a window added or removed, with every other byte kept as the file had it.
//
// USAGE
//   set_window_key(text, 2, "size_mm", "640,480");      // a window setting; nullopt drops it
//   set_window_key(text, SectionRef::vc(1), "texture", "$VC01");
//   add_window(text, "Radio Stack", {{"size_mm", "300"}});           // [WindowNN] appended
//   remove_window(text, 1);                              // later windows and titles close up
// What each edit touches is told in host/panel/panel_config_edit.h.
#ifndef ORVANE_HOST_WINDOW_EDITS_H
#define ORVANE_HOST_WINDOW_EDITS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel/panel_model.h"
#include "host/panel/panel_text.h"

namespace orvane::host {

struct PanelEdit; // host/panel/panel_config_edit.h

// One window setting, as add_window takes them: a key of the section and its value.
struct WindowSetting {
    std::string key;   // size_mm, position, visible, file, ident, pixel_size, texture
    std::string value; // as it is to stand after '='
};

// The settings a window edit takes, in the order help texts list them: the window's size,
// place and bitmaps, its title, a virtual cockpit's page, then the keys that say how the
// simulator shows the window (window_size and window_pos as fractions of the screen, its
// zorder among the windows, nomenu, its background colour as r,g,b).
inline constexpr std::string_view window_settings[] = {
    "size_mm",   "position",    "visible",         "file",
    "ident",     "title",       "pixel_size",      "texture",
    "file_640",  "file_800",    "file_1024",       "file_1280",
    "file_1600", "window_size", "window_pos",      "window_size_ratio",
    "zorder",    "nomenu",      "background_color"};

// Sets `setting` (one of window_settings) to `value` (UTF-8), or drops it when nullopt.
// The result's key is the section's name; `line` the line written.
EditResult set_window_key(PanelText& text, std::optional<SectionRef> window,
                          std::string_view setting, std::optional<std::string_view> value);
// Appends [WindowNN] with the next number, titled `title`, with `settings` as its keys.
EditResult add_window(PanelText& text, std::string_view title,
                      const std::vector<WindowSetting>& settings);
// Removes the [WindowNN] section and its title; later windows close up by one.
EditResult remove_window(PanelText& text, int window);
// The routines of host/panel/edits.def's window edits: each the edit above that its kind
// names, made as `edit` asks (EditRoutine, host/panel/panel_config_edit.h).
EditResult window_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
EditResult add_window_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
// edit.window must name a [WindowNN].
EditResult remove_window_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);

} // namespace orvane::host

#endif // ORVANE_HOST_WINDOW_EDITS_H
