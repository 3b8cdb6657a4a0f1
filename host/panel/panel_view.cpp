// Orvane panel host: previews of a panel configuration's window.
#include "host/panel/panel_view.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "host/core/text.h"
#include "host/panel/background_bmp.h"
#include "host/panel/gauge_suggestions.h"

namespace orvane::host {

namespace {

// The first match wins. The pointer leads into panel_report.gauges, so it holds only as long as
// that report does; gauge_entry also uses it as the key under which placements are shared.
const GaugeReport* find_report(const EvalReport& panel_report, std::string_view gauge) {
    for (const GaugeReport& g : panel_report.gauges) {
        if (same_text(g.gauge, gauge)) return &g;
    }
    return nullptr;
}

// The module's gauge nearest to `gauge` by spelling, when it is near enough to be meant.
std::optional<std::string> nearest_gauge(const EvalReport& panel_report, std::string_view gauge) {
    std::vector<std::string> names;
    for (const GaugeReport& g : panel_report.gauges) names.push_back(g.gauge);
    return nearest_name(gauge, names);
}

// A problem the view finds, listed while there are fewer than max_listed_problems.
void add_problem(PanelView& view, PanelProblem p) {
    // Past the limit the problem's text is dropped, but its severity is still counted in unlisted,
    // so the view can tell that more was found.
    if (view.problems.size() >= max_listed_problems) return view.unlisted.add(p.severity);
    view.problems.push_back(std::move(p));
}

// Each gauge of the report's placements, shared by every line that shows it.
using SharedElements = std::map<const GaugeReport*, std::shared_ptr<const std::vector<Placement>>>;

// The gauge line's entry: its rectangle, and this module's placements when it is ours.
PanelViewGauge gauge_entry(const PanelConfig& cfg, const PanelWindow& w, const PanelGauge& g,
                           const EvalReport& panel_report, std::string_view module_name,
                           const OtherFaces& others, PanelView& view, SharedElements& shared,
                           std::set<std::string>& noted) {
    // The values land in PanelViewGauge's members by position, so adding or moving a member there
    // means changing this list too.
    PanelViewGauge e{g.line,   g.key,       g.module, g.gauge, {}, false, false,
                     g.loaded, g.parameter, {},       {},      {}, {}};
    const bool ours = same_text(g.module, module_name);
    const GaugeReport* report = ours ? find_report(panel_report, g.gauge) : nullptr;
    const auto problem = [&](PanelProblem::Severity severity, std::string message) {
        add_problem(view, {severity, cfg.file, g.line, w.id, std::move(message)});
    };
    // Only a gauge of this module can be called unknown here. The line is not dropped: it goes on
    // without a face, so its box is 64 by 64 when the line gives no size.
    if (ours && report == nullptr) {
        const auto meant = nearest_gauge(panel_report, g.gauge);
        problem(PanelProblem::error,
                g.key + ": " + std::string(module_name) + " has no gauge '" + echoed(g.gauge) +
                    "'" +
                    (meant ? "; did you mean '" + *meant + "'?" : " (see orvane-panel list)"));
        e.unknown = true;
    }
    if (ours && g.parameter && !g.parameter->empty())
        problem(PanelProblem::warning, g.key + ": " + std::string(module_name) +
                                           " gauges take no parameter; '" + echoed(*g.parameter) +
                                           "' is ignored");
    // Stays empty when neither the report nor others gives a size; gauge_box then falls back to
    // its own defaults.
    std::optional<FaceSize> face;
    if (report != nullptr) {
        face = FaceSize{report->size.x, report->size.y};
        e.drawn = g.loaded;
        e.size = report->size;
        // The first line that shows a gauge finds a null pointer here and copies the placements;
        // later lines share that copy. As it is a copy, the entries do not depend on the report's
        // lifetime for it.
        auto& elements = shared[report];
        if (!elements) elements = std::make_shared<const std::vector<Placement>>(report->elements);
        e.elements = elements;
    }
    // others may be an empty function, and calling one would throw, so it is tested before the
    // call.
    if (!ours && others) {
        if (const OtherFace* other = others(g.module, g.gauge)) {
            if (other->size) face = FaceSize{other->size->first, other->size->second};
            e.face_bmp = other->bmp;
            e.face_image = other->image;
            // One note for each reason a module's faces cannot be shown.
            if (!other->bmp && noted.insert(lower_text(g.module) + "\n" + other->note).second)
                problem(PanelProblem::note, g.key + ": " + echoed(g.module) + "!" +
                                                echoed(g.gauge) +
                                                " is drawn as a box: " + other->note);
        }
    }
    // Sizes given on the line win over the face. For a face of 200 x 100 and a line with only the
    // width 100, the height is 100 * 100 / 200 = 50.
    const GaugeBox box = gauge_box(g.x, g.y, g.w, g.h, face);
    e.rect = {box.x, box.y, box.w, box.h};
    return e;
}

// The gauges' extent, right and bottom edges, at least 1.
std::pair<std::int64_t, std::int64_t> gauges_extent(const std::vector<PanelViewGauge>& gauges) {
    // Starting from 1 gives a window without gauges, or with all of them left of or above its
    // origin, a size that is still positive.
    std::int64_t right = 1, bottom = 1;
    for (const PanelViewGauge& g : gauges) {
        // The sum is made in 64 bits, because x and w come from the file and could overflow an int
        // together.
        right = std::max<std::int64_t>(right, std::int64_t{g.rect.x} + g.rect.w);
        bottom = std::max<std::int64_t>(bottom, std::int64_t{g.rect.y} + g.rect.h);
    }
    return {right, bottom};
}

// The window's extent in panel units: size_mm (its height following the background's
// aspect when only the width is given), else a virtual cockpit's pixel_size, else the
// background's size, else the gauges' extent.
void window_size(const PanelWindow& w, const std::vector<PanelViewGauge>& gauges,
                 PanelViewWindow& window) {
    const std::optional<Bitmap>& b = window.background_image;
    // The gauges' extent is the starting value and the order of the tests below is the precedence.
    // A width of 1000 over a 640 x 480 background gives the height 1000 * 480 / 640 = 750; without
    // a background only the width is replaced, and the height stays that of the gauges.
    std::pair<std::int64_t, std::int64_t> size = gauges_extent(gauges);
    if (w.size_w && w.size_h)
        size = {*w.size_w, *w.size_h};
    else if (w.size_w && b)
        size = {*w.size_w, std::max<std::int64_t>(1, std::llround(static_cast<double>(*w.size_w) *
                                                                  b->height / b->width))};
    else if (w.size_w)
        size.first = *w.size_w;
    else if (w.pixel_w)
        size = {*w.pixel_w, *w.pixel_h};
    else if (b)
        size = {b->width, b->height};
    window.width = size.first;
    window.height = size.second;
}

// Sets the window's background path and image together, or adds an error and sets neither, so the
// preview goes on without a picture. A section that names no file is no problem. window_size reads
// the image, so this has to run before it.
void read_background(const PanelConfig& cfg, const PanelWindow& w, PanelView& view) {
    PanelViewWindow& window = view.window;
    if (w.file.empty()) return;
    // why follows the closing quote directly, so each caller brings its own leading space or
    // colon.
    const auto problem = [&](const std::string& why) {
        add_problem(view, {PanelProblem::error, cfg.file, w.file_line, w.id,
                           w.section + ": file '" + echoed(w.file) + "'" + why});
    };
    // One source of files serves the root search, the lookup and the bitmap read, so all three see
    // the same files; the disk is used when cfg names none.
    const PanelFiles& files = cfg.files != nullptr ? *cfg.files : disk_files();
    const Resolved found = resolve_in_aircraft(
        cfg.folder, cfg.root.empty() ? aircraft_root(cfg.folder, files) : cfg.root, w.file, false,
        files);
    if (!found.path) {
        problem(" " + (found.why == "is not found" ? "is not found from " + cfg.name : found.why));
        return;
    }
    BackgroundRead b = read_background_bmp(*found.path, files);
    if (!b.bitmap) {
        // An error worded as a predicate, such as one starting with "cannot", continues the
        // sentence after a space; any other follows a colon.
        problem(b.error.starts_with("is ") || b.error.starts_with("cannot") ? " " + b.error
                                                                            : ": " + b.error);
        return;
    }
    window.background = as_utf8(found.path->string()); // a report's text is UTF-8
    window.background_image = std::move(b.bitmap);
}

// background_color=R,G,B, each 0 to 255 (spaces around the numbers allowed): the colour
// the simulator fills a window with where it has no background bitmap. The last such key of
// the section counts; one that does not read so is a warning, and the window is drawn
// without it.
void read_background_color(const PanelConfig& cfg, const PanelWindow& w, PanelView& view) {
    const PanelKey* key = nullptr;
    for (const PanelKey& k : w.others)
        if (same_text(k.key, "background_color")) key = &k;
    if (key == nullptr) return;
    std::array<int, 3> rgb{};
    std::string_view rest = key->value;
    bool ok = true;
    for (std::size_t i = 0; i < rgb.size() && ok; ++i) {
        const std::size_t comma = rest.find(',');
        // A comma must follow the first two numbers and must not follow the third: "1,2" fails at
        // i = 1 for want of one, "1,2,3,4" at i = 2 for one too many.
        if ((comma == std::string_view::npos) != (i + 1 == rgb.size())) ok = false;
        std::string_view part = rest.substr(0, comma);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
        // Once ok is false the field is not parsed, and the loop ends with this round.
        ok = ok && parse_whole(part, rgb[i]) && rgb[i] >= 0 && rgb[i] <= 255;
        if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
    }
    if (!ok) {
        add_problem(view, {PanelProblem::warning, cfg.file, key->line, w.id,
                           w.section + ": background_color takes R,G,B, each 0 to 255, not '" +
                               echoed(key->value) + "'; the window is drawn without it"});
        return;
    }
    // Set only after all three numbers have passed, so a half-read colour never reaches the view.
    view.window.background_color = rgb;
}

// A gauge reaching past its window's edge is drawn clipped, as designers place some on
// purpose: a note. One wholly outside, which no one can see, is a warning.
void clip_notes(const PanelConfig& cfg, const PanelWindow& w, PanelView& view) {
    const std::int64_t width = view.window.width, height = view.window.height;
    const std::string size = " (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    for (const PanelViewGauge& g : view.gauges) {
        // A gauge that is not loaded gets neither the note nor the warning, wherever it stands.
        if (!g.loaded) continue;
        const PanelRect& r = g.rect;
        // right and bottom are one past the last unit. In a window 640 wide, a gauge at x = 600
        // with w = 64 ends at 664 and is clipped; one at x = 640, or at x = -64 with right = 0, is
        // wholly outside.
        const std::int64_t right = std::int64_t{r.x} + r.w, bottom = std::int64_t{r.y} + r.h;
        if (r.x >= 0 && r.y >= 0 && right <= width && bottom <= height) continue;
        if (r.x >= width || r.y >= height || right <= 0 || bottom <= 0)
            add_problem(view, {PanelProblem::warning, cfg.file, g.line, w.id,
                               g.key + " stands wholly outside " + w.section + size +
                                   "; no part of it is seen"});
        else
            add_problem(view, {PanelProblem::note, cfg.file, g.line, w.id,
                               g.key + " reaches past the edge of " + w.section + size +
                                   "; it is drawn clipped, as the simulator draws it"});
    }
}

// Whether the report's panel lights are on: the variable is any number but 0 (or not a
// number at all).
bool lights_on(const EvalReport& panel_report) {
    // The first gauge that lists the variable decides for the whole panel, and later ones are not
    // looked at; when none lists it, the lights count as off.
    for (const GaugeReport& g : panel_report.gauges) {
        for (const VariableValue& v : g.variables) {
            if (v.token == VAR_PANEL_LIGHTS) return v.value != 0.0;
        }
    }
    return false;
}

// The files in the order they were read (an alias first), lines in order within each.
void sort_problems(const PanelConfig& cfg, std::vector<PanelProblem>& problems) {
    std::map<std::string, std::size_t> ranks;
    // emplace leaves an existing entry alone, so a file's rank comes from its first problem.
    // cfg.file is added after the loop and so ranks last when reading found no problem in it.
    for (const PanelProblem& p : cfg.problems) ranks.emplace(p.file, ranks.size());
    ranks.emplace(cfg.file, ranks.size());
    const auto rank = [&](const std::string& file) {
        const auto found = ranks.find(file);
        return found != ranks.end() ? found->second : ranks.size();
    };
    // The sort is stable, so problems on the same line of a file stay in the order they were
    // found.
    std::stable_sort(problems.begin(), problems.end(),
                     [&](const PanelProblem& a, const PanelProblem& b) {
                         const std::size_t ra = rank(a.file), rb = rank(b.file);
                         return ra != rb ? ra < rb : a.line < b.line;
                     });
}

} // namespace

