#pragma once

#include <string_view>

class QsciScintilla;

namespace tessavo::ui {

// Find and replace on any Scintilla view. Texts are UTF-8 and matched literally.

// Selects the next match of `text` after the selection, or the one before it when `backwards`,
// going round the end of the text. False when there is none.
bool find_text(QsciScintilla &view, std::string_view text, bool backwards, bool match_case);
// When the selection is a match of `text`, replaces it (one undo step), puts the caret behind
// the replacement and returns true.
bool replace_selection(QsciScintilla &view, std::string_view text, std::string_view replacement,
                       bool match_case);
// Replaces every match, as one undo step; returns how many there were.
int replace_all(QsciScintilla &view, std::string_view text, std::string_view replacement,
                bool match_case);

} // namespace tessavo::ui
