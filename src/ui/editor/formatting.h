#pragma once

#include "gml/format.h"

class QsciScintilla;

namespace tessavo::ui {

// Formats the whole text of `view` (gml::format_gml), or with `lines_of_selection` the whole
// lines the selection touches (the caret's line without one), indented for the block they are
// in. Only the bytes that change are replaced, as one undo step; the caret stays on its token.
// The view's EOL mode gives the line ends of the lines it makes. False when nothing changed.
bool format_code(QsciScintilla &view, gml::FormatOptions options, bool lines_of_selection);

} // namespace tessavo::ui
