#include "documents.h"

#include "ui/common/commands.h"
#include "ui/common/prompts.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/syntaxmarks.h"
#include "ui/files/filecommands.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace tessavo::ui {

namespace {

// Closes a tab on a middle click, as browsers and editors do.
class MiddleClickClose : public QObject
{
public:
    MiddleClickClose(QTabBar *bar, std::function<void(int)> close)
        : QObject(bar), bar_(bar), close_(std::move(close))
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::MiddleButton) {
                const int index = bar_->tabAt(mouse->position().toPoint());
                if (index >= 0) {
                    close_(index);
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTabBar *bar_;
    std::function<void(int)> close_;
};

} // namespace

Document::Document(QMainWindow *window, EditorOptions *options, Prompts &prompts,
                   Commands &commands, bool first)
    : editor_(new CodeEditor(nullptr, options)),
      files_(new FileCommands(window, editor_, &prompts)),
      marks_(new SyntaxMarks(editor_, first ? &commands : nullptr))
{
    setParent(editor_);
    files_->setParent(editor_);
    editor_->setObjectName(QStringLiteral("code_editor"));
    if (first)
        return;
    if (QAction *check = commands.command(QStringLiteral("edit.syntax_check"))) {
        marks_->set_enabled(check->isChecked());
        connect(check, &QAction::toggled, marks_, &SyntaxMarks::set_enabled);
    }
}

QWidget *Document::page() const
{
    return page_ ? page_ : editor_;
}

bool Document::untouched() const
{
    return files_->document_path().isEmpty() && !editor_->holds_text() && label_.isEmpty();
}

void Document::set_label(const QString &text, const QString &tip)
{
    label_ = text;
    label_tip_ = tip;
    emit label_changed();
}

QString Document::tab_text() const
{
    const QString name = !files_->document_path().isEmpty()
                             ? QFileInfo(files_->document_path()).fileName()
                         : label_.isEmpty() ? tr("Untitled")
                                            : label_;
    return files_->has_unsaved_changes() ? name + QLatin1Char('*') : name;
}

Documents::Documents(QMainWindow *window, EditorOptions *options, Prompts &prompts,
                     Commands &commands)
    : QObject(window), window_(window), options_(options), prompts_(prompts), commands_(commands),
      tabs_(new QTabWidget(window))
{
    tabs_->setObjectName(QStringLiteral("documents"));
    tabs_->setDocumentMode(true);
    tabs_->setMovable(true);
    tabs_->setTabsClosable(true);
    // The keys stay with the editor; a click on a tab still shows it.
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabs_->tabBar()->setExpanding(false);
    tabs_->tabBar()->setElideMode(Qt::ElideMiddle);
    connect(tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
        const QWidget *page = tabs_->widget(index);
        for (Document *document : documents_)
            if (document->page() == page) {
                close(document);
                return;
            }
    });
    new MiddleClickClose(tabs_->tabBar(),
                         [this](int index) { emit tabs_->tabCloseRequested(index); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (Document *document = current())
            emit current_changed(document);
    });
    add();
}

Document *Documents::current() const
{
    const QWidget *shown = tabs_->currentWidget();
    for (Document *document : documents_)
        if (document->page() == shown)
            return document;
    return documents_.isEmpty() ? nullptr : documents_.front();
}

CodeEditor *Documents::current_editor() const
{
    Document *document = current();
    return document ? document->editor() : nullptr;
}

Document *Documents::add(const std::function<QWidget *(CodeEditor *)> &make_page)
{
    const bool first = documents_.isEmpty();
    auto *document = new Document(window_, options_, prompts_, commands_, first);
    FileCommands *files = document->files();
    CodeEditor *editor = document->editor();
    if (make_page)
        document->page_ = make_page(editor);
    files->set_last_folder(last_folder_);
    // A new tab looks as the one beside it does: its zoom, line numbers and colours.
    if (CodeEditor *beside = current_editor()) {
        editor->set_zoom_steps(beside->zoom_steps());
        editor->set_line_numbers(beside->line_numbers());
        editor->set_color_coding(beside->color_coding());
    }
    documents_ << document;
    if (wire_ && !first)
        wire_(document);
    const auto update = [this, document] { update_tab(document); };
    connect(editor, &QsciScintilla::modificationChanged, this, update);
    connect(editor, &QsciScintilla::textChanged, this, update);
    connect(editor, &CodeEditor::document_replaced, this, update);
    connect(files, &FileCommands::state_changed, this, update);
    connect(document, &Document::label_changed, this, update);
    connect(files, &FileCommands::file_taken, this, &Documents::file_taken);
    connect(files, &FileCommands::last_folder_changed, this, &Documents::share_folder);
    tabs_->addTab(document->page(), document->tab_text());
    update_tab(document);
    emit added(document);
    return document;
}

void Documents::set_last_folder(const QString &folder)
{
    last_folder_ = folder;
    for (Document *document : documents_)
        document->files()->set_last_folder(folder);
}

