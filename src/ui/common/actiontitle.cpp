#include "actiontitle.h"

#include "actions/catalog.h"

#include <QCoreApplication>

namespace tessavo::ui {

QString action_title(const actions::Action &action)
{
    const QString name =
        QCoreApplication::translate("tessavo::ui::ActionDialog", action.name.c_str());
    const actions::Page *page = actions::page_of(action.id);
    const QString tab =
        page ? QCoreApplication::translate("tessavo::ui::MainWindow", page->tab.c_str())
             : QString();
    return QCoreApplication::translate("tessavo::ui::ActionTitle", "%1 (%2)").arg(name, tab);
}

} // namespace tessavo::ui
