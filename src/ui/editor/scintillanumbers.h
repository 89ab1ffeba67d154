#pragma once
// Scintilla's numbered resources the editor and its parts use, in one place so that two parts
// never pick the same one.

namespace tessavo::ui::scintilla {

// Margins: the line numbers, the tile pictures of the actions and the fold markers. The others
// stay zero wide.
inline constexpr int line_number_margin = 0;
inline constexpr int action_margin = 1;
inline constexpr int fold_margin = 2;

// Indicators: the word marks and the syntax check's squiggles.
inline constexpr int word_mark_indicator = 10;
inline constexpr int syntax_mark_indicator = 20;

} // namespace tessavo::ui::scintilla
