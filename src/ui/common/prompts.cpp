#include "prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>

namespace tessavo::ui {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Prompts", text);
}

} // namespace

bool Prompts::confirm(QWidget *owner, const QString &text, const QString &caption,
                      const QString &details, bool ok_is_default)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(ok_is_default ? QMessageBox::Ok : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    if (!details.isEmpty())
        box.setInformativeText(details);
    return box.exec() == QMessageBox::Ok;
}

int Prompts::choose(QWidget *owner, const QString &text, const QString &caption,
                    const QString &details, const QList<Choice> &choices, int default_choice,
                    int escape_choice)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    if (!details.isEmpty())
        box.setInformativeText(details);
    QList<QAbstractButton *> buttons;
    for (const Choice &choice : choices)
        buttons << box.addButton(choice.text, QMessageBox::ButtonRole(choice.role));
    if (default_choice >= 0 && default_choice < buttons.size())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.at(default_choice)));
    if (escape_choice >= 0 && escape_choice < buttons.size())
        box.setEscapeButton(buttons.at(escape_choice));
    box.exec();
    const int pressed = int(buttons.indexOf(box.clickedButton()));
    return pressed >= 0 ? pressed : escape_choice;
}

namespace {

void show_box(QMessageBox::Icon icon, QWidget *owner, const QString &text, const QString &caption,
              const QString &details)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    if (!details.isEmpty())
        box.setInformativeText(details);
    box.exec();
}

} // namespace

void Prompts::warn(QWidget *owner, const QString &text, const QString &caption,
                   const QString &details)
{
    show_box(QMessageBox::Warning, owner, text, caption, details);
}

void Prompts::inform(QWidget *owner, const QString &text, const QString &caption,
                     const QString &details)
{
    show_box(QMessageBox::Information, owner, text, caption, details);
}

QFileDialog *make_file_dialog(QWidget *owner, const QString &initial, bool open)
{
    const QString all_files = tr("All Files");
    auto *dialog = new QFileDialog(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // Qt's own dialog, so that "All Files" can show under exactly that name (below).
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setNameFilters({tr("Text File(*.txt)"), tr("GML File(*.gml)"), all_files});
    // GML files are what this editor is for; the filters keep their order.
    dialog->selectNameFilter(dialog->nameFilters().at(1));
    // Only names to save get the default extension: Qt would add it to a typed name in the Open
    // dialog too, and a file without a dot (README, Makefile) could never be opened.
    if (!open)
        dialog->setDefaultSuffix(QStringLiteral("gml"));
    // Wide enough for the side panel and the size, type and date columns, which Qt's dialog
    // would otherwise leave cut short.
    dialog->resize(760, 460);
    if (auto *splitter = dialog->findChild<QSplitter *>(QStringLiteral("splitter")))
        splitter->setSizes({130, 630});
    if (auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (!initial.isEmpty() && QFileInfo(initial).isDir())
        dialog->setDirectory(initial);
    else if (!initial.isEmpty())
        dialog->selectFile(initial);
    // Qt reads the patterns of a filter from its parentheses; "All Files" has none, so when it is
    // picked the list is told to show everything.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog, all_files](const QString &filter) {
                         if (filter != all_files)
                             return;
                         if (auto *model = dialog->findChild<QFileSystemModel *>())
                             model->setNameFilters({QStringLiteral("*")});
                     });
    return dialog;
}

namespace {

QString run_file_dialog(QWidget *owner, const QString &initial, bool open)
{
    QPointer<QFileDialog> dialog = make_file_dialog(owner, initial, open);
    QString chosen;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().constFirst();
    delete dialog;
    return chosen;
}

} // namespace

QString Prompts::open_file_name(QWidget *owner, const QString &initial)
{
    return run_file_dialog(owner, initial, true);
}

QString Prompts::save_file_name(QWidget *owner, const QString &initial)
{
    return run_file_dialog(owner, initial, false);
}

QString Prompts::open_project_name(QWidget *owner, const QString &initial)
{
    QPointer<QFileDialog> dialog = make_file_dialog(owner, initial, true);
    dialog->setWindowTitle(tr("Open Project"));
    dialog->setNameFilters(
        {tr("GameMaker Projects (*.project.gmx *.gmk *.gm81)"), tr("All Files")});
    dialog->selectNameFilter(dialog->nameFilters().constFirst());
    QString chosen;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().constFirst();
    delete dialog;
    return chosen;
}

void Prompts::about(QWidget *owner, const QString &rich_text)
{
    QMessageBox box(QMessageBox::Information, tr("About"), rich_text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

QAction *Prompts::popup(QMenu *menu, const QPoint &at)
{
    return menu->exec(at);
}

} // namespace tessavo::ui
