#include "syntaxmarks.h"

#include "ui/common/commands.h"
#include "ui/common/editoroptions.h"
#include "ui/common/projectnames.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/dwelltips.h"
#include "ui/highlight/theme.h"
#include "ui/scintilla/view.h"

#include <QAction>
#include <QToolTip>

#include <algorithm>

namespace tessavo::ui {

namespace {

using Sci = QsciScintillaBase;

// Long enough not to fire between the keys of someone typing, short enough to feel immediate.
constexpr int idle_ms = 400;
constexpr int caret_rest_ms = 600;
// Bytes copied per turn of the event loop: a key that arrives meanwhile waits a few hundredths of
// a millisecond at most, first touches of fresh pages included.
constexpr std::size_t piece_bytes = std::size_t(64) * 1024;

} // namespace

SyntaxMarks::SyntaxMarks(CodeEditor *editor, Commands *commands) : QObject(editor), editor_(editor)
{
    sci().set_indicator_style(indicator, Sci::INDIC_SQUIGGLEPIXMAP);
    sci().set_indicator_fore(indicator, theme::colours().syntax_mark);
    connect(editor_, &CodeEditor::theme_applied, this,
            [this] { sci().set_indicator_fore(indicator, theme::colours().syntax_mark); });
    sci().set_indicator_under(indicator, true);

    idle_.setSingleShot(true);
    idle_.setInterval(idle_ms);
    connect(&idle_, &QTimer::timeout, this, &SyntaxMarks::start_check);
    caret_rest_.setSingleShot(true);
    caret_rest_.setInterval(caret_rest_ms);
    connect(&caret_rest_, &QTimer::timeout, this, &SyntaxMarks::caret_rested);

    // SCEN_CHANGE still comes for large documents, whose modification events are cut down.
    connect(editor_, &QsciScintillaBase::SCEN_CHANGE, this, &SyntaxMarks::text_changed);
    connect(editor_, &CodeEditor::document_replaced, this, &SyntaxMarks::text_changed);
    connect(editor_, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (!(updated & Sci::SC_UPDATE_SELECTION))
            return;
        hide_tip_off_the_mark();
        if (!messages_.empty())
            caret_rest_.start();
    });
    // Where the mouse rests, a mark's message comes first, above what else is said of the place.
    editor_->dwell_tips()->add_source(0, [this](long position) { return message_at(position); });
    // Another dialect finds other errors: the marks are redone at once.
    connect(editor_, &CodeEditor::dialect_changed, this, [this] {
        ++revision_;
        start_check();
    });
    // So do the open project's scripts.
    if (const ProjectNames *names = editor_->options()->project_names())
        connect(names, &ProjectNames::changed, this, [this] {
            ++revision_;
            start_check();
        });

    if (commands) {
        toggle_ =
            commands->add(QStringLiteral("edit.syntax_check"), tr("Check Syntax As You Type"));
        toggle_->setCheckable(true);
        toggle_->setChecked(enabled_);
        connect(toggle_, &QAction::toggled, this, &SyntaxMarks::set_enabled);
    }
    if (editor_->length_bytes() > 0)
        idle_.start();
}

SyntaxMarks::~SyntaxMarks()
{
    stop_job();
}

scintilla::View SyntaxMarks::sci() const
{
    return scintilla::View(*editor_);
}

void SyntaxMarks::set_enabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (toggle_ && toggle_->isChecked() != on)
        toggle_->setChecked(on);
    if (on) {
        start_check();
    } else {
        idle_.stop();
        caret_rest_.stop();
        stop_job();
        clear_marks();
        QToolTip::hideText();
    }
}

// On the keystroke path: only counters, an atomic store and a timer restart.
void SyntaxMarks::text_changed()
{
    ++revision_;
    if (!enabled_)
        return;
    if (job_)
        job_->cancel.store(true, std::memory_order_relaxed);
    idle_.start();
    if (QToolTip::isVisible())
        QToolTip::hideText();
}

void SyntaxMarks::stop_job()
{
    if (job_)
        job_->cancel.store(true, std::memory_order_relaxed);
    // A cancelled check returns within a thousand statements.
    if (worker_.joinable())
        worker_.join();
    job_.reset();
}

