#include "formatcommands.h"

#include "ui/app/projectpanel.h"
#include "ui/common/commands.h"
#include "ui/common/settings.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/formatting.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tessavo::ui {

namespace {

constexpr char key_indent[] = "format/indent";
constexpr char key_braces[] = "format/braces";
constexpr char key_write_braces[] = "format/writeBraces";
constexpr char key_semicolons[] = "format/semicolons";
constexpr int most_spaces = 16;

// A project's own options live in a group named by its path's digest: any path makes a key.
QString project_group(const QString &project)
{
    const QByteArray path = QFileInfo(project).absoluteFilePath().toUtf8();
    return QStringLiteral("projects/") +
           QString::fromLatin1(
               QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

gml::FormatOptions read_options(const QSettings &store)
{
    gml::FormatOptions options;
    options.indent_width = settings::read_number(store, key_indent, 4, 0, most_spaces);
    options.braces_own_line =
        settings::read_choice(store, key_braces,
                              {QStringLiteral("own-line"), QStringLiteral("same-line")},
                              QStringLiteral("own-line")) == QLatin1String("own-line");
    options.write_braces = settings::read_flag(store, key_write_braces, false);
    options.add_semicolons = settings::read_flag(store, key_semicolons, false);
    return options;
}

} // namespace

bool has_own_format_options(const QString &project)
{
    if (project.isEmpty())
        return false;
    const auto store = settings::open_store();
    store->beginGroup(project_group(project));
    return store->contains(QLatin1String(key_indent));
}

gml::FormatOptions saved_format_options(const QString &project)
{
    const auto store = settings::open_store();
    if (has_own_format_options(project))
        store->beginGroup(project_group(project));
    return read_options(*store);
}

void forget_format_options(const QString &project)
{
    if (project.isEmpty())
        return;
    const auto store = settings::open_store();
    store->remove(project_group(project));
}

void keep_format_options(const gml::FormatOptions &options, const QString &project)
{
    const auto store = settings::open_store();
    if (!project.isEmpty()) {
        store->beginGroup(project_group(project));
        store->setValue(QStringLiteral("path"), QFileInfo(project).absoluteFilePath());
    }
    settings::keep_value(*store, key_indent, options.indent_width);
    settings::keep_value(*store, key_braces,
                         options.braces_own_line ? QStringLiteral("own-line")
                                                 : QStringLiteral("same-line"));
    settings::keep_value(*store, key_write_braces, options.write_braces);
    settings::keep_value(*store, key_semicolons, options.add_semicolons);
}

FormatOptionsDialog::FormatOptionsDialog(QWidget *parent, const gml::FormatOptions &options,
                                         const QString &project, bool project_only)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("format_options"));
    setWindowTitle(tr("Format Options"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    indent_ = new QComboBox(this);
    indent_->setObjectName(QStringLiteral("format_indent"));
    indent_->addItems({tr("Spaces"), tr("Tabs")});
    width_ = new QSpinBox(this);
    width_->setObjectName(QStringLiteral("format_width"));
    width_->setRange(1, most_spaces);
    width_->setSuffix(tr(" spaces"));
    const bool tabs = options.indent_width <= 0;
    indent_->setCurrentIndex(tabs ? 1 : 0);
    width_->setValue(tabs ? 4 : options.indent_width);
    width_->setEnabled(!tabs);
    connect(indent_, &QComboBox::currentIndexChanged, width_,
            [this](int index) { width_->setEnabled(index == 0); });
    auto *indent_row = new QHBoxLayout;
    indent_row->addWidget(indent_);
    indent_row->addWidget(width_);
    auto *indent_label = new QLabel(tr("&Indent with:"), this);
    indent_label->setBuddy(indent_);
    form->addRow(indent_label, indent_row);

    braces_ = new QComboBox(this);
    braces_->setObjectName(QStringLiteral("format_braces"));
    braces_->addItems({tr("On a line of their own"), tr("At the end of the line")});
    braces_->setCurrentIndex(options.braces_own_line ? 0 : 1);
    form->addRow(tr("&Braces:"), braces_);
    layout->addLayout(form);

    write_braces_ = new QCheckBox(tr("Write begin and end as { and }"), this);
    write_braces_->setObjectName(QStringLiteral("format_write_braces"));
    write_braces_->setChecked(options.write_braces);
    semicolons_ = new QCheckBox(tr("Add the missing semicolons"), this);
    semicolons_->setObjectName(QStringLiteral("format_semicolons"));
    semicolons_->setChecked(options.add_semicolons);
    layout->addWidget(write_braces_);
    layout->addWidget(semicolons_);
    if (!project.isEmpty()) {
        project_only_ = new QCheckBox(tr("Only for the project %1").arg(project), this);
        project_only_->setObjectName(QStringLiteral("format_project_only"));
        project_only_->setChecked(project_only);
        layout->addWidget(project_only_);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

gml::FormatOptions FormatOptionsDialog::options() const
{
    gml::FormatOptions options;
    options.indent_width = indent_->currentIndex() == 1 ? 0 : width_->value();
    options.braces_own_line = braces_->currentIndex() == 0;
    options.write_braces = write_braces_->isChecked();
    options.add_semicolons = semicolons_->isChecked();
    return options;
}

bool FormatOptionsDialog::project_only() const
{
    return project_only_ && project_only_->isChecked();
}

void add_format_commands(Commands &commands, QWidget *window, std::function<QString()> project)
{
    const auto project_file = [project] { return project ? project() : QString(); };
    auto format = [&commands, project_file](bool selection) {
        if (CodeEditor *editor = commands.current_editor())
            format_code(*editor, saved_format_options(project_file()), selection);
    };
    // Ctrl+Shift+I, the key some editors give this, unindents here.
    QAction *document =
        commands.add(QStringLiteral("edit.format_document"),
                     QCoreApplication::translate("FormatCommands", "Format Document"),
                     {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F)});
    QObject::connect(document, &QAction::triggered, document, [format] { format(false); });
    QAction *selection =
        commands.add(QStringLiteral("edit.format_selection"),
                     QCoreApplication::translate("FormatCommands", "Format Selection"));
    QObject::connect(selection, &QAction::triggered, selection, [format] { format(true); });
    QAction *options =
        commands.add(QStringLiteral("edit.format_options"),
                     QCoreApplication::translate("FormatCommands", "Format Options..."));
    QObject::connect(options, &QAction::triggered, options, [window, project_file] {
        const QString file = project_file();
        auto *box = new FormatOptionsDialog(window, saved_format_options(file),
                                            file.isEmpty() ? QString() : project_name(file),
                                            has_own_format_options(file));
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QDialog::accepted, box, [box, file] {
            if (box->project_only()) {
                keep_format_options(box->options(), file);
                return;
            }
            forget_format_options(file);
            keep_format_options(box->options());
        });
        box->open();
    });
}

} // namespace tessavo::ui
