#pragma once
// A window with the editor and its menus, as the main window sets them up, with prompts that a
// test answers instead of the user.

#include "ui/app/editorshell.h"
#include "ui/app/menus.h"
#include "ui/common/commands.h"
#include "ui/common/prompts.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/filecommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPoint>
#include <QStringList>
#include <QtTest>

#include <deque>
#include <memory>
#include <string>

namespace tessavo::test {

// Records every question and answers from queues the test fills; an empty queue answers "OK"
// to OK/Cancel questions, the default button to other questions and "cancel" to file dialogs.
struct FakePrompts : ui::Prompts
{
    struct Shown
    {
        QString kind, text, caption, details;
        bool owned; // owned by a window
        // For a question: its buttons, and the one Enter would press.
        QStringList choices = {};
        QString default_choice = {};
    };
    std::vector<Shown> shown;
    std::deque<bool> confirm_answers;
    // The text of the button to press ("Don't Save"); "" presses the default one.
    std::deque<QString> choice_answers;
    std::deque<QString> open_answers, save_answers;
    std::deque<QString> popup_answers; // object name of the entry to choose; "" dismisses
    QStringList dialog_initial_names;
    QPoint popup_at;

    bool confirm(QWidget *owner, const QString &text, const QString &caption,
                 const QString &details, bool ok_is_default) override
    {
        shown.push_back({QStringLiteral("confirm"),
                         text,
                         caption,
                         details,
                         owner != nullptr,
                         {QStringLiteral("OK"), QStringLiteral("Cancel")},
                         ok_is_default ? QStringLiteral("OK") : QStringLiteral("Cancel")});
        if (confirm_answers.empty())
            return true;
        const bool answer = confirm_answers.front();
        confirm_answers.pop_front();
        return answer;
    }
    int choose(QWidget *owner, const QString &text, const QString &caption, const QString &details,
               const QList<Choice> &choices, int default_choice, int) override
    {
        QStringList texts;
        for (const Choice &choice : choices)
            texts << choice.text;
        shown.push_back({QStringLiteral("choose"), text, caption, details, owner != nullptr, texts,
                         texts.value(default_choice)});
        const QString answer = take(choice_answers);
        return answer.isEmpty() ? default_choice : int(texts.indexOf(answer));
    }
    void warn(QWidget *owner, const QString &text, const QString &caption,
              const QString &details) override
    {
        shown.push_back({QStringLiteral("warn"), text, caption, details, owner != nullptr});
    }
    void inform(QWidget *owner, const QString &text, const QString &caption,
                const QString &details) override
    {
        shown.push_back({QStringLiteral("inform"), text, caption, details, owner != nullptr});
    }
    QString open_file_name(QWidget *, const QString &initial) override
    {
        dialog_initial_names << initial;
        return take(open_answers);
    }
    QString save_file_name(QWidget *, const QString &initial) override
    {
        dialog_initial_names << initial;
        return take(save_answers);
    }
    void about(QWidget *owner, const QString &rich_text) override
    {
        shown.push_back({QStringLiteral("about"), rich_text, {}, {}, owner != nullptr});
    }
    QAction *popup(QMenu *menu, const QPoint &at) override
    {
        popup_at = at;
        const QString name = take(popup_answers);
        for (QAction *action : menu->actions())
            if (!name.isEmpty() && action->objectName() == name)
                return action;
        return nullptr;
    }
    static QString take(std::deque<QString> &answers)
    {
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int count(const QString &kind) const
    {
        int n = 0;
        for (const Shown &s : shown)
            n += s.kind == kind;
        return n;
    }
};

// The main window's part in closing: it asks the shell.
class ShellWindow : public QMainWindow
{
public:
    ShellWindow()
    {
        editor = new ui::CodeEditor(this);
        setCentralWidget(editor);
        commands = new ui::Commands(this);
        commands->set_current_editor([this] { return editor; });
        shell = new ui::EditorShell(this, *commands, fake_prompts);
        menus = ui::build_menus(*this, *commands);
        editor->set_context_menu(menus.edit);
        resize(640, 480);
    }
    FakePrompts fake_prompts;
    FakePrompts *prompts = &fake_prompts;
    ui::CodeEditor *editor;
    ui::Commands *commands;
    ui::EditorShell *shell;
    ui::Menus menus;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (shell->confirm_close())
            event->accept();
        else
            event->ignore();
    }
};

inline std::string text_of(const ui::CodeEditor &editor)
{
    return std::string(editor.text_bytes());
}

inline void set_text(ui::CodeEditor &editor, std::string_view text)
{
    ui::CodeEditor::NewDocument document(editor, text.size());
    document.append(text);
    document.commit();
}

// As set_text, and the test fails when the editor does not take the text.
inline void load(ui::CodeEditor &editor, const std::string &text)
{
    ui::CodeEditor::NewDocument document(editor, text.size());
    QVERIFY(document.append(text));
    document.commit();
}

// A file's bytes; a text no file of a test holds when it cannot be read, so comparisons fail.
inline QByteArray bytes_of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

inline void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace tessavo::test
