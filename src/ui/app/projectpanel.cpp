#include "projectpanel.h"

#include "ui/app/documents.h"
#include "ui/common/commands.h"
#include "ui/common/prompts.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/filecommands.h"
#include "ui/files/recentfiles.h"
#include "ui/object/objecttab.h"
#include "ui/project/projectview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>

namespace tessavo::ui {

namespace {

constexpr int note_ms = 5000;

std::filesystem::path file_path(const QString &path)
{
    return {QFile::encodeName(path).toStdString()};
}

QString path_text(const std::filesystem::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString text_of(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

QString project_name(const QString &file)
{
    QString name = QFileInfo(file).fileName();
    const QLatin1String studio(".project.gmx");
    if (name.endsWith(studio, Qt::CaseInsensitive))
        name.chop(studio.size());
    return name;
}

ProjectPanel::ProjectPanel(QMainWindow *window, Commands &commands, Prompts &prompts,
                           Documents &documents)
    : QDockWidget(tr("Project"), window), window_(window), prompts_(prompts), documents_(documents),
      commands_(commands), view_(new ProjectView(this))
{
    setObjectName(QStringLiteral("project.panel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setWidget(view_);
    window->addDockWidget(Qt::LeftDockWidgetArea, this);
    hide();

    connect(view_, &ProjectView::resource_activated, this, &ProjectPanel::activate);
    connect(view_, &ProjectView::leave, this, &ProjectPanel::back_to_editor);

    connect(commands.add(QStringLiteral("file.open_project"), tr("Open Project...")),
            &QAction::triggered, this, &ProjectPanel::choose_project);
    QAction *close = commands.add(QStringLiteral("file.close_project"), tr("Close Project"));
    connect(close, &QAction::triggered, this, &ProjectPanel::close_project);
    connect(&commands, &Commands::menu_opening, close, [this, close](const QString &menu) {
        if (menu == QLatin1String("menu.file"))
            close->setEnabled(project_ != nullptr);
    });
    connect(commands.add(QStringLiteral("view.project_panel"), tr("Project Panel"),
                         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}),
            &QAction::triggered, this, &ProjectPanel::toggle);
}

QString ProjectPanel::project_path() const
{
    return project_ ? QFileInfo(path_text(project_->file)).absoluteFilePath() : QString();
}

std::optional<bool> ProjectPanel::open_if_project(const QString &path)
{
    if (!project::looks_like_project(file_path(path)))
        return std::nullopt;
    return open_project(path);
}

void ProjectPanel::choose_project()
{
    const QString initial =
        project_ ? project_path() : documents_.current()->files()->dialog_folder();
    const QString path = prompts_.open_project_name(window_, initial);
    if (!path.isEmpty())
        open_project(path);
}

bool ProjectPanel::open_project(const QString &path)
{
    project::Opened opened = project::open_project(file_path(path));
    if (!opened.project) {
        prompts_.warn(window_, tr("The project could not be opened."), tr("Error"),
                      text_of(opened.error));
        return false;
    }
    close_project();
    project_ = std::make_shared<const project::Project>(std::move(*opened.project));
    view_->show_project(*project_);
    setWindowTitle(tr("Project: %1").arg(project_name(path_text(project_->file))));
    show_panel();
    view_->focus_filter();
    recent::add(project_path());
    emit project_opened(project_);
    return true;
}

void ProjectPanel::close_project()
{
    if (!project_)
        return;
    project_.reset();
    view_->show_none();
    setWindowTitle(tr("Project"));
    emit project_closed();
}

void ProjectPanel::toggle()
{
    if (isHidden()) {
        show_panel();
        view_->focus_filter();
    } else if (isAncestorOf(QApplication::focusWidget())) {
        hide_panel();
        back_to_editor();
    } else {
        raise();
        view_->focus_filter();
    }
}

int ProjectPanel::find(project::Kind kind, const QString &name) const
{
    if (!project_)
        return -1;
    const QByteArray wanted = name.toUtf8();
    int loose = -1;
    for (std::size_t i = 0; i < project_->resources.size(); ++i) {
        const project::Resource &resource = project_->resources[i];
        if (resource.kind != kind)
            continue;
        if (resource.name == std::string_view(wanted.constData(), std::size_t(wanted.size())))
            return int(i);
        // GameMaker's names are case-sensitive; another case is only the next best thing.
        if (loose < 0 && text_of(resource.name).compare(name, Qt::CaseInsensitive) == 0)
            loose = int(i);
    }
    return loose;
}

bool ProjectPanel::open_script(const QString &name)
{
    const int index = find(project::Kind::script, name);
    if (index < 0) {
        note(project_ ? tr("The project has no script %1.").arg(name) : tr("No project is open."));
        return false;
    }
    if (project_->format != project::Format::studio1)
        return open_read_only(std::size_t(index));
    const project::Resource &script = project_->resources[std::size_t(index)];
    if (!script.note.empty()) {
        prompts_.warn(window_, tr("The script %1 could not be opened.").arg(name), tr("Error"),
                      text_of(script.note));
        return false;
    }
    return documents_.open_file(path_text(project_->folder / script.file));
}

bool ProjectPanel::show_open(const QString &key)
{
    if (const CodeEditor *open = read_only_tabs_.value(key))
        for (Document *document : documents_.all())
            if (document->editor() == open) {
                documents_.show(document);
                return true;
            }
    return false;
}

bool ProjectPanel::open_object(std::size_t index)
{
    const QString name = text_of(project_->resources[index].name);
    const QString key = project_path() + QLatin1Char('\n') + name;
    if (show_open(key))
        return true;
    if (project_->format == project::Format::studio1)
        return open_studio_object(index, key);
    project::ObjectRead read = project::read_object(*project_, index);
    if (!read.object) {
        prompts_.warn(window_, tr("%1 could not be opened.").arg(name), tr("Error"),
                      text_of(read.error));
        return false;
    }
    const bool timeline = read.object->timeline;
    Document *document = documents_.add_page([&read](CodeEditor *editor) {
        return new ObjectTab(std::move(*read.object), nullptr, editor);
    });
    document->set_label(
        tr("%1 [read only]").arg(name),
        (timeline ? tr("Timeline %1 in %2, read only") : tr("Object %1 in %2, read only"))
            .arg(name, QDir::toNativeSeparators(project_path())));
    read_only_tabs_.insert(key, document->editor());
    return true;
}

bool ProjectPanel::open_studio_object(std::size_t index, const QString &key)
{
    const project::Resource &resource = project_->resources[index];
    const QString name = text_of(resource.name);
    const std::filesystem::path file = project_->folder / resource.file;
    project::SourceRead read = project::read_object_source_file(file);
    if (!read.source) {
        prompts_.warn(window_, tr("%1 could not be opened.").arg(name), tr("Error"),
                      text_of(read.error));
        return false;
    }
    const bool timeline = read.source->object.timeline;
    ObjectTab *tab = nullptr;
    Document *document = documents_.add_page([&](CodeEditor *editor) {
        tab =
            new ObjectTab(std::move(*read.source), file, project_->file, prompts_, nullptr, editor);
        return tab;
    });
    tab->set_files(document->files());
    tab->set_choosers(choosers_);
    document->set_label(name, (timeline ? tr("Timeline %1 in %2") : tr("Object %1 in %2"))
                                  .arg(name, QDir::toNativeSeparators(project_path())));
    read_only_tabs_.insert(key, document->editor());
    return true;
}

bool ProjectPanel::open_read_only(std::size_t index)
{
    const QString name = text_of(project_->resources[index].name);
    const QString key = project_path() + QLatin1Char('\n') + name;
    if (show_open(key))
        return true;
    const project::Code code = project::script_code(*project_, index);
    if (!code.text) {
        prompts_.warn(window_, tr("The script %1 could not be opened.").arg(name), tr("Error"),
                      text_of(code.error));
        return false;
    }
    documents_.new_document();
    Document *document = documents_.current();
    CodeEditor *editor = document->editor();
    {
        CodeEditor::NewDocument text(*editor, code.text->size());
        if (!text.append(*code.text)) {
            prompts_.warn(window_, tr("The script %1 could not be opened.").arg(name), tr("Error"),
                          tr("There is not enough memory for it."));
            return false;
        }
        text.commit();
    }
    // GameMaker 8 files are only read: nothing typed here could go back into the file.
    editor->setReadOnly(true);
    document->set_label(tr("%1 [read only]").arg(name),
                        tr("%1 in %2, read only: Tessavo does not write GameMaker 8 files")
                            .arg(name, QDir::toNativeSeparators(project_path())));
    read_only_tabs_.insert(key, editor);
    documents_.show(document);
    return true;
}

bool ProjectPanel::show_resource(project::Kind kind, const QString &name)
{
    const int index = find(kind, name);
    if (index < 0)
        return false;
    show_panel();
    return view_->reveal(index);
}

void ProjectPanel::activate(int index)
{
    if (!project_ || index < 0 || std::size_t(index) >= project_->resources.size())
        return;
    const project::Resource &resource = project_->resources[std::size_t(index)];
    if (resource.kind == project::Kind::script) {
        open_script(text_of(resource.name));
        return;
    }
    if (resource.kind == project::Kind::object || resource.kind == project::Kind::timeline) {
        open_object(std::size_t(index));
        return;
    }
    // Only scripts are text; the others are named, so that Enter is never silent.
    QString what = text_of(project::kind_name(resource.kind));
    if (!resource.folders.empty()) {
        QStringList folders;
        for (const std::string &folder : resource.folders)
            folders << text_of(folder);
        what = tr("%1, in %2").arg(what, folders.join(QLatin1Char('/')));
    }
    note(tr("%1: %2; only scripts, objects and timelines open in Tessavo.")
             .arg(text_of(resource.name), what));
}

bool ProjectPanel::window_resizable() const
{
    return !isFloating() &&
           !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void ProjectPanel::hide_panel()
{
    if (isHidden())
        return;
    const int width = this->width();
    const bool shrink = window_resizable();
    hide();
    if (shrink)
        window_->resize(qMax(window_->minimumSizeHint().width(), window_->width() - width),
                        window_->height());
}

void ProjectPanel::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide_panel();
    back_to_editor();
}

void ProjectPanel::show_panel()
{
    if (isHidden()) {
        const int width = view_->wanted_width();
        if (window_resizable()) {
            const QRect room = window_->screen()->availableGeometry();
            window_->resize(qMin(window_->width() + width, room.width()), window_->height());
        }
        show();
        window_->resizeDocks({this}, {width}, Qt::Horizontal);
    }
    raise();
}

void ProjectPanel::note(const QString &text)
{
    window_->statusBar()->showMessage(text, note_ms);
}

void ProjectPanel::back_to_editor()
{
    if (CodeEditor *editor = commands_.current_editor())
        editor->setFocus(Qt::OtherFocusReason);
}

} // namespace tessavo::ui
