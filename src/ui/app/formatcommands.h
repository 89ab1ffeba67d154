#pragma once

#include "gml/format.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QWidget;

namespace tessavo::ui {

class Commands;

// The formatter's options as the settings keep them ("format/indent": 0 for tabs or 1..16
// spaces, "format/braces": "own-line" | "same-line", "format/writeBraces",
// "format/semicolons"); a damaged value reads as its default.
gml::FormatOptions saved_format_options();
void keep_format_options(const gml::FormatOptions &options);

// Edit > Format Options: indentation, where braces go, begin/end written as { }, semicolons.
class FormatOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    FormatOptionsDialog(QWidget *parent, const gml::FormatOptions &options);
    gml::FormatOptions options() const;

private:
    QComboBox *indent_;
    QSpinBox *width_;
    QComboBox *braces_;
    QCheckBox *write_braces_;
    QCheckBox *semicolons_;
};

// Registers "edit.format_document" (Alt+Shift+F), "edit.format_selection" and
// "edit.format_options" on the commands' current editor; the options come from the settings each
// time, and the dialog keeps them there.
void add_format_commands(Commands &commands, QWidget *window);

} // namespace tessavo::ui
