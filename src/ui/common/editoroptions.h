#pragma once

#include "gml/builtins.h"

#include <QObject>

namespace tessavo::ui {

class ProjectNames;

// The switches every editor of the window follows, each kept here and nowhere else: the GML
// dialect that the check, the call tips, the hover and the completion list read, and whether the
// action margin shows its pictures. The editors' parts, the menus' check marks and the settings
// all follow the change signals, so a change made anywhere shows everywhere.
class EditorOptions : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    gml::Dialect dialect() const { return dialect_; }
    void set_dialect(gml::Dialect dialect);
    bool action_margin() const { return action_margin_; }
    void set_action_margin(bool on);
    // The names of the project the window has open (completion, hover, call tips); null when
    // the window keeps none, as an editor of its own does.
    ProjectNames *project_names() const { return project_names_; }
    void set_project_names(ProjectNames *names) { project_names_ = names; }

signals:
    void dialect_changed(gml::Dialect dialect);
    void action_margin_changed(bool on);

private:
    gml::Dialect dialect_ = gml::Dialect::gm8;
    bool action_margin_ = true;
    ProjectNames *project_names_ = nullptr;
};

} // namespace tessavo::ui
