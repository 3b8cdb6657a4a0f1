// Orvane panel host: eval scripts and their runs.
#include "host/core/eval.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "host/core/module_fault.h"
#include "host/core/mouse.h"
#include "host/core/panel_host.h"
#include "host/core/text.h"
#include "host/core/variables.h"

namespace orvane::host {

namespace {

// Moves `i` onto the value, so the loop in read_script steps past it on its next turn. The value
// is not inspected here: in "--set --panel" the second word is taken as the value of --set, and
// the value's own parser refuses it.
std::string want_value(std::span<const std::string> args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError(echoed(args[i]) + " needs a value");
    return args[++i];
}

// "'text'", cut to a readable length.
std::string in_quotes(std::string_view text) { return "'" + echoed(text) + "'"; }

// Splits at the first '=', so a later one belongs to the value, where read_number refuses it. The
// step keeps ScriptStep's default kind, `set`.
ScriptStep parse_set(std::string_view text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        throw UsageError("--set takes TOKEN=VALUE, not " + in_quotes(text));
    ScriptStep step;
    step.token = parse_token(text.substr(0, eq));
    // Looks the token up again by its number, so that messages give the table's name for it even
    // when the user typed the number.
    const std::string name(find_token(step.token)->name);
    const std::string_view value = text.substr(eq + 1);
    const std::optional<double> number = read_number(value);
    const bool integer = is_integer_token(step.token);
    if (!number)
        throw UsageError("--set " + name + " takes " +
                         (integer ? "a whole number 0 to 4294967295" : "a number") + ", not " +
                         in_quotes(value));
    step.value = *number;
    // The range test must come first, since converting a double outside the range of UINT32 is
    // undefined; NaN fails it as well. The round trip then refuses fractions: 2.5 becomes 2, and
    // 2.0 differs from 2.5.
    if (integer && !(step.value >= 0 && step.value <= 4294967295.0 &&
                     step.value == static_cast<double>(static_cast<UINT32>(step.value))))
        throw UsageError("--set " + name + " takes a whole number 0 to 4294967295, not " +
                         in_quotes(value));
    return step;
}

// Lights are an ordinary set of VAR_PANEL_LIGHTS, so they take their turn among the other steps
// and eval_words writes them back as --set.
ScriptStep parse_lights(std::string_view text) {
    if (text != "on" && text != "off")
        throw UsageError("--lights takes on or off, not " + in_quotes(text));
    return {ScriptStep::set, VAR_PANEL_LIGHTS, text == "on" ? 1.0 : 0.0, {}};
}

std::vector<VariableValue> variables_of(const VariableStore& vars) {
    std::vector<VariableValue> out;
    for (const TokenName& t : token_names())
        out.push_back({t.token, std::string(t.name), vars.get(t.token)});
    return out;
}

// `from` is a size the same list had earlier. The list must not have shrunk since, or the start
// would lie past its end; an unchanged list gives an empty result.
template <typename T> std::vector<T> since(const std::vector<T>& all, std::size_t from) {
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

// The calls in `now` that were not yet in `before`, by offset.
std::vector<UnservedCall> unserved_since(const std::vector<UnservedCall>& before,
                                         const std::vector<UnservedCall>& now) {
    std::vector<UnservedCall> out;
    for (const UnservedCall& call : now) {
        // An offset that `before` does not hold counts from 0. With 3 calls before and 5 now, 2
        // are reported; with equal counts the offset is left out.
        std::size_t earlier = 0;
        for (const UnservedCall& b : before) {
            if (b.offset == call.offset) earlier = b.calls;
        }
        if (call.calls > earlier) out.push_back({call.offset, call.calls - earlier});
    }
    return out;
}

// One gauge's report, into `r` as it goes: opens the gauge, runs the steps and cycles. A
// fault in the module's code (ModuleFault) leaves in `r` what was read before it.
void run_gauge(PanelHost& host, GAUGEHDR* gauge, const EvalRequest& request, GaugeReport& r) {
    Module& module = host.module();
    // In a panel run the gauges share one host, whose records go on from gauge to gauge. These
    // marks are taken before the gauge is opened, so that calls made while opening count as its
    // own.
    const std::size_t keys_from = host.key_events().size();
    const std::size_t services_from = host.service_calls().size();
    // A copy rather than a size, because a further call at a known offset raises that entry's
    // count, which the length of the list would not show.
    const std::vector<UnservedCall> unserved_from = host.unserved_calls();
    r.gauge = gauge->gauge_name;
    r.index = module.gauge_index(gauge);
    r.width_mm = gauge->size_x_mm;
    r.size = module.gauge_size(gauge);
    r.cycles = 0;
    // Whatever ends the run, the report holds the calls and variables up to there.
    struct Tally {
        PanelHost& host;
        GaugeReport& r;
        std::size_t keys_from, services_from;
        const std::vector<UnservedCall>& unserved_from;
        // Runs on a normal return and while an exception unwinds alike, so the report is filled in
        // either way. It writes through references, so `r` must outlive run_gauge's scope;
        // run_eval keeps it in its report.
        ~Tally() {
            r.key_events = since(host.key_events(), keys_from);
            r.variables = variables_of(host.vars());
            r.services = since(host.service_calls(), services_from);
            r.unserved = unserved_since(unserved_from, host.unserved_calls());
        }
    } tally{host, r, keys_from, services_from, unserved_from};
    const StageScope announced([&] {
        return "running '" + echoed(r.gauge) + "' for " + std::to_string(request.cycles) +
               " panel cycles";
    });
    run_module_code(module,
                    {ModuleCalls::opening, "a gauge's lifecycle", gauge, "opening", 0,
                     "its query, install, initialize or generate routine"},
                    [&] { host.open(gauge); });
    for (const ScriptStep& step : request.steps) {
        // A set only writes the store, so it needs no run_module_code around it, unlike the click
        // below.
        if (step.kind == ScriptStep::set) {
            host.vars().set(step.token, step.value);
            continue;
        }
        const std::string at = "a click at " + std::to_string(step.point.x) + "," +
                               std::to_string(step.point.y) + " on";
        // Filled by the lambda and stored only after the call returns, so a click that faults
        // leaves no entry in r.clicks.
        ClickResult click;
        run_module_code(
            module, {ModuleCalls::click, "a callback", gauge, at, 0, "a mouse or tooltip routine"},
            [&] { click = host.click(gauge, step.point); });
        r.clicks.push_back(std::move(click));
    }
    for (unsigned c = 1; c <= request.cycles; ++c) {
        // A new frame for each cycle: r.elements and r.cycles change only once the cycle is
        // through. A fault in cycle 3 of 5 leaves the elements of cycle 2 and a count of 2.
        std::vector<Placement> frame;
        run_module_code(module,
                        {ModuleCalls::cycle,
                         "a callback",
                         gauge,
                         {},
                         c,
                         "its gauge callback, update or draw routine, or an element's callback"},
                        [&] { frame = host.run_cycle(gauge); });
        // Has to come before the move below, which takes the placements out of `frame`.
        module.read_texts(gauge, frame, c);
        r.elements = std::move(frame);
        r.cycles = c;
    }
}

std::size_t element_count(const GAUGEHDR& g) { return element_tree(g).size(); }

} // namespace

// `n` is compared only after parse_whole has succeeded. Both ends are allowed: 1 and 1000000 pass,
// 0 and 1000001 do not.
unsigned parse_cycles(std::string_view text) {
    unsigned n = 0;
    if (!parse_whole(text, n) || n < 1 || n > max_cycles)
        throw UsageError("--cycles takes a whole number 1 to " + std::to_string(max_cycles) +
                         ", not " + in_quotes(text));
    return n;
}

// Text that reads as a whole number is looked up by number only, anything else by name. Both ways
// end in the table, so a number without an entry is refused like an unknown name.
UINT32 parse_token(std::string_view text) {
    UINT32 number = 0;
    std::optional<TokenName> found;
    if (parse_whole(text, number))
        found = find_token(number);
    else
        found = find_token(text);
    if (!found)
        throw UsageError("unknown variable " + in_quotes(text) + " (see orvane-panel vars)");
    return found->token;
}

std::optional<double> read_number(std::string_view text) {
    double value = 0.0;
    const std::string_view digits = unsigned_part(text);
    // from_chars ignores the locale and skips no spaces. It stops at the first character it cannot
    // use, so `end` is compared with the end of the text: "12abc" stops after "12" and is refused.
    // A value too large for a double, such as 1e999, sets `ec`.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

double parse_number(std::string_view text) {
    const std::optional<double> value = read_number(text);
    if (!value) throw UsageError("not a number: " + in_quotes(text));
    return *value;
}

// No gauge is known here, so the point is not held against a face's size, and negative coordinates
// pass.
PIXPOINT parse_point(std::string_view text) {
    const std::size_t comma = text.find(',');
    SINT32 x = 0, y = 0;
    const bool ok = comma != std::string_view::npos && parse_whole(text.substr(0, comma), x) &&
                    parse_whole(text.substr(comma + 1), y);
    if (!ok)
        throw UsageError("--click takes X,Y in whole pixels, each -2147483648 to 2147483647, not " +
                         in_quotes(text));
    return {x, y};
}

namespace {

// The words read into a request: its steps, cycles and --panel, and a gauge name when one is
// given (`named`); arguments it does not know go to `rest` when given, else they are a
// UsageError.
EvalRequest read_script(std::span<const std::string> args, std::vector<std::string>* rest,
                        bool& named) {
    // One pass over the words, with the gauge name allowed anywhere among the options. Only the
    // unknown option itself goes to `rest`: a following word without a dash is read as the gauge
    // name, so a caller's own options cannot take a separate value. Which combinations are allowed
    // is left to the two callers.
    EvalRequest r;
    named = false;
    bool cycles_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--set")
            r.steps.push_back(parse_set(want_value(args, i)));
        else if (a == "--click")
            r.steps.push_back({ScriptStep::click, 0, 0.0, parse_point(want_value(args, i))});
        else if (a == "--lights")
            r.steps.push_back(parse_lights(want_value(args, i)));
        else if (a == "--cycles" && cycles_given)
            throw UsageError("--cycles is given twice; give it once");
        else if (a == "--cycles") {
            r.cycles = parse_cycles(want_value(args, i));
            // A flag of its own, because `--cycles 1` leaves r.cycles at its default and a repeat
            // could not be told from the value.
            cycles_given = true;
        } else if (a == "--panel")
            r.panel = true;
        else if (rest != nullptr && a.starts_with("-"))
            rest->push_back(a);
        else if (a.starts_with("-"))
            throw UsageError("unknown option " + echoed(a));
        else if (named)
            throw UsageError("one gauge only: " + in_quotes(r.gauge) + " and " + in_quotes(a));
        else {
            r.gauge = a;
            // Kept apart from r.gauge, since an empty argument also counts as a gauge name and
            // would leave the string empty.
            named = true;
        }
    }
    if (r.steps.size() > max_script_steps)
        throw UsageError("a script takes at most " + std::to_string(max_script_steps) +
                         " --set, --lights and --click steps, not " +
                         std::to_string(r.steps.size()));
    return r;
}

bool clicks(const EvalRequest& r) {
    return std::any_of(r.steps.begin(), r.steps.end(),
                       [](const ScriptStep& s) { return s.kind == ScriptStep::click; });
}

// `v` in 17 significant digits, which read back as it exactly.
std::string exact_text(double v) {
    // Room enough for the longest result: a sign, 17 digits, a point and an exponent such as e-308
    // come to 24 characters.
    std::array<char, 40> text{};
    const auto out =
        std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::general, 17);
    // to_chars writes no terminating zero, so the length comes from out.ptr.
    return std::string(text.data(), out.ptr);
}

} // namespace

EvalRequest parse_eval_args(std::span<const std::string> args, std::vector<std::string>* rest) {
    bool named = false;
    EvalRequest r = read_script(args, rest, named);
    // Together with the next check this leaves exactly one of a gauge name and --panel. A click is
    // a point on one face, so it cannot go with a whole panel.
    if (r.panel && named) throw UsageError("give a gauge name or --panel, not both");
    if (!r.panel && !named) throw UsageError("no gauge named (see orvane-panel list)");
    if (r.panel && clicks(r)) throw UsageError("--click needs one gauge, not --panel");
    return r;
}

EvalRequest parse_panel_script(std::span<const std::string> args, std::string_view chooser) {
    bool named = false;
    // Without a `rest` list, an option that read_script does not know is an error here.
    EvalRequest r = read_script(args, nullptr, named);
    const std::string by(chooser);
    if (named) throw UsageError(by + " names the gauges itself, not " + in_quotes(r.gauge));
    if (r.panel) throw UsageError(by + " names the gauges itself, not --panel");
    if (clicks(r)) throw UsageError("--click needs one gauge, not " + by);
    // Set only after the checks, because until then r.panel means that --panel was among the
    // words.
    r.panel = true;
    return r;
}

std::vector<std::string> eval_words(const EvalRequest& request) {
    std::vector<std::string> out = {request.panel ? "--panel" : request.gauge};
    for (const ScriptStep& s : request.steps) {
        if (s.kind == ScriptStep::click) {
            out.insert(out.end(),
                       {"--click", std::to_string(s.point.x) + "," + std::to_string(s.point.y)});
            continue;
        }
        out.insert(out.end(), {"--set", std::to_string(s.token) + "=" + exact_text(s.value)});
    }
    // One cycle is the default of EvalRequest, so leaving the option out reads back the same.
    if (request.cycles != 1) out.insert(out.end(), {"--cycles", std::to_string(request.cycles)});
    return out;
}

EvalReport run_eval(Module& module, const EvalRequest& request) {
    EvalReport report;
    report.panel = request.panel;
    // Declared before the host that is given it, so it is destroyed after the host.
    VariableStore vars;
    // The module is initialised first, as the simulator does on loading it (its init
    // routine runs on the host's first attach); a fault there leaves nothing read.
    PanelHost host(module, vars);
    GAUGEHDR* named = nullptr;
    if (!request.panel) {
        named = module.find_gauge(request.gauge);
        if (named == nullptr)
            throw UsageError("unknown gauge " + in_quotes(request.gauge) +
                             " (see orvane-panel list)");
    }
    // A fault in a gauge's routines keeps the gauges run before it, and the faulting
    // gauge's report as far as it got; the fault's line is module_fault_line().
    try {
        // The report entry is made in the list before the run and filled in place, which is how a
        // faulting gauge's partial report survives the exception. The reference is good only until
        // the next emplace_back, so run_gauge must not keep it.
        if (named != nullptr) {
            run_gauge(host, named, request, report.gauges.emplace_back());
            return report;
        }
        // The gauges share one host and one store, so variables carry over from one to the next,
        // though each runs all the steps again. The first ModuleFault ends the loop: if the second
        // of three gauges faults, the report has two entries. Other exceptions pass to the caller.
        for (GAUGEHDR* gauge : module.gauges())
            run_gauge(host, gauge, request, report.gauges.emplace_back());
    } catch (const ModuleFault&) {
    }
    return report;
}

HoverResult run_hover(Module& module, const HoverRequest& request) {
    const EvalRequest eval = parse_eval_args(request.args, nullptr);
    if (eval.panel) throw UsageError("hover needs one gauge, not --panel");
    const PIXPOINT point = request.point;
    VariableStore vars;
    PanelHost host(module, vars);
    GAUGEHDR* gauge = module.find_gauge(eval.gauge);
    if (gauge == nullptr) throw UsageError("unknown gauge " + in_quotes(eval.gauge));
    // Nothing is caught in this function, so an exception from the opening or a click reaches the
    // caller and no partial result is returned, unlike in run_eval.
    host.open(gauge);
    for (const ScriptStep& step : eval.steps) {
        if (step.kind == ScriptStep::set)
            vars.set(step.token, step.value);
        else
            host.click(gauge, step.point);
    }
    const PIXPOINT size = module.gauge_size(gauge);
    // The far edges are outside: a face 200 pixels wide takes x from 0 to 199.
    if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y)
        throw UsageError("point " + std::to_string(point.x) + "," + std::to_string(point.y) +
                         " lies outside the gauge");
    // Read after the steps, so the areas are those the gauge has once its script has run.
    const MouseMap map = read_mouse_list(gauge->mouse_rect, size);
    HoverResult out;
    out.point = point;
    out.clickable = child_at(map, point) != nullptr;
    out.help_id = help_at(map, point);
    // With no tooltip area under the point, `tooltip` stays nullopt and `tooltip_error` empty.
    if (const MOUSERECT* tip = tooltip_at(map, point))
        out.tooltip = host.tooltip_text(gauge, *tip, &out.tooltip_error);
    return out;
}

