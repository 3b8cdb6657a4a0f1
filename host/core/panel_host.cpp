// Orvane panel host: services, the panel cycle and clicks.
#include "host/core/panel_host.h"

#include <array>
#include <cstring>

#include "frame/service_table.h"

#include "host/core/mouse.h"
#include "host/core/tooltip_format.h"

namespace orvane::host {

namespace {

// ORDER: the element-list services in PANELS.
constexpr std::array<const char*, 8> service_names = {"query",    "install", "initialize", "update",
                                                      "generate", "draw",    "plot",       "kill"};
// These values index service_names and select the list_service instances, so a change of order
// here must be made there too.
enum : int {
    SVC_QUERY,
    SVC_INSTALL,
    SVC_INITIALIZE,
    SVC_UPDATE,
    SVC_GENERATE,
    SVC_DRAW,
    SVC_PLOT,
    SVC_KILL
};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(service_names.size() == SVC_KILL + 1);

constexpr UINT32 generate_value = 1;

template <typename Element, typename Callback>
double axis(Element* element, MODULE_VAR& var, Callback callback) {
    // A callback's result replaces the variable's value; the variable is read only when there is
    // no callback.
    return callback != nullptr ? callback(element) : var_number(var);
}

// Refreshes the element's own variables, then calls its callbacks in field order.
ElementValues read_values(ELEMENT_HEADER* header, const VariableStore& vars) {
    ElementValues v;
    switch (header->element_type) {
    case ELEMENT_TYPE_NEEDLE: {
        auto* e = reinterpret_cast<ELEMENT_NEEDLE*>(header);
        vars.refresh(&e->source_var);
        v.main = axis(e, e->source_var, e->update_cb);
        break;
    }
    case ELEMENT_TYPE_SLIDER: {
        auto* e = reinterpret_cast<ELEMENT_SLIDER*>(header);
        vars.refresh(&e->source_var_x);
        vars.refresh(&e->source_var_y);
        v.x = axis(e, e->source_var_x, e->update_x);
        v.y = axis(e, e->source_var_y, e->update_y);
        break;
    }
    case ELEMENT_TYPE_ICON: {
        auto* e = reinterpret_cast<ELEMENT_ICON*>(header);
        vars.refresh(&e->source_var);
        v.main = axis(e, e->source_var, e->update_cb);
        break;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        auto* e = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(header);
        vars.refresh(&e->source_var_x);
        vars.refresh(&e->source_var_y);
        v.x = axis(e, e->source_var_x, e->update_x);
        v.y = axis(e, e->source_var_y, e->update_y);
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        auto* e = reinterpret_cast<ELEMENT_SPRITE*>(header);
        // All three variables are refreshed before the first callback runs, so a callback for one
        // axis can read the others' fresh values.
        vars.refresh(&e->source_var_x);
        vars.refresh(&e->source_var_y);
        vars.refresh(&e->source_var_0);
        v.x = axis(e, e->source_var_x, e->update_x);
        v.y = axis(e, e->source_var_y, e->update_y);
        v.rotation = axis(e, e->source_var_0, e->update_0);
        break;
    }
    // Other kinds, such as static images and texts, have no value read here.
    default:
        break;
    }
    return v;
}

} // namespace

// Finds a name or adds it. Ids are places in entries_ counted from 1, so an entry must keep its
// place; -1 answers a null or overlong name, or a new one when the list is full.
NAMED_VAR_ID NamedVariables::id(const char* name) {
    if (name == nullptr) return -1;
    // Looking one byte past the limit tells a name of exactly max_name_bytes from a longer one,
    // without reading further.
    const std::size_t length = strnlen(name, max_name_bytes + 1);
    if (length > max_name_bytes) return -1;
    const std::string_view wanted(name, length);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == wanted) return static_cast<NAMED_VAR_ID>(i + 1);
    }
    if (entries_.size() >= max_names) return -1;
    entries_.push_back({std::string(wanted), 0.0});
    // The size after the addition is the new entry's id: the first name gets 1.
    return static_cast<NAMED_VAR_ID>(entries_.size());
}

double NamedVariables::get(NAMED_VAR_ID id) const {
    // Testing id < 1 first keeps -1 from becoming a huge index in the cast.
    if (id < 1 || static_cast<std::size_t>(id) > entries_.size()) return 0.0;
    return entries_[static_cast<std::size_t>(id) - 1].value;
}

bool NamedVariables::set(NAMED_VAR_ID id, double value) {
    if (id < 1 || static_cast<std::size_t>(id) > entries_.size()) return false;
    entries_[static_cast<std::size_t>(id) - 1].value = value;
    return true;
}

const std::string& NamedVariables::name(NAMED_VAR_ID id) const {
    // A static string, so that the reference returned for an unknown id stays valid.
    static const std::string none;
    if (id < 1 || static_cast<std::size_t>(id) > entries_.size()) return none;
    return entries_[static_cast<std::size_t>(id) - 1].name;
}

