#pragma once

#include "gml/builtins.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QsciScintilla;
class QsciScintillaBase;

namespace tessavo::ui {

// The editor's one-shot commands, on any Scintilla view; each is one undo step where it edits.

// One level of indentation, in blanks.
inline constexpr int indent_level = 4;

// One level back from `indentation`, to the level below (an odd indentation rounds down).
inline constexpr long one_level_back(long indentation)
{
    return indentation == 0 ? 0 : (indentation - 1) / indent_level * indent_level;
}

// The line holds nothing but blanks.
bool blank_line(QsciScintillaBase &view, long line);

// Indents (or unindents) every line the selection touches, or the caret's line, by one level.
void indent_lines(QsciScintilla &view, bool unindent);
// Comments out every line the selection touches, or the caret's line, with "//" after its
// indentation, or takes the "//" away again when all of them (blank lines aside) have one.
void toggle_comment(QsciScintilla &view);
// Puts the caret on line `line` at character `column`, both counted from 1, and shows it;
// numbers out of range go to the nearest line, or to the line's end.
void go_to(QsciScintilla &view, long line, long column = 1);
// Shows the GML keywords and built-in names that start with the word before the caret, each
// function with its arguments in `dialect` beside it ("draw_text(x, y, string)"). False when
// there is none. `more` gives further entries for the word typed (a project's names), each a
// name and then what is shown beside it, from a character no name holds on ("obj_bat · object");
// a built-in of the same name gives way to it.
bool show_completions(
    QsciScintilla &view, gml::Dialect dialect = gml::Dialect::gm8,
    const std::function<std::vector<std::string>(std::string_view prefix)> &more = {});
// Makes an entry chosen from show_completions' list insert its name alone, without the
// arguments or the kind shown beside it. Called once for a view.
void complete_names_only(QsciScintilla &view);

} // namespace tessavo::ui
