#include "gui.h"

#include "editorshell.h"
#include "mainwindow.h"

#include <QApplication>

namespace tessavo::ui {

int run_gui(int argc, char **argv, const char *file)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessavo"));
    // Lets the desktop match the window to the installed menu entry (its icon, its name).
    QGuiApplication::setDesktopFileName(QStringLiteral("tessavo"));
    MainWindow window;
    window.show();
    if (file)
        window.editor_shell()->open_file(QString::fromLocal8Bit(file));
    return QApplication::exec();
}

} // namespace tessavo::ui
