#include "mainwindow.h"

#include "actiondialog.h"
#include "codeeditor.h"
#include "editorshell.h"
#include "events.h"
#include "findaction.h"
#include "pictures.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

#include "actions/emit.h"

namespace tessavo::ui {

namespace {

constexpr int palette_width = 100;
constexpr int tab_column_width = 24;
constexpr int tabs_top = 24;
constexpr int editor_left = 4;

const char *const tab_texts[] = {
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "move"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "main1"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "main2"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "control"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "score"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "extra"),
    QT_TRANSLATE_NOOP("tessavo::ui::MainWindow", "draw"),
};

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("tessavo"));
    setWindowTitle(tr("Tessavo"));
    resize(640, 480);
    QIcon icon;
    icon.addPixmap(picture(QStringLiteral("icon16x16"), QSize(16, 16)));
    icon.addPixmap(picture(QStringLiteral("icon32x32"), QSize(32, 32)));
    setWindowIcon(icon);

    // Editor | palette | tabs. The editor takes whatever room the window has beyond the fixed
    // widths of the palette and the tab column.
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(editor_left, 0, 0, 0);
    row->setSpacing(0);

    code_editor_ = new CodeEditor(central);
    code_editor_->setObjectName(QStringLiteral("code_editor"));
    row->addWidget(code_editor_, 1);

    events_ = new Events(central);
    events_->setFixedWidth(palette_width);
    row->addWidget(events_);

    auto *tab_column = new QWidget(central);
    tab_column->setFixedWidth(tab_column_width);
    auto *column = new QVBoxLayout(tab_column);
    column->setContentsMargins(0, tabs_top, 0, 0);
    column->setSpacing(0);
    tabs_ = new QTabBar(tab_column);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setShape(QTabBar::RoundedEast);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    for (const char *text : tab_texts)
        tabs_->addTab(tr(text));
    column->addWidget(tabs_);
    column->addStretch(1);
    row->addWidget(tab_column);
    setCentralWidget(central);

    shell_ = new EditorShell(this, code_editor_);
    new FindAction(this);

    connect(tabs_, &QTabBar::currentChanged, events_, &Events::show_page);
    connect(events_, &Events::run_action, this, &MainWindow::run_action);
    tabs_->setCurrentIndex(0);
    events_->show_page(0);
    code_editor_->setFocus();
}

void MainWindow::run_action(const actions::Action &action)
{
    if (action.kind == actions::Kind::Direct) {
        code_editor_->insert_at_caret(actions::emit_gml(action, actions::default_values(action)));
    } else {
        // The dialog is modal, so the caret cannot move before the text lands at it.
        ActionDialog dialog(action, this, choosers_);
        if (dialog.exec() == QDialog::Accepted)
            code_editor_->insert_at_caret(actions::emit_gml(action, dialog.values()));
    }
    code_editor_->setFocus();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (shell_->confirm_close())
        event->accept();
    else
        event->ignore();
}

} // namespace tessavo::ui
