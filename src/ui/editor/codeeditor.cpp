#include "codeeditor.h"

#include "ui/common/editoroptions.h"
#include "ui/common/projectnames.h"
#include "ui/editor/autoindent.h"
#include "ui/editor/bracketmatch.h"
#include "ui/editor/builtinhover.h"
#include "ui/editor/calltips.h"
#include "ui/editor/dwelltips.h"
#include "ui/editor/editcommands.h"
#include "ui/editor/folding.h"
#include "ui/editor/linenumbers.h"
#include "ui/editor/textsearch.h"
#include "ui/editor/wordmarks.h"
#include "ui/highlight/gmllexer.h"
#include "ui/highlight/theme.h"
#include "ui/scintilla/view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QWheelEvent>

#include <algorithm>
#include <span>

namespace tessavo::ui {

namespace {

using Sci = QsciScintillaBase;

// For a large document the editor answers assistive technology with a plain widget: QScintilla's
// own text interface counts characters from the start of the text on every edit and caret move.
QAccessibleInterface *large_editor_accessible(const QString &, QObject *object)
{
    auto *editor = qobject_cast<CodeEditor *>(object);
    if (editor && editor->is_large_document())
        return new QAccessibleWidget(editor, QAccessible::EditableText);
    return nullptr;
}

// Inserted text comes with "\n" line ends; in a document whose new lines end otherwise it takes
// their end, as typed lines do. `offsets` are byte offsets into `text`, moved along.
std::string with_line_ends(std::string_view text, long eol_mode, std::span<int> offsets = {})
{
    if (eol_mode == Sci::SC_EOL_LF || text.find('\n') == std::string_view::npos)
        return std::string(text);
    const std::string_view eol = eol_mode == Sci::SC_EOL_CRLF ? "\r\n" : "\r";
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (int &offset : offsets) {
        const std::string_view before = text.substr(0, std::size_t(offset));
        offset += int(std::count(before.begin(), before.end(), '\n') * (eol.size() - 1));
    }
    for (const char c : text) {
        if (c == '\n')
            out.append(eol);
        else
            out += c;
    }
    return out;
}

} // namespace

CodeEditor::CodeEditor(QWidget *parent, EditorOptions *options)
    : QsciScintilla(parent), options_(options ? options : new EditorOptions(this)),
      lexer_(new GmlLexer(this)), word_marks_(new WordMarks(this, lexer_))
{
    static const bool factory_installed = [] {
        // Installed after QScintilla's own factory, so it is asked first.
        QAccessible::installFactory(large_editor_accessible);
        return true;
    }();
    Q_UNUSED(factory_installed);

    setUtf8(true);
    setEolMode(EolUnix);
    setAnnotationDisplay(AnnotationHidden);
    setWrapMode(WrapNone);
    // Enter is indented by AutoIndent, which knows GML's blocks.
    setAutoIndent(false);
    setCallTipsStyle(CallTipsNone);
    setAutoCompletionSource(AcsNone);
    setBraceMatching(NoBraceMatch);
    setCaretLineVisible(false);
    lexer_->apply_styles(theme::editor_font());
    setLexer(lexer_);
    lexer_->apply_styles(theme::editor_font());
    lexer_->document_replaced();
    // The numbers in the text's own font and size: one font fewer to load before the first
    // paint, and they line up with the text.
    sci().set_style_font(STYLE_LINENUMBER, theme::editor_font().family().toUtf8().constData());
    sci().set_style_size(STYLE_LINENUMBER, theme::editor_font().pointSize());

    for (int margin = 1; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    line_number_margin_ = new LineNumberMargin(this);
    parts_ = {word_marks_, line_number_margin_};
    connect(line_number_margin_, &LineNumberMargin::width_changed, this,
            &CodeEditor::line_numbers_width_changed);
    folding_ = new Folding(this, lexer_);
    parts_.push_back(folding_);

    sci().set_layout_cache(SC_CACHE_PAGE);
    sci().set_scroll_width(1);
    sci().set_scroll_width_tracking(true);
    sci().set_completion_ignore_case(false);
    sci().set_completion_max_height(12);
    apply_document_settings();
    set_large_document(false);

    sci().set_caret_line_visible_always(true);
    bracket_match_ = new BracketMatch(this, lexer_);
    parts_.push_back(bracket_match_);
    apply_theme();
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this,
            [this](int) { update_empty_line_paper(); });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        // The scroll width only grows with the widest line seen; after a zoom the old widths are
        // wrong, and a smaller font would keep a scroll bar that has nothing left to scroll to.
        sci().set_scroll_width(1);
    });
    new AutoIndent(this, lexer_);
    dwell_tips_ = new DwellTips(this);
    call_tips_ = new CallTips(this, lexer_, *options_);
    parts_.push_back(call_tips_);
    builtin_hover_ = new BuiltinHover(this, lexer_, dwell_tips_, *options_);
    connect(options_, &EditorOptions::dialect_changed, this, &CodeEditor::dialect_changed);
    complete_names_only(*this);
    // A document that grows large (a big paste) becomes a large one before the text lands.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int length, int, int, int, int, int, int) {
                if (!large_ && (type & SC_MOD_BEFOREINSERT) &&
                    length_bytes() + length >= large_document_bytes)
                    set_large_document(true);
            });
}

