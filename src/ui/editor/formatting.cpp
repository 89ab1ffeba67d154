#include "formatting.h"

#include "ui/scintilla/view.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace tessavo::ui {

namespace {

std::string_view line_end_of(int eol_mode)
{
    switch (eol_mode) {
    case QsciScintillaBase::SC_EOL_CRLF:
        return "\r\n";
    case QsciScintillaBase::SC_EOL_CR:
        return "\r";
    default:
        return "\n";
    }
}

} // namespace

bool format_code(QsciScintilla &view, gml::FormatOptions options, bool lines_of_selection)
{
    const scintilla::View sci(view);
    const long length = sci.length();
    const std::string_view text(length ? sci.range_pointer(0, length) : "",
                                static_cast<std::size_t>(length));
    options.line_end = line_end_of(sci.eol_mode());

    gml::FormatRange range;
    if (lines_of_selection) {
        const long start = sci.selection_start(), end = sci.selection_end();
        const long first = sci.line_of(start);
        long last = sci.line_of(end);
        // A selection that ends at a line's start leaves that line out.
        if (end > start && last > first && sci.line_start(last) == end)
            --last;
        range.from = static_cast<std::size_t>(sci.line_start(first));
        const long after = sci.line_start(last + 1);
        range.to = static_cast<std::size_t>(after < 0 ? length : after);
    }
    std::size_t caret = static_cast<std::size_t>(sci.caret());
    const std::string formatted = gml::format_gml(text, options, range, &caret).text;

    // Only what differs goes in, so marks and folds elsewhere stay.
    const std::size_t common = std::min(text.size(), formatted.size());
    std::size_t head = 0;
    while (head < common && text[head] == formatted[head])
        ++head;
    if (head == text.size() && head == formatted.size())
        return false;
    std::size_t tail = 0;
    while (tail < common - head &&
           text[text.size() - 1 - tail] == formatted[formatted.size() - 1 - tail])
        ++tail;
    const std::string_view replacement =
        std::string_view(formatted).substr(head, formatted.size() - head - tail);

    sci.begin_undo_action();
    sci.set_target_range(static_cast<long>(head), static_cast<long>(text.size() - tail));
    sci.replace_target(replacement);
    sci.end_undo_action();
    sci.set_empty_selection(static_cast<long>(std::min(caret, formatted.size())));
    view.ensureCursorVisible();
    return true;
}

} // namespace tessavo::ui