std::string list_text(Module& module) {
    std::string out;
    char line[160];
    // The column widths here must match those of the rows below, or the headings drift from their
    // columns.
    std::snprintf(line, sizeof line, "%-5s  %-22s  %8s  %8s\n", "index", "name", "width_mm",
                  "elements");
    out += line;
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        const GAUGEHDR& g = *module.gauges()[i];
        // The index shown is the module's slot for the gauge, not the position in this loop. A
        // null name is printed as an empty one, since %s must not be given a null pointer.
        std::snprintf(line, sizeof line, "%-5u  %-22s  %8u  %8zu\n",
                      static_cast<unsigned>(module.slot(i)), g.gauge_name ? g.gauge_name : "",
                      static_cast<unsigned>(g.size_x_mm), element_count(g));
        out += line;
    }
    return out;
}

std::string vars_text() {
    std::string out;
    char line[200];
    std::snprintf(line, sizeof line, "%5s  %-26s  %s\n", "token", "name", "unit");
    out += line;
    for (const TokenName& t : token_names()) {
        // Name and unit are string views, which need not end in a zero, so each is printed with
        // its length as the precision; printf takes that as an int.
        std::snprintf(line, sizeof line, "%5u  %-26.*s  %.*s\n", static_cast<unsigned>(t.token),
                      static_cast<int>(t.name.size()), t.name.data(),
                      static_cast<int>(t.unit.size()), t.unit.data());
        out += line;
    }
    return out;
}

} // namespace orvane::host
