// Orvane panel host: the edits of a panel.cfg as one table, read from host/panel/edits.def,
// for the command line's commands and help texts and the page's requests alike.
//
// USAGE
//   const EditRow* row = find_edit("add-window");        // null for a word no edit has
//   for (const EditArg a : row->args) ...                  // what it is given, in order
//   row->least, row->most()                                // the command's word counts
//   static_cast<PanelEdit::Kind>(row->number)              // host/panel/panel_config_edit.h
// The table is data alone, so that both programs' command tables may read it.
#ifndef ORVANE_HOST_EDITS_H
#define ORVANE_HOST_EDITS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace orvane::host {

// What an edit is given (host/panel/edits.def says what each is on either side).
enum class EditArg {
    key,
    at,
    gauge,
    each_setting,
    title,
    settings,
    window,
    to,
    text,
    offset,
    side,
    axis,
    keys,
    line,
    order,
    section,
};

// ORDER: as EditArg.
inline constexpr std::string_view edit_arg_words[] = {
    "key",  "at",     "gauge", "each_setting", "title", "settings", "window", "to",
    "text", "offset", "side",  "axis",         "keys",  "line",     "order",  "section"};
static_assert(std::size(edit_arg_words) == static_cast<std::size_t>(EditArg::section) + 1);

// An edit's arguments, in the command's order.
struct EditArgs {
    std::array<EditArg, 4> list{}; // the first `count` are its own
    std::size_t count = 0;         // how many it has

    constexpr const EditArg* begin() const { return list.data(); }
    constexpr const EditArg* end() const { return list.data() + count; }
    constexpr bool has(EditArg a) const {
        for (const EditArg own : *this)
            if (own == a) return true;
        return false;
    }
};

// Whether the argument is one of the command's words, and whether it takes all that are left.
constexpr bool is_word(EditArg a) {
    return a != EditArg::window && a != EditArg::to && a != EditArg::section;
}
constexpr bool takes_the_rest(EditArg a) {
    return a == EditArg::each_setting || a == EditArg::settings || a == EditArg::keys;
}

// "key at" as its arguments. A word that is no argument, or more than four, stops the build.
consteval EditArgs edit_args(std::string_view words) {
    EditArgs out;
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        words.remove_prefix(space == std::string_view::npos ? words.size() : space + 1);
        std::size_t found = std::size(edit_arg_words);
        for (std::size_t i = 0; i < std::size(edit_arg_words); ++i)
            if (edit_arg_words[i] == word) found = i;
        if (found == std::size(edit_arg_words) || out.count == out.list.size())
            throw "host/panel/edits.def: an argument that is not in the vocabulary";
        out.list[out.count++] = static_cast<EditArg>(found);
    }
    return out;
}

// One row of host/panel/edits.def.
struct EditRow {
    std::size_t number;        // its PanelEdit::Kind
    std::string_view word;     // the command's name and the page's "op"
    EditArgs args;             // what it is given
    std::size_t least;         // the command's words at least
    std::string_view words;    // what they are, for the message
    std::string_view overview; // its lines in orvane-panel --help
    std::string_view help;     // orvane-panel WORD --help, before the words edits share
    std::string_view example;  // the command's words for one edit of the tests' panel
    std::string_view page;     // the page's members for the same edit

    // The command's words at most: SIZE_MAX when its last argument takes the rest.
    constexpr std::size_t most() const {
        std::size_t n = 0;
        for (const EditArg a : args) {
            if (takes_the_rest(a)) return SIZE_MAX;
            if (is_word(a)) ++n;
        }
        return n;
    }
};

inline constexpr EditRow edit_rows[] = {
#define ORVANE_EDIT(number, ID, word, routine, args, least, words, overview, help, example, page)  \
    {number, word, edit_args(args), least, words, overview, help, example, page},
#include "host/panel/edits.def"
};
inline constexpr std::size_t edit_count = std::size(edit_rows);

// The numbers run 0, 1, 2 ... in row order, each row's a PanelEdit::Kind.
consteval bool edits_numbered_in_order() {
    for (std::size_t i = 0; i < edit_count; ++i)
        if (edit_rows[i].number != i) return false;
    return true;
}
static_assert(edits_numbered_in_order(), "host/panel/edits.def: number the rows 0, 1, 2 ...");

// Each word is one edit's.
consteval bool edit_words_once() {
    for (std::size_t i = 0; i < edit_count; ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (edit_rows[i].word == edit_rows[k].word) return false;
    return true;
}
static_assert(edit_words_once(), "host/panel/edits.def: two rows have one word");

// The row whose word is `word`, or null.
constexpr const EditRow* find_edit(std::string_view word) {
    for (const EditRow& row : edit_rows)
        if (row.word == word) return &row;
    return nullptr;
}

} // namespace orvane::host

#endif // ORVANE_HOST_EDITS_H
