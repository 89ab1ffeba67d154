#pragma once
// Driving modal dialogs and popup menus from a test without blocking: the step runs from the
// event loop as soon as the modal widget (or popup) is up.

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tessavo::test {

// Runs `step` with the active modal widget once one shows, trying for about two seconds.
inline void when_modal(std::function<void(QWidget *)> step, int tries = 200)
{
    QTimer::singleShot(10, [step = std::move(step), tries] {
        if (QWidget *modal = QApplication::activeModalWidget())
            step(modal);
        else if (tries > 0)
            when_modal(step, tries - 1);
    });
}

// Runs `step` with the open popup menu once one shows.
inline void when_popup(std::function<void(QMenu *)> step, int tries = 200)
{
    QTimer::singleShot(10, [step = std::move(step), tries] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            step(menu);
        else if (tries > 0)
            when_popup(step, tries - 1);
    });
}

// Notes and closes every popup menu that opens while it lives: for checks that typing opens none
// (a menu would take the keys typed next).
class PopupWatcher
{
public:
    PopupWatcher()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                opened_ = true;
                menu->close();
            }
        });
        timer_.start(10);
    }
    bool opened() const { return opened_; }

private:
    QTimer timer_;
    bool opened_ = false;
};

} // namespace tessavo::test
