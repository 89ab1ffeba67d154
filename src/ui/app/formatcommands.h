#pragma once

#include "gml/format.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QWidget;

namespace tessavo::ui {

class Commands;

// The formatter's options as the settings keep them ("format/indent": 0 for tabs or 1..16
// spaces, "format/braces": "own-line" | "same-line", "format/writeBraces",
// "format/semicolons"); a damaged value reads as its default. With `project` (its file), the
// project's own options when it has them, kept under "projects/DIGEST/" with its path.
gml::FormatOptions saved_format_options(const QString &project = {});
bool has_own_format_options(const QString &project);
void keep_format_options(const gml::FormatOptions &options, const QString &project = {});
// The project goes back to the options of every file.
void forget_format_options(const QString &project);

// Edit > Format Options: indentation, where braces go, begin/end written as { }, semicolons.
class FormatOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // With `project` (a name to show), a switch keeps the options for that project only.
    FormatOptionsDialog(QWidget *parent, const gml::FormatOptions &options,
                        const QString &project = {}, bool project_only = false);
    gml::FormatOptions options() const;
    bool project_only() const;

private:
    QComboBox *indent_;
    QSpinBox *width_;
    QComboBox *braces_;
    QCheckBox *write_braces_;
    QCheckBox *semicolons_;
    QCheckBox *project_only_ = nullptr;
};

// Registers "edit.format_document" (Alt+Shift+F), "edit.format_selection" and
// "edit.format_options" on the commands' current editor; the options come from the settings each
// time, and the dialog keeps them there; `project` names the open project's file (empty for none).
void add_format_commands(Commands &commands, QWidget *window,
                         std::function<QString()> project = {});

} // namespace tessavo::ui
