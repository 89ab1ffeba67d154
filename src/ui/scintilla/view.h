#pragma once
// The Scintilla messages the highlighter and the editor send, as named functions with the types
// they are used with. Every one is inline: a call costs what SendScintilla costs and nothing more.
//
// Positions are byte offsets into the document's UTF-8 text (Scintilla's own), lines are
// numbered from 0, and both are `long`, as SendScintilla returns them.

#include <Qsci/qsciscintillabase.h>

#include <QColor>

#include <cstddef>
#include <string>
#include <string_view>

namespace tessavo::ui::scintilla {

using Position = long;
using Line = long;

// A non-owning handle on a Scintilla view, as cheap to copy as a pointer. Each function sends one
// message (the SCI_ name in its body) and hands back its answer in the type it means.
class View
{
public:
    explicit View(const QsciScintillaBase &view) : view_(&view) {}

    // The text and its lines.
    Position length() const { return send(Sci::SCI_GETLENGTH); }
    Line line_count() const { return send(Sci::SCI_GETLINECOUNT); }
    Line line_of(Position position) const { return send(Sci::SCI_LINEFROMPOSITION, pos(position)); }
    // -1 for a line past the last.
    Position line_start(Line line) const { return send(Sci::SCI_POSITIONFROMLINE, pos(line)); }
    // Before the line's end characters.
    Position line_end(Line line) const { return send(Sci::SCI_GETLINEENDPOSITION, pos(line)); }
    char char_at(Position position) const { return char(send(Sci::SCI_GETCHARAT, pos(position))); }
    // The `length` bytes from `position`, contiguous; valid until the text changes.
    const char *range_pointer(Position position, Position length) const
    {
        return reinterpret_cast<const char *>(
            send(Sci::SCI_GETRANGEPOINTER, pos(position), length));
    }
    // Where the gap of Scintilla's buffer is: the text before it and the text after it each lie
    // contiguous, and range_pointer() on either side of it moves nothing.
    Position gap_position() const { return send(Sci::SCI_GETGAPPOSITION); }
    // The whole text, NUL-terminated; valid until the text changes.
    const char *character_pointer() const
    {
        return static_cast<const char *>(
            view_->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    }
    std::string text_range(Position begin, Position end) const
    {
        if (end <= begin)
            return {};
        // Scintilla writes a NUL after the bytes.
        std::string text(std::size_t(end - begin) + 1, '\0');
        text_range_into(begin, end, text.data());
        text.resize(std::size_t(end - begin));
        return text;
    }
    // Writes the bytes of [begin, end) and a NUL to `out`.
    void text_range_into(Position begin, Position end, char *out) const
    {
        view_->SendScintilla(Sci::SCI_GETTEXTRANGE, begin, end, out);
    }
    // Byte and style for each position of [begin, end), then two NULs, to `cells`.
    void styled_text_into(Position begin, Position end, char *cells) const
    {
        view_->SendScintilla(Sci::SCI_GETSTYLEDTEXT, begin, end, cells);
    }
    Position word_start(Position position, bool only_word_characters) const
    {
        return send(Sci::SCI_WORDSTARTPOSITION, pos(position), only_word_characters);
    }
    Position word_end(Position position, bool only_word_characters) const
    {
        return send(Sci::SCI_WORDENDPOSITION, pos(position), only_word_characters);
    }
    // The start of the character before or after `position` (multi-byte characters whole).
    Position position_before(Position position) const
    {
        return send(Sci::SCI_POSITIONBEFORE, pos(position));
    }
    Position position_after(Position position) const
    {
        return send(Sci::SCI_POSITIONAFTER, pos(position));
    }
    int eol_mode() const { return int(send(Sci::SCI_GETEOLMODE)); }

    // Indentation, in columns.
    long indentation(Line line) const { return send(Sci::SCI_GETLINEINDENTATION, pos(line)); }
    void set_indentation(Line line, long columns) const
    {
        send(Sci::SCI_SETLINEINDENTATION, pos(line), columns);
    }
    // Where the line's indentation ends.
    Position indent_position(Line line) const
    {
        return send(Sci::SCI_GETLINEINDENTPOSITION, pos(line));
    }

    // Changing the text.
    void insert_text(Position position, const char *text) const
    {
        view_->SendScintilla(Sci::SCI_INSERTTEXT, pos(position), text);
    }
    void delete_range(Position position, Position length) const
    {
        send(Sci::SCI_DELETERANGE, pos(position), length);
    }
    void begin_undo_action() const { send(Sci::SCI_BEGINUNDOACTION); }
    void end_undo_action() const { send(Sci::SCI_ENDUNDOACTION); }
    void set_undo_collection(bool on) const { send(Sci::SCI_SETUNDOCOLLECTION, on); }
    void empty_undo_buffer() const { send(Sci::SCI_EMPTYUNDOBUFFER); }
    void set_save_point() const { send(Sci::SCI_SETSAVEPOINT); }

    // Searching and replacing in the target.
    void set_search_flags(int flags) const { send(Sci::SCI_SETSEARCHFLAGS, ulong_of(flags)); }
    void set_target_range(Position begin, Position end) const
    {
        send(Sci::SCI_SETTARGETRANGE, pos(begin), end);
    }
    Position target_end() const { return send(Sci::SCI_GETTARGETEND); }
    // Where `text` starts in the target, or -1; the target becomes what was found.
    Position search_in_target(std::string_view text) const
    {
        return view_->SendScintilla(Sci::SCI_SEARCHINTARGET, uintptr_t(text.size()), bytes(text));
    }
    // The length of the replacement.
    Position replace_target(std::string_view text) const
    {
        return view_->SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(text.size()), bytes(text));
    }