void Documents::share_folder(const QString &folder)
{
    set_last_folder(folder);
    emit last_folder_changed(folder);
}

void Documents::update_tab(Document *document)
{
    const int index = tabs_->indexOf(document->page());
    if (index < 0)
        return;
    const QString text = document->tab_text();
    if (tabs_->tabText(index) != text)
        tabs_->setTabText(index, text);
    QString path = document->files()->document_path();
    if (path.isEmpty())
        path = document->label_tip();
    if (tabs_->tabToolTip(index) != path)
        tabs_->setTabToolTip(index, path);
}

void Documents::show(Document *document)
{
    tabs_->setCurrentWidget(document->page());
    document->editor()->setFocus();
}

void Documents::new_document()
{
    for (Document *document : documents_)
        if (document->untouched()) {
            show(document);
            return;
        }
    show(add());
}

void Documents::open()
{
    const QString path = prompts_.open_file_name(window_, current()->files()->dialog_folder());
    if (!path.isEmpty())
        open_file(path);
}

Document *Documents::find_open(const QString &path) const
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (Document *document : documents_)
        if (!document->files()->document_path().isEmpty() &&
            QFileInfo(document->files()->document_path()) == QFileInfo(absolute))
            return document;
    return nullptr;
}

bool Documents::open_file(const QString &path)
{
    if (Document *open = find_open(path)) {
        show(open);
        // Opened again all the same: the recent files put it first.
        emit file_taken(open->files()->document_path());
        return true;
    }
    Document *before = current();
    Document *target = before->untouched() ? before : nullptr;
    for (Document *document : documents_)
        if (!target && document->untouched())
            target = document;
    const bool made = !target;
    if (made)
        target = add();
    // The tab shows first, so that a question about the file stands over its own tab.
    show(target);
    if (target->files()->open_file(path)) {
        update_tab(target);
        return true;
    }
    if (made)
        remove(target);
    show(before);
    return false;
}

bool Documents::save_all()
{
    for (Document *document : documents_) {
        if (!document->files()->has_unsaved_changes())
            continue;
        show(document);
        if (!document->files()->save())
            return false;
    }
    return true;
}

void Documents::remove(Document *document)
{
    documents_.removeOne(document);
    QWidget *page = document->page();
    tabs_->removeTab(tabs_->indexOf(page));
    // Later: the close may have come from a signal of this very editor or of its tab. The page
    // holds the editor, which holds the document.
    page->hide();
    page->deleteLater();
}

bool Documents::close(Document *document)
{
    // The question is about the tab in sight.
    if (document->files()->has_unsaved_changes())
        show(document);
    if (!document->files()->confirm_close())
        return false;
    // The window keeps one document: the last one closed gives way to an untitled one.
    if (documents_.size() == 1) {
        if (document->untouched())
            return true;
        add();
    }
    remove(document);
    if (Document *now = current())
        show(now);
    return true;
}

Document *Documents::add_page(const std::function<QWidget *(CodeEditor *)> &make_page)
{
    Document *document = add(make_page);
    show(document);
    return document;
}

void Documents::close_current()
{
    close(current());
}

void Documents::close_others()
{
    Document *kept = current();
    const QList<Document *> others = documents_;
    for (Document *document : others)
        if (document != kept && !close(document))
            break;
    show(kept);
}

void Documents::switch_by(int step)
{
    const int count = tabs_->count();
    tabs_->setCurrentIndex((tabs_->currentIndex() + step + count) % count);
    if (Document *now = current())
        show(now);
}

bool Documents::confirm_close_all()
{
    if (exit_confirmed_)
        return true;
    QList<Document *> unsaved;
    for (Document *document : documents_)
        if (document->files()->has_unsaved_changes())
            unsaved << document;
    if (unsaved.isEmpty())
        return true;
    // One document asks as it always has, with what its own changes are.
    if (unsaved.size() == 1) {
        show(unsaved.front());
        return unsaved.front()->files()->confirm_close();
    }
    QStringList names;
    for (const Document *document : unsaved) {
        QString name = document->tab_text();
        name.chop(1);
        names << name;
    }
    enum
    {
        SaveAll,
        Discard,
        Cancel
    };
    const int answer = prompts_.choose(
        nullptr, tr("Are You Sure?"), tr("Info"),
        tr("These documents have unsaved changes; without saving they will be lost:\n%1")
            .arg(names.join(QLatin1Char('\n'))),
        {{tr("Save All"), QMessageBox::AcceptRole},
         {tr("Don't Save"), QMessageBox::DestructiveRole},
         {tr("Cancel"), QMessageBox::RejectRole}},
        SaveAll, Cancel);
    if (answer == SaveAll)
        return save_all();
    return answer == Discard;
}

void Documents::exit()
{
    if (!confirm_close_all())
        return;
    exit_confirmed_ = true;
    window_->close();
    exit_confirmed_ = false;
}

} // namespace tessavo::ui
