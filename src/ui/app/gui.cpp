#include "gui.h"

#include "ui/app/keptdocuments.h"
#include "ui/app/mainwindow.h"
#include "ui/app/windowstyle.h"
#include "ui/common/settings.h"
#include "ui/editor/codeeditor.h"

#include <QApplication>
#include <QImageReader>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace tessavo::ui {

namespace {

// Runs a step once a window is on the screen, where the window manager has put it.
class WhenExposed : public QObject
{
public:
    WhenExposed(QWindow *window, std::function<void()> step)
        : QObject(window), step_(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // After the expose has been handled, not inside it.
            QTimer::singleShot(0, watched, std::move(step_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> step_;
};

} // namespace

int run_gui(int argc, char **argv, const std::vector<std::string> &files)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new WindowStyle);
    // The first picture loaded from a file (the style's group-box frame, drawn with the palette)
    // makes the image reader load every image plug-in, about 1.5 ms; on another processor, while
    // the window is built, that is off the way to the first paint.
    QThreadPool::globalInstance()->start([] { QImageReader::supportedImageFormats(); });
    // Before any setting is read: they are filed under these names.
    settings::set_application_names();
    // Lets the desktop match the window to the installed menu entry (its icon, its name).
    QGuiApplication::setDesktopFileName(QStringLiteral("tessavo"));
    MainWindow window;
    window.keep_settings();
#ifdef TESSAVO_STARTUP_PROBE
    // The start-up benchmark times process launch to exit right after the first paint.
    if (qEnvironmentVariableIsSet("TESSAVO_QUIT_AFTER_FIRST_PAINT"))
        QObject::connect(window.code_editor(), &QsciScintillaBase::SCN_PAINTED, &app,
                         [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
#endif
    window.show();
    // The recovery question and a file that cannot be read are asked over the window, so the
    // window must be in its place first.
    QStringList paths;
    for (const std::string &file : files)
        paths << QString::fromLocal8Bit(file);
    new WhenExposed(window.windowHandle(),
                    [&window, paths] { window.kept_documents()->start(paths); });
    return QApplication::exec();
}

int reset_settings(int argc, char **argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "tessavo: --reset-settings: unexpected argument %s\n", argv[2]);
        return 2;
    }
    QString message;
    const bool done = settings::reset(message);
    std::fprintf(done ? stdout : stderr, "%s%s\n",
                 done ? "" : "tessavo: ", message.toLocal8Bit().constData());
    return done ? 0 : 2;
}

} // namespace tessavo::ui