// The services are plain functions that receive no host, and reach it through this pointer; hence
// one host per process.
PanelHost* PanelHost::active_ = nullptr;

PanelHost::PanelHost(Module& module, VariableStore& vars) : module_(module), vars_(vars) {
    // Thrown before active_ is changed, and a constructor that throws runs no destructor, so the
    // running host stays in place.
    if (active_ != nullptr) throw HostError("a panel host is already running in this process");
    active_ = this;
    // Fills the whole table first; the assignments below then replace the entries this host
    // serves, and would be lost if they came earlier.
    panels_ = answering_service_table<Unserved>();
    panels_.register_named_variable = named_variable_id_service;
    // The same function as for registering, so checking an unknown name also adds it.
    panels_.check_named_variable = named_variable_id_service;
    panels_.get_named_variable_value = get_named_variable_service;
    panels_.set_named_variable_value = set_named_variable_service;
    panels_.lookup_var = lookup_var_service;
    panels_.trigger_key_event = trigger_key_event_service;
    panels_.element_list_query = list_service<SVC_QUERY>;
    panels_.element_list_install = list_service_value<SVC_INSTALL>;
    panels_.element_list_initialize = list_service<SVC_INITIALIZE>;
    panels_.element_list_update = list_service<SVC_UPDATE>;
    panels_.element_list_generate = list_service_value<SVC_GENERATE>;
    panels_.element_list_draw = list_service<SVC_DRAW>;
    panels_.element_list_plot = list_service<SVC_PLOT>;
    panels_.element_list_kill = list_service<SVC_KILL>;
    // Attached last, when the table is complete and active_ is set for the services.
    module_.attach(&panels_);
}

PanelHost::~PanelHost() {
    // The module is detached before active_ is cleared, because most services use that pointer
    // without a test.
    module_.attach(nullptr);
    active_ = nullptr;
}

void FSAPI PanelHost::lookup_var_service(MODULE_VAR* var) {
    // Counts only the module's own lookups; the refreshes in read_values and tooltip_text go
    // straight to vars_.
    ++active_->lookups_;
    active_->vars_.refresh(var);
}

void PanelHost::Unserved::called(UINT32 offset) {
    if (active_ != nullptr) ++active_->unserved_[offset];
}

std::vector<UnservedCall> PanelHost::unserved_calls() const {
    std::vector<UnservedCall> out;
    for (const auto& [offset, calls] : unserved_) out.push_back({offset, calls});
    return out;
}

NAMED_VAR_ID FSAPI PanelHost::named_variable_id_service(const char* name) {
    return active_->named_.id(name);
}

FLOAT64 FSAPI PanelHost::get_named_variable_service(NAMED_VAR_ID id) {
    return active_->named_.get(id);
}

void FSAPI PanelHost::set_named_variable_service(NAMED_VAR_ID id, FLOAT64 value) {
    // The service has no result, so a value for an unknown id is dropped without notice.
    active_->named_.set(id, value);
}

UINT32 FSAPI PanelHost::trigger_key_event_service(UINT32 event, UINT32 value) {
    const bool applied = active_->vars_.apply_key_event(event);
    // The event is recorded whether or not the variables took it, and the module gets 0 either
    // way.
    active_->key_events_.push_back({event, value, applied});
    return 0;
}

// A table entry is not told which service it stands for, so the template makes a separate function
// for each number.
template <int service> UINT32 FSAPI PanelHost::list_service(ELEMENT_HEADER* element) {
    active_->log_service(service, element, 0);
    return 0;
}

template <int service>
UINT32 FSAPI PanelHost::list_service_value(ELEMENT_HEADER* element, UINT32 value) {
    active_->log_service(service, element, value);
    return 0;
}

// Repeated calls with the same service, gauge, bitmap and value share one entry, which keeps a
// count and the first and last cycle.
void PanelHost::log_service(int service, const ELEMENT_HEADER* element, UINT32 value) {
    ServiceCall call{service_names[static_cast<std::size_t>(service)], {}, 0, value};
    if (element != nullptr) {
        call.bitmap = element->resource_id;
        if (element->gauge_header != nullptr && element->gauge_header->gauge_name != nullptr)
            call.gauge = element->gauge_header->gauge_name;
    }
    auto key = std::make_tuple(call.service, call.gauge, call.bitmap, call.value);
    auto found = service_index_.find(key);
    // The limit counts entries added since open(): with 40 at opening and 45 now, 5 are used. A
    // call already listed is still counted in its own entry after that.
    if (found == service_index_.end() &&
        service_calls_.size() - opened_entries_ >= max_service_entries) {
        // Past the limit, every further distinct call of this gauge goes to one entry.
        call = {"more", call.gauge, 0, 0};
        key = std::make_tuple(call.service, call.gauge, call.bitmap, call.value);
        found = service_index_.find(key);
    }
    if (found == service_index_.end()) {
        // The index is taken before push_back, so it is the place the new entry is about to get.
        found = service_index_.emplace(std::move(key), service_calls_.size()).first;
        // Starts at 0 because the shared step below counts this call as well.
        call.calls = 0;
        call.first_cycle = cycle_;
        service_calls_.push_back(std::move(call));
    }
    ServiceCall& count = service_calls_[found->second];
    ++count.calls;
    count.last_cycle = cycle_;
}