// Settings Scintilla keeps with the document, not the view: they go with every new document.
void CodeEditor::apply_document_settings()
{
    setUtf8(true);
    setEolMode(EolUnix);
    setTabWidth(indent_level);
    setIndentationWidth(indent_level);
    setIndentationsUseTabs(false);
    setTabIndents(true);
    setBackspaceUnindents(true);
}

void CodeEditor::set_large_document(bool large)
{
    large_ = large;
    // Small documents get every modification event (QScintilla's textChanged() and its text
    // events for assistive technology). Large ones get only the two the highlighter needs: the
    // mask admits an event when any of its type bits is in the mask, so a mask without
    // SC_PERFORMED_USER and the INSERT/DELETETEXT bits keeps the others out.
    sci().set_mod_event_mask(large ? (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)
                                   : SC_MODEVENTMASKALL);
    // Make Qt ask the factories again: the interface depends on the document's size. Qt creates
    // one whether or not assistive technology listens (any focus change does), and QScintilla's
    // counts characters from the start of the text on every caret move.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

long CodeEditor::replace_selection_with(const std::string &utf8)
{
    const scintilla::View sci = this->sci();
    const long start = sci.selection_start();
    const long end = sci.selection_end();
    if (end > start)
        sci.delete_range(start, end - start);
    sci.insert_text(start, utf8.c_str());
    return start;
}

void CodeEditor::insert_at_caret(const std::string &utf8)
{
    const scintilla::View sci = this->sci();
    const std::string text = with_line_ends(utf8, sci.eol_mode());
    sci.begin_undo_action();
    const long start = replace_selection_with(text);
    sci.end_undo_action();
    sci.set_empty_selection(start + static_cast<long>(text.size()));
}

void CodeEditor::insert_and_select(std::string_view utf8, int select_start, int select_end)
{
    int selection[2] = {select_start, select_end};
    const scintilla::View sci = this->sci();
    const std::string text = with_line_ends(utf8, sci.eol_mode(), selection);
    select_start = selection[0];
    select_end = selection[1];
    sci.begin_undo_action();
    const long start = replace_selection_with(text);
    sci.end_undo_action();
    sci.set_selection(start + select_start, start + select_end);
}

void CodeEditor::insert_action(std::string_view utf8, int select_start, int select_end)
{
    if (has_selection()) {
        if (select_start >= 0)
            insert_and_select(utf8, select_start, select_end);
        else
            insert_at_caret(std::string(utf8));
        return;
    }
    int selection[2] = {select_start, select_end};
    const std::string text = with_line_ends(
        utf8, sci().eol_mode(), select_start >= 0 ? std::span<int>(selection) : std::span<int>());
    insert_statements(this, lexer_, text, selection[0], selection[1]);
}

long CodeEditor::caret_line() const
{
    return sci().line_of(sci().caret());
}

long CodeEditor::line_count() const
{
    return sci().line_count();
}

int CodeEditor::column_width() const
{
    // Style 0 is the text's plain style.
    return sci().text_width(0, "0");
}

QPoint CodeEditor::caret_point() const
{
    const scintilla::View sci = this->sci();
    const long caret = sci.caret();
    QPoint point(sci.point_x_from_position(caret),
                 sci.point_y_from_position(caret) + sci.text_height(sci.line_of(caret)));
    const QRect area = viewport()->rect();
    point.setX(std::clamp(point.x(), area.left(), area.right()));
    point.setY(std::clamp(point.y(), area.top(), area.bottom()));
    return viewport()->mapTo(this, point);
}

long CodeEditor::length_bytes() const
{
    return sci().length();
}

bool CodeEditor::has_selection() const
{
    return !sci().selection_empty();
}

scintilla::View CodeEditor::sci() const
{
    return scintilla::View(*this);
}

std::string_view CodeEditor::text_bytes() const
{
    const long length = length_bytes();
    if (length == 0)
        return {};
    const char *text = sci().character_pointer();
    return {text, std::size_t(length)};
}

std::pair<std::string_view, std::string_view> CodeEditor::text_pieces() const
{
    const long length = length_bytes();
    const long gap = std::clamp(sci().gap_position(), 0L, length);
    const auto piece = [this](long from, long size) {
        return size == 0 ? std::string_view()
                         : std::string_view(sci().range_pointer(from, size), std::size_t(size));
    };
    return {piece(0, gap), piece(gap, length - gap)};
}

CodeEditor::NewDocument::NewDocument(CodeEditor &editor, std::size_t expected_size)
    : editor_(editor), builder_(editor, expected_size)
{}

CodeEditor::NewDocument::~NewDocument() = default;

bool CodeEditor::NewDocument::append(std::string_view text)
{
    return builder_.append(text);
}

void CodeEditor::NewDocument::commit()
{
    void *document = builder_.take_document();
    if (!document)
        return;
    CodeEditor &ed = editor_;
    const scintilla::View sci = ed.sci();
    sci.set_document(document);
    sci.release_document(document);
    ed.apply_document_settings();
    sci.set_undo_collection(true);
    sci.empty_undo_buffer();
    sci.set_save_point();
    ed.set_large_document(ed.length_bytes() >= large_document_bytes);
    ed.lexer_->document_replaced();
    for (EditorPart *part : ed.parts_)
        part->document_replaced();
    // The scroll width only ever grows with the widest line seen: a new document starts afresh.
    sci.set_scroll_width(1);
    sci.set_caret(0);
    emit ed.document_replaced();
}

void CodeEditor::clear_document()
{
    NewDocument empty(*this, 0);
    empty.commit();
}

bool CodeEditor::color_coding() const
{
    return lexer_->color_coding();
}

void CodeEditor::set_color_coding(bool on)
{
    lexer_->set_color_coding(on);
    update_empty_line_paper();
}

// The cursor-line paper lives in the styles of a line's characters (it stops after a "{"); an
// empty last line has no character, so there Scintilla's own caret line paints it.
void CodeEditor::update_empty_line_paper()
{
    const scintilla::View sci = this->sci();
    const long caret_line = sci.line_of(sci.caret());
    const bool wanted = color_coding() && caret_line == sci.line_count() - 1 &&
                        sci.line_start(caret_line) == sci.length();
    if (wanted == empty_line_paper_)
        return;
    empty_line_paper_ = wanted;
    sci.set_caret_line_visible(wanted);
}

bool CodeEditor::line_numbers() const
{
    return line_number_margin_->visible();
}

void CodeEditor::set_line_numbers(bool on)
{
    line_number_margin_->set_visible(on);
}

void CodeEditor::zoom_in()
{
    // Scintilla allows up to +20 points; beyond a few steps the text no longer fits anyway.
    if (sci().zoom() < max_zoom_steps)
        zoomIn();
}

void CodeEditor::zoom_out()
{
    // Four steps down leaves the default font still readable.
    if (sci().zoom() > min_zoom_steps)
        zoomOut();
}

int CodeEditor::zoom_steps() const
{
    return sci().zoom();
}

void CodeEditor::set_zoom_steps(int steps)
{
    zoomTo(std::clamp(steps, min_zoom_steps, max_zoom_steps));
}

void CodeEditor::apply_theme()
{
    const theme::Colours &colours = theme::colours();
    lexer_->apply_styles(theme::editor_font());
    sci().set_style_fore(STYLE_DEFAULT, colours.inks[gml::INK_NORMAL]);
    sci().set_style_back(STYLE_DEFAULT, colours.paper);
    setMarginsBackgroundColor(colours.margin_paper);
    setMarginsForegroundColor(colours.line_number_ink);
    setCaretForegroundColor(colours.caret);
    sci().set_caret_line_back(colours.cursor_line_paper);
    // The selection as the widgets show theirs.
    const QPalette widgets = QApplication::palette();
    setSelectionBackgroundColor(widgets.color(QPalette::Active, QPalette::Highlight));
    setSelectionForegroundColor(widgets.color(QPalette::Active, QPalette::HighlightedText));
    for (EditorPart *part : parts_)
        part->apply_colours();
    emit theme_applied();
}

void CodeEditor::zoom_reset()
{
    zoomTo(0);
}

void CodeEditor::release_keys(const QList<QKeySequence> &keys)
{
    for (QsciCommand *command : standardCommands()->commands()) {
        for (const QKeySequence &sequence : keys) {
            if (sequence.isEmpty())
                continue;
            const int key = sequence[0].toCombined();
            if (command->key() == key)
                command->setKey(0);
            if (command->alternateKey() == key)
                command->setAlternateKey(0);
        }
    }
}

void CodeEditor::contextMenuEvent(QContextMenuEvent *event)
{
    if (context_menu_) {
        context_menu_->exec(event->globalPos());
        event->accept();
        return;
    }
    QsciScintilla::contextMenuEvent(event);
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    // Scintilla types the text of any key it has no command for, so Ctrl+1 or Alt+F (when no
    // menu takes it) would put "1" or "f" into the code. A key with Ctrl or Alt is a command or
    // nothing. On Windows AltGr arrives as Ctrl+Alt and types characters of its own.
    const Qt::KeyboardModifiers command_modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
#ifdef Q_OS_WIN
    const bool alt_gr =
        (command_modifiers & Qt::ControlModifier) && (command_modifiers & Qt::AltModifier);
#else
    const bool alt_gr = false;
#endif
    if (command_modifiers && !alt_gr && !event->text().isEmpty()) {
        const int key = event->key() | int(event->modifiers() & ~Qt::KeypadModifier);
        if (!standardCommands()->boundTo(key)) {
            event->ignore();
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
}

// Ctrl+wheel zooms within the same limits as the keys; one notch is one step.
void CodeEditor::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        wheel_zoom_delta_ = 0;
        QsciScintilla::wheelEvent(event);
        return;
    }
    wheel_zoom_delta_ += event->angleDelta().y();
    constexpr int notch = 120;
    for (; wheel_zoom_delta_ >= notch; wheel_zoom_delta_ -= notch)
        zoom_in();
    for (; wheel_zoom_delta_ <= -notch; wheel_zoom_delta_ += notch)
        zoom_out();
    event->accept();
}

void CodeEditor::indent_lines(bool unindent)
{
    ui::indent_lines(*this, unindent);
}

void CodeEditor::toggle_comment()
{
    ui::toggle_comment(*this);
}

void CodeEditor::go_to(long line, long column)
{
    ui::go_to(*this, line, column);
}

bool CodeEditor::show_completions()
{
    const ProjectNames *names = options_->project_names();
    if (!names || !names->has_names())
        return ui::show_completions(*this, dialect());
    return ui::show_completions(*this, dialect(), [names](std::string_view prefix) {
        return names->completion_entries(prefix);
    });
}

gml::Dialect CodeEditor::dialect() const
{
    return options_->dialect();
}

void CodeEditor::set_dialect(gml::Dialect dialect)
{
    options_->set_dialect(dialect);
}

void CodeEditor::fold_block(bool fold)
{
    folding_->fold_block(fold);
}

void CodeEditor::fold_all(bool fold)
{
    folding_->fold_all(fold);
}

bool CodeEditor::find_text(std::string_view text, bool backwards, bool match_case)
{
    return ui::find_text(*this, text, backwards, match_case);
}

bool CodeEditor::replace_selection(std::string_view text, std::string_view replacement,
                                   bool match_case)
{
    return ui::replace_selection(*this, text, replacement, match_case);
}

int CodeEditor::replace_all(std::string_view text, std::string_view replacement, bool match_case)
{
    return ui::replace_all(*this, text, replacement, match_case);
}

} // namespace tessavo::ui
