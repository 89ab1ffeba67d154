#include "mainwindow.h"

#include "codeeditor.h"
#include "editorshell.h"

namespace tessavo::ui {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(tr("Tessavo"));
    resize(640, 480);
    code_editor_ = new CodeEditor(this);
    setCentralWidget(code_editor_);
    shell_ = new EditorShell(this, code_editor_);
}

} // namespace tessavo::ui