const PanelWindow* find_section(const PanelConfig& cfg, std::optional<SectionRef> section) {
    // With no section asked for, the first window is taken, and a virtual cockpit only when there
    // are no windows. The pointer leads into cfg, which must outlive its use.
    if (!section) {
        if (!cfg.windows.empty()) return &cfg.windows.front();
        return cfg.vcockpits.empty() ? nullptr : &cfg.vcockpits.front();
    }
    return section->vcockpit ? cfg.vcockpit(section->number) : cfg.window(section->number);
}

SectionPreview preview_section(const PanelConfig& cfg, std::optional<SectionRef> section,
                               const std::function<EvalReport()>& panel_report,
                               std::string_view module_name, const OtherFaces& others) {
    SectionPreview out;
    out.window = find_section(cfg, section);
    // panel_report is called only once a section is found, so a missing one costs no evaluation;
    // the caller then gets a null window and a default view.
    if (out.window != nullptr)
        out.view = panel_view(cfg, *out.window, panel_report(), module_name, others);
    return out;
}

FaceSizes face_sizes(Module& module, std::string_view module_name) {
    // Names and sizes are copied into the returned function, so it makes no use of the module
    // afterwards and may outlive it.
    std::vector<std::pair<std::string, FaceSize>> faces;
    for (const GAUGEHDR* g : module.gauges()) {
        const PIXPOINT size = module.gauge_size(g);
        faces.emplace_back(g->gauge_name, FaceSize{size.x, size.y});
    }
    return [faces = std::move(faces), name = std::string(module_name)](
               std::string_view m, std::string_view gauge) -> std::optional<FaceSize> {
        // A gauge of another module has no size here even when its name matches one of ours.
        if (!same_text(m, name)) return std::nullopt;
        for (const auto& [n, size] : faces)
            if (same_text(n, gauge)) return size;
        return std::nullopt;
    };
}