// Runs the gauge's opening routines in a fixed order, skipping null ones. Calls logged meanwhile
// carry cycle 0, and the entry limit starts afresh.
void PanelHost::open(GAUGEHDR* gauge) {
    cycle_ = 0;
    opened_entries_ = service_calls_.size();
    if (gauge->query_routine != nullptr) gauge->query_routine();
    if (gauge->install_routine != nullptr) gauge->install_routine(module_.gauge_index(gauge));
    if (gauge->initialize_routine != nullptr) gauge->initialize_routine();
    if (gauge->generate_routine != nullptr) gauge->generate_routine(generate_value);
}

std::vector<Placement> PanelHost::run_cycle(GAUGEHDR* gauge) {
    ++cycle_;
    // The callback and the update routine run before the tree is walked, so what they change in
    // the elements shows in this cycle's frame.
    if (gauge->gauge_callback != nullptr) gauge->gauge_callback(gauge, PANEL_SERVICE_PRE_UPDATE, 0);
    if (gauge->update_routine != nullptr) gauge->update_routine();
    const auto tree = element_tree(*gauge);
    std::vector<ElementValues> values;
    values.reserve(tree.size());
    // Values are read for the whole tree before any element is placed; values[i] belongs to
    // tree[i], so the order must be kept.
    for (const TreeEntry& entry : tree) values.push_back(read_values(entry.element, vars_));
    std::vector<Placement> frame;
    frame.reserve(tree.size());
    const dial::ImageSizes sizes = [this](UINT32 id) { return module_.bitmap_size(id); };
    for (std::size_t i = 0; i < tree.size(); ++i)
        frame.push_back(dial::place_element(*tree[i].element, tree[i].depth, values[i], sizes));
    // Runs after the placements are computed, so the values it changes are first read in the next
    // cycle.
    if (gauge->draw_routine != nullptr) gauge->draw_routine();
    return frame;
}

std::optional<std::string> PanelHost::tooltip_text(GAUGEHDR* gauge, const MOUSERECT& record,
                                                   std::string* error) {
    std::vector<double> arguments;
    // event_id is the argument count here, limited to 99, and a record without an argument table
    // yields no arguments.
    for (UINT32 i = 0; i < record.event_id && i < 99 && record.data.arguments != nullptr; ++i) {
        MOUSE_ARG& arg = record.data.arguments[i];
        // Writes the fresh value into the module's own argument record, whose variable is also
        // passed to the callback.
        vars_.refresh(&arg.source_var);
        const double scaled = var_number(arg.source_var) * arg.scale;
        // The callback receives the scaled value: a variable of 2.0 with a scale of 0.5 arrives as
        // 1.0.
        arguments.push_back(arg.callback != nullptr
                                ? arg.callback(scaled, arg.source_var.id, record.routine.tooltip,
                                               &arg.source_var, gauge)
                                : scaled);
    }
    FormatResult r = format_inserts(record.routine.tooltip, arguments);
    // A text that cannot be formatted gives no tooltip, and the reason goes to `error` if the
    // caller supplied one.
    if (!r.ok) {
        if (error != nullptr) *error = r.error;
        return std::nullopt;
    }
    return r.text;
}

ClickResult PanelHost::click(GAUGEHDR* gauge, PIXPOINT point) {
    const PIXPOINT size = module_.gauge_size(gauge);
    // Coordinates run from 0 to size - 1: a gauge 100 wide takes x from 0 to 99.
    if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y)
        throw HostError("point " + std::to_string(point.x) + "," + std::to_string(point.y) +
                        " lies outside the gauge (" + std::to_string(size.x) + " x " +
                        std::to_string(size.y) + ")");
    const MouseMap map = read_mouse_list(gauge->mouse_rect, size);
    ClickResult out;
    out.point = point;
    // The tooltip as the pointer arrives over the area, before the click changes anything.
    out.help_id = help_at(map, point);
    if (const MOUSERECT* tip = tooltip_at(map, point))
        out.tooltip = tooltip_text(gauge, *tip, &out.tooltip_error);
    if (const MouseChild* child = child_at(map, point)) {
        // Set for a child that was hit even if it has no routine or does not take a single left
        // click; routine_called tells the two cases apart.
        out.hit_child = true;
        out.child_record = child->index;
        const MOUSERECT& r = *child->record;
        if ((r.mouse_flags & MOUSE_LEFTSINGLE) != 0 && r.routine.function != nullptr) {
            // The routine expects a point relative to the child's box: a click at 30,12 on a child
            // at 25,10 is passed as 5,2.
            PIXPOINT relative{point.x - child->box.x, point.y - child->box.y};
            r.routine.function(&relative, MOUSE_LEFTSINGLE);
            out.routine_called = true;
        }
    }
    return out;
}

} // namespace orvane::host
