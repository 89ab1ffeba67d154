#include "editorshell.h"

#include "codeeditor.h"

#include <QFile>
#include <QMainWindow>
#include <QMenuBar>

namespace tessavo::ui {

EditorShell::EditorShell(QMainWindow *window, CodeEditor *editor)
    : QObject(window), window_(window), editor_(editor)
{
    window_->menuBar()->addMenu(tr("File"));
    window_->menuBar()->addMenu(tr("Edit"));
    window_->menuBar()->addMenu(tr("Help"));
}

bool EditorShell::open_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    editor_->setText(QString::fromUtf8(file.readAll()));
    return true;
}

bool EditorShell::confirm_close() { return true; }

} // namespace tessavo::ui
