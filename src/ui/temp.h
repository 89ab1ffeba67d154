#pragma once
// `Temp`: one palette tile. A 24x24 button that draws its action's picture edge to edge on the
// face colour (a plain tool button would shrink it to fit its own margins) and runs its QAction
// when clicked.

#include <QToolButton>

namespace tessavo::ui {

class Temp : public QToolButton
{
    Q_OBJECT
public:
    explicit Temp(QAction *action, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tessavo::ui