// The order of the steps matters. The background and the gauge entries come before window_size,
// which needs the image's aspect and the gauges' extent; clip_notes needs the finished size; and
// sorting waits until the last problem is in.
PanelView panel_view(const PanelConfig& cfg, const PanelWindow& w, const EvalReport& panel_report,
                     std::string_view module_name, const OtherFaces& others) {
    PanelView view;
    view.panel_cfg = cfg.name;
    for (const PanelProblem& p : cfg.problems) {
        if (p.concerns(w)) view.problems.push_back(p);
    }
    // add_problem adds to this count, so it is set before the first step that can report a
    // problem.
    view.unlisted = cfg.unlisted_for(w);
    view.window.number = w.number;
    view.window.section = w.section;
    view.window.vcockpit = w.id.kind == PanelSectionId::vcockpit;
    view.window.pixel_w = w.pixel_w;
    view.window.pixel_h = w.pixel_h;
    view.window.texture = w.texture;
    view.window.title = w.title;
    view.window.file = w.file;
    read_background(cfg, w, view);
    read_background_color(cfg, w, view);
    SharedElements shared;
    // Shared by all gauge lines of the view. The key is the lower-cased module name with the
    // reason, so a second gauge with the same reason adds no note, while a new reason for the same
    // module does.
    std::set<std::string> noted; // modules and reasons noted once
    view.gauges.reserve(w.gauges.size());
    for (const PanelGauge& g : w.gauges)
        view.gauges.push_back(
            gauge_entry(cfg, w, g, panel_report, module_name, others, view, shared, noted));
    window_size(w, view.gauges, view.window);
    clip_notes(cfg, w, view);
    view.window.position = w.position;
    view.window.visible = w.visible;
    view.window.lights = lights_on(panel_report);
    view.vcockpits = cfg.vcockpits;
    // This orders only the problems that were listed. Which ones found room under
    // max_listed_problems was settled earlier, by the order in which they were added, those from
    // reading the file first.
    sort_problems(cfg, view.problems);
    return view;
}

} // namespace orvane::host