    // Styles and the lexer's part.
    int style_at(Position position) const { return int(send(Sci::SCI_GETSTYLEAT, pos(position))); }
    // Everything before it is styled.
    Position end_styled() const { return send(Sci::SCI_GETENDSTYLED); }
    // Has the lexer style [end_styled(), end) (-1: to the end of the text).
    void colourise(Position begin, Position end) const
    {
        send(Sci::SCI_COLOURISE, pos(begin), end);
    }
    void start_styling(Position position) const { send(Sci::SCI_STARTSTYLING, pos(position), 0); }
    // One style byte per position from the styling position on.
    template <class Byte>
    requires(sizeof(Byte) == 1) void set_styling(Position length, const Byte *styles) const
    {
        send(Sci::SCI_SETSTYLINGEX, pos(length), reinterpret_cast<long>(styles));
    }
    void set_style_fore(int style, const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_STYLESETFORE, ulong_of(style), colour);
    }
    void set_style_back(int style, const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_STYLESETBACK, ulong_of(style), colour);
    }
    void set_style_bold(int style, bool bold) const
    {
        send(Sci::SCI_STYLESETBOLD, ulong_of(style), bold);
    }
    void set_style_font(int style, const char *family) const
    {
        view_->SendScintilla(Sci::SCI_STYLESETFONT, uintptr_t(style), family);
    }
    void set_style_size(int style, int points) const
    {
        send(Sci::SCI_STYLESETSIZE, ulong_of(style), points);
    }
    // Width in pixels of `text` in `style`.
    int text_width(int style, const char *text) const
    {
        return int(view_->SendScintilla(Sci::SCI_TEXTWIDTH, uintptr_t(style), text));
    }
    int text_height(Line line) const { return int(send(Sci::SCI_TEXTHEIGHT, pos(line))); }

    // Fold levels and folding.
    int fold_level(Line line) const { return int(send(Sci::SCI_GETFOLDLEVEL, pos(line))); }
    void set_fold_level(Line line, int level) const
    {
        send(Sci::SCI_SETFOLDLEVEL, pos(line), level);
    }
    bool fold_expanded(Line line) const { return send(Sci::SCI_GETFOLDEXPANDED, pos(line)) != 0; }
    void set_fold_expanded(Line line, bool expanded) const
    {
        send(Sci::SCI_SETFOLDEXPANDED, pos(line), expanded);
    }
    // -1 for a line in no fold.
    Line fold_parent(Line line) const { return send(Sci::SCI_GETFOLDPARENT, pos(line)); }
    // The last line of the fold `line` heads (level -1: its own).
    Line last_child(Line line, int level) const
    {
        return send(Sci::SCI_GETLASTCHILD, pos(line), level);
    }
    void fold_line(Line line, int action) const { send(Sci::SCI_FOLDLINE, pos(line), action); }
    void fold_all(int action) const { send(Sci::SCI_FOLDALL, ulong_of(action)); }
    // Folds or unfolds the fold `line` heads, with `text` shown after a folded header.
    void toggle_fold_show_text(Line line, const char *text) const
    {
        view_->SendScintilla(Sci::SCI_TOGGLEFOLDSHOWTEXT, uintptr_t(line), text);
    }
    void set_fold_flags(int flags) const { send(Sci::SCI_SETFOLDFLAGS, ulong_of(flags)); }
    void set_fold_display_text_style(int style) const
    {
        send(Sci::SCI_FOLDDISPLAYTEXTSETSTYLE, ulong_of(style));
    }
    void set_automatic_fold(int flags) const { send(Sci::SCI_SETAUTOMATICFOLD, ulong_of(flags)); }
    bool line_visible(Line line) const { return send(Sci::SCI_GETLINEVISIBLE, pos(line)) != 0; }
    void show_lines(Line first, Line last) const { send(Sci::SCI_SHOWLINES, pos(first), last); }
    void set_fold_margin_colour(const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_SETFOLDMARGINCOLOUR, 1UL, colour);
    }
    void set_fold_margin_hi_colour(const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_SETFOLDMARGINHICOLOUR, 1UL, colour);
    }

    // The caret and the selection.
    Position caret() const { return send(Sci::SCI_GETCURRENTPOS); }
    Position anchor() const { return send(Sci::SCI_GETANCHOR); }
    // Moves the caret there, drops the selection and scrolls the caret into view.
    void set_caret(Position position) const { send(Sci::SCI_GOTOPOS, pos(position)); }
    // Moves the caret there and drops the selection, without scrolling.
    void set_empty_selection(Position position) const
    {
        send(Sci::SCI_SETEMPTYSELECTION, pos(position));
    }
    void set_selection(Position anchor, Position caret) const
    {
        send(Sci::SCI_SETSEL, pos(anchor), caret);
    }
    Position selection_start() const { return send(Sci::SCI_GETSELECTIONSTART); }
    Position selection_end() const { return send(Sci::SCI_GETSELECTIONEND); }
    bool selection_empty() const { return send(Sci::SCI_GETSELECTIONEMPTY) != 0; }
    // Keys up and down keep the caret's present column.
    void choose_caret_x() const { send(Sci::SCI_CHOOSECARETX); }
    void set_caret_line_visible(bool on) const { send(Sci::SCI_SETCARETLINEVISIBLE, on); }
    void set_caret_line_visible_always(bool on) const
    {
        send(Sci::SCI_SETCARETLINEVISIBLEALWAYS, on);
    }
    void set_caret_line_back(const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_SETCARETLINEBACK, colour);
    }
    void brace_highlight(Position at, Position match) const
    {
        send(Sci::SCI_BRACEHIGHLIGHT, pos(at), match);
    }
    void brace_bad_light(Position at) const { send(Sci::SCI_BRACEBADLIGHT, pos(at)); }

    // What is shown. Visible lines count lines hidden in folds out.
    Line first_visible_line() const { return send(Sci::SCI_GETFIRSTVISIBLELINE); }
    void set_first_visible_line(Line visible) const
    {
        send(Sci::SCI_SETFIRSTVISIBLELINE, pos(visible));
    }
    // Whole lines that fit in the window.
    Line lines_on_screen() const { return send(Sci::SCI_LINESONSCREEN); }
    Line doc_line_from_visible(Line visible) const
    {
        return send(Sci::SCI_DOCLINEFROMVISIBLE, pos(visible));
    }
    Line visible_from_doc_line(Line line) const
    {
        return send(Sci::SCI_VISIBLEFROMDOCLINE, pos(line));
    }
    // Unfolds what hides the line.
    void ensure_visible(Line line) const { send(Sci::SCI_ENSUREVISIBLE, pos(line)); }
    void scroll_range(Position secondary, Position primary) const
    {
        send(Sci::SCI_SCROLLRANGE, pos(secondary), primary);
    }
    // Where the position is drawn, in the view's pixels.
    int point_x_from_position(Position position) const
    {
        return int(send(Sci::SCI_POINTXFROMPOSITION, 0, position));
    }
    int point_y_from_position(Position position) const
    {
        return int(send(Sci::SCI_POINTYFROMPOSITION, 0, position));
    }
    // The character at the view's point (x, y), or -1 when no character is there.
    Position position_from_point_close(int x, int y) const
    {
        return send(Sci::SCI_POSITIONFROMPOINTCLOSE, ulong_of(x), y);
    }
    int zoom() const { return int(send(Sci::SCI_GETZOOM)); }
    void set_layout_cache(int mode) const { send(Sci::SCI_SETLAYOUTCACHE, ulong_of(mode)); }
    void set_scroll_width(int pixels) const { send(Sci::SCI_SETSCROLLWIDTH, ulong_of(pixels)); }
    void set_scroll_width_tracking(bool on) const { send(Sci::SCI_SETSCROLLWIDTHTRACKING, on); }
    void set_mod_event_mask(int mask) const { send(Sci::SCI_SETMODEVENTMASK, ulong_of(mask)); }
    void set_mouse_dwell_time(int ms) const { send(Sci::SCI_SETMOUSEDWELLTIME, ulong_of(ms)); }

    // Margins and markers.
    int margin_width(int margin) const
    {
        return int(send(Sci::SCI_GETMARGINWIDTHN, ulong_of(margin)));
    }
    void set_margin_width(int margin, int pixels) const
    {
        send(Sci::SCI_SETMARGINWIDTHN, ulong_of(margin), pixels);
    }
    void set_margin_type(int margin, int type) const
    {
        send(Sci::SCI_SETMARGINTYPEN, ulong_of(margin), type);
    }
    void set_margin_mask(int margin, int mask) const
    {
        send(Sci::SCI_SETMARGINMASKN, ulong_of(margin), mask);
    }
    void set_margin_sensitive(int margin, bool on) const
    {
        send(Sci::SCI_SETMARGINSENSITIVEN, ulong_of(margin), on);
    }
    void marker_define(int marker, int symbol) const
    {
        send(Sci::SCI_MARKERDEFINE, ulong_of(marker), symbol);
    }
    void marker_set_fore(int marker, const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_MARKERSETFORE, ulong_of(marker), colour);
    }
    void marker_set_back(int marker, const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_MARKERSETBACK, ulong_of(marker), colour);
    }

    // Indicators.
    void set_indicator_style(int indicator, int style) const
    {
        send(Sci::SCI_INDICSETSTYLE, ulong_of(indicator), style);
    }
    void set_indicator_fore(int indicator, const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_INDICSETFORE, ulong_of(indicator), colour);
    }
    void set_indicator_alpha(int indicator, int alpha) const
    {
        send(Sci::SCI_INDICSETALPHA, ulong_of(indicator), alpha);
    }
    void set_indicator_outline_alpha(int indicator, int alpha) const
    {
        send(Sci::SCI_INDICSETOUTLINEALPHA, ulong_of(indicator), alpha);
    }
    // Drawn under the text rather than over it.
    void set_indicator_under(int indicator, bool under) const
    {
        send(Sci::SCI_INDICSETUNDER, ulong_of(indicator), under);
    }
    // The indicator that fill_indicator and clear_indicator act on; fill_indicator gives the
    // value last set.
    void set_indicator_current(int indicator) const
    {
        send(Sci::SCI_SETINDICATORCURRENT, ulong_of(indicator));
    }
    void set_indicator_value(long value) const { send(Sci::SCI_SETINDICATORVALUE, pos(value)); }
    void fill_indicator(Position position, Position length) const
    {
        send(Sci::SCI_INDICATORFILLRANGE, pos(position), length);
    }
    void clear_indicator(Position position, Position length) const
    {
        send(Sci::SCI_INDICATORCLEARRANGE, pos(position), length);
    }
    long indicator_value_at(int indicator, Position position) const
    {
        return send(Sci::SCI_INDICATORVALUEAT, ulong_of(indicator), position);
    }

    // Call tips.
    void show_call_tip(Position at, const char *text) const
    {
        view_->SendScintilla(Sci::SCI_CALLTIPSHOW, uintptr_t(at), text);
    }
    void cancel_call_tip() const { send(Sci::SCI_CALLTIPCANCEL); }
    bool call_tip_active() const { return send(Sci::SCI_CALLTIPACTIVE) != 0; }
    // The bytes [begin, end) of the tip's text are drawn in the highlight ink.
    void set_call_tip_highlight(long begin, long end) const
    {
        send(Sci::SCI_CALLTIPSETHLT, pos(begin), end);
    }
    void set_call_tip_back(const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_CALLTIPSETBACK, colour);
    }
    void set_call_tip_fore(const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_CALLTIPSETFORE, colour);
    }
    void set_call_tip_fore_highlight(const QColor &colour) const
    {
        view_->SendScintilla(Sci::SCI_CALLTIPSETFOREHLT, colour);
    }

    // The completion list.
    // Shows `list` (entries apart by the separator); `typed` bytes before the caret are its start.
    void show_completion(Position typed, const char *list) const
    {
        view_->SendScintilla(Sci::SCI_AUTOCSHOW, uintptr_t(typed), list);
    }
    void cancel_completion() const { send(Sci::SCI_AUTOCCANCEL); }
    void set_completion_separator(char separator) const
    {
        send(Sci::SCI_AUTOCSETSEPARATOR, static_cast<unsigned char>(separator));
    }
    void set_completion_ignore_case(bool on) const { send(Sci::SCI_AUTOCSETIGNORECASE, on); }
    void set_completion_max_height(int rows) const
    {
        send(Sci::SCI_AUTOCSETMAXHEIGHT, ulong_of(rows));
    }

    // Documents.
    // A document with room for `room` bytes, to be filled away from the view (an ILoader).
    void *create_loader(Position room, int options) const
    {
        return reinterpret_cast<void *>(send(Sci::SCI_CREATELOADER, pos(room), options));
    }
    // Shows `document` in the view (which takes a reference of its own).
    void set_document(void *document) const
    {
        view_->SendScintilla(Sci::SCI_SETDOCPOINTER, 0UL, document);
    }
    void release_document(void *document) const
    {
        view_->SendScintilla(Sci::SCI_RELEASEDOCUMENT, 0UL, document);
    }

private:
    using Sci = QsciScintillaBase;

    // Scintilla takes positions and lines as its unsigned wparam; -1 passes as all ones, as the
    // message expects.
    static unsigned long pos(long value) { return static_cast<unsigned long>(value); }
    static unsigned long ulong_of(int value) { return static_cast<unsigned long>(value); }
    // Scintilla wants a pointer even for no bytes; an empty view may have none.
    static const char *bytes(std::string_view text) { return text.empty() ? "" : text.data(); }

    long send(unsigned int message, unsigned long wparam = 0, long lparam = 0) const
    {
        return view_->SendScintilla(message, wparam, lparam);
    }

    const QsciScintillaBase *view_;
};

} // namespace tessavo::ui::scintilla