void SyntaxMarks::start_check()
{
    if (!enabled_)
        return;
    stop_job();
    job_ = std::make_shared<Job>();
    job_->revision = revision_;
    job_->dialect = editor_->dialect();
    if (const ProjectNames *names = editor_->options()->project_names())
        job_->names = names->index();
    const long length = editor_->length_bytes();
    // Room for the terminating NUL that text_range_into writes.
    job_->text.resize(static_cast<std::size_t>(length) + 1);
    copy_piece();
}

// Copies the next piece of the text; the last piece hands the copy to the worker.
void SyntaxMarks::copy_piece()
{
    if (!job_ || job_->revision != revision_ || job_->cancel.load())
        return;
    Job &job = *job_;
    const std::size_t length = job.text.size() - 1;
    const std::size_t end = std::min(length, job.copied + piece_bytes);
    if (end > job.copied) {
        sci().text_range_into(long(job.copied), long(end), job.text.data() + job.copied);
        job.copied = end;
    }
    if (job.copied < length) {
        QTimer::singleShot(0, this, &SyntaxMarks::copy_piece);
        return;
    }
    job.text.resize(length);
    worker_ = std::thread([this, job = job_] {
        gml::CheckOptions options;
        options.cancel = &job->cancel;
        options.max_errors = max_marks;
        options.dialect = job->dialect;
        if (job->names) {
            options.scripts = job->names->script_names();
            options.counted_scripts = job->names->counted_scripts();
        }
        std::vector<gml::Diagnostic> found = gml::check_gml(job->text, options);
        // The copy can be as large as the document: free it here, not on the GUI thread.
        std::string().swap(job->text);
        if (job->cancel.load())
            return;
        const unsigned revision = job->revision;
        QMetaObject::invokeMethod(
            this,
            [this, revision, found = std::move(found)]() mutable {
                apply(revision, std::move(found));
            },
            Qt::QueuedConnection);
    });
}

void SyntaxMarks::clear_marks()
{
    sci().set_indicator_current(indicator);
    sci().clear_indicator(0, editor_->length_bytes());
    messages_.clear();
}

void SyntaxMarks::apply(unsigned revision, std::vector<gml::Diagnostic> found)
{
    if (revision != revision_ || !enabled_)
        return;
    clear_marks();
    const long length = editor_->length_bytes();
    for (const gml::Diagnostic &d : found) {
        long start = static_cast<long>(d.offset);
        long end = start + static_cast<long>(d.length);
        if (d.length == 0) {
            // A point where something is missing: mark the character before it, the last one
            // typed, or the first one when there is none before.
            if (start > 0) {
                end = start;
                start = sci().position_before(start);
            } else {
                end = sci().position_after(0);
            }
        }
        end = std::min(end, length);
        if (start >= end)
            continue;
        messages_.push_back(QString::fromStdString(d.message));
        sci().set_indicator_value(long(messages_.size()));
        sci().fill_indicator(start, end - start);
    }
    if (!messages_.empty())
        caret_rest_.start();
    emit checked();
}

QString SyntaxMarks::message_at(long position) const
{
    for (long at : {position, position - 1}) {
        if (at < 0)
            continue;
        const long value = sci().indicator_value_at(indicator, at);
        if (value > 0 && static_cast<std::size_t>(value) <= messages_.size())
            return messages_[static_cast<std::size_t>(value) - 1];
    }
    return {};
}

void SyntaxMarks::show_tip_at(long position, QPoint where_in_viewport)
{
    if (const QString message = message_at(position); !message.isEmpty())
        show_tip_under(*editor_, where_in_viewport, message);
}

void SyntaxMarks::hide_tip_off_the_mark()
{
    if (!QToolTip::isVisible() || QToolTip::text().isEmpty())
        return;
    if (std::find(messages_.begin(), messages_.end(), QToolTip::text()) == messages_.end())
        return; // not a mark's tip
    if (editor_->underMouse() && !editor_->hasFocus())
        return; // the mouse's tip, not the caret's
    if (message_at(sci().caret()) != QToolTip::text())
        QToolTip::hideText();
}

void SyntaxMarks::caret_rested()
{
    if (!editor_->hasFocus())
        return;
    const scintilla::View sci = this->sci();
    const long caret = sci.caret();
    const QPoint at(sci.point_x_from_position(caret), sci.point_y_from_position(caret));
    show_tip_at(caret, at);
}

} // namespace tessavo::ui
