#pragma once

#include <QList>
#include <QString>

class QAction;
class QFileDialog;
class QMenu;
class QPoint;
class QWidget;

namespace tessavo::ui {

// Everything the editor's commands ask the user: message boxes, file dialogs, the About box and
// popup menus. The real ones are modal; tests put in their own answers.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // A question with OK and Cancel and the question icon; true on OK. `owner` may be null;
    // `details` (may be empty) stands below the question. Enter presses OK, or Cancel when
    // `ok_is_default` is false (for a choice that is costly to take by mistake).
    virtual bool confirm(QWidget *owner, const QString &text, const QString &caption,
                         const QString &details = QString(), bool ok_is_default = true);

    // One button of a question that offers more than OK and Cancel.
    struct Choice
    {
        QString text;
        // Where the button goes among the others, as a QMessageBox::ButtonRole.
        int role;
    };
    // A question with the question icon and the `choices` as buttons; returns the index of the
    // one pressed. Enter presses `default_choice`; Escape and the close box `escape_choice`.
    virtual int choose(QWidget *owner, const QString &text, const QString &caption,
                       const QString &details, const QList<Choice> &choices, int default_choice,
                       int escape_choice);
    // A warning with only an OK button; `details` (may be empty) says why, below the text.
    virtual void warn(QWidget *owner, const QString &text, const QString &caption,
                      const QString &details);
    // The same for news that is no warning (a save that went well, and what to do next).
    virtual void inform(QWidget *owner, const QString &text, const QString &caption,
                        const QString &details);
    // The file dialogs; the chosen full name, or an empty text when cancelled.
    virtual QString open_file_name(QWidget *owner, const QString &initial);
    virtual QString save_file_name(QWidget *owner, const QString &initial);
    // File > Open Project...: a GameMaker project's file (*.project.gmx, *.gmk, *.gm81).
    virtual QString open_project_name(QWidget *owner, const QString &initial);
    // The About box: rich text and one OK button.
    virtual void about(QWidget *owner, const QString &rich_text);
    // Pops `menu` up at `at` (global coordinates) and returns what was chosen, or null.
    virtual QAction *popup(QMenu *menu, const QPoint &at);
};

// The document file dialog: filters "Text File(*.txt)", "GML File(*.gml)" and "All Files", the
// GML one selected, default extension "gml"; the Open dialog wants an existing file, the Save
// dialog asks before overwriting one. `initial` is a folder to start in or a file to select
// (in its folder). Not shown yet.
QFileDialog *make_file_dialog(QWidget *owner, const QString &initial, bool open);

} // namespace tessavo::ui
