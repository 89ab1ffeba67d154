#include "plane.h"

#include "actions/catalog.h"
#include "pictures.h"
#include "temp.h"

#include <QAction>
#include <QGroupBox>

namespace tessavo::ui {

namespace {

constexpr int caption_width = 96;
constexpr int caption_height = 24;

} // namespace

Plane::Plane(const actions::Page &page, QWidget *parent) : QWidget(parent), base_id_(page.base_id)
{
    setObjectName(QString::fromStdString(page.class_name));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    // Captions first: tiles are created afterwards and so lie on top of them.
    int caption_number = 0;
    for (const actions::Page::Caption &caption : page.captions) {
        auto *box = new QGroupBox(tr(caption.text.c_str()), this);
        box->setObjectName(QStringLiteral("caption") + QString::number(++caption_number));
        box->setGeometry(0, caption.top, caption_width, caption_height);
    }

    for (const actions::Action &action : actions::all_actions())
        if (action.id >= base_id_ && action.id < base_id_ + 100)
            add_button(action);
}

void Plane::add_button(const actions::Action &action)
{
    const int id = action.id;
    auto *tile_action = new QAction(this);
    tile_action->setObjectName(QStringLiteral("action.") + QString::number(id));
    const QString name = tr(action.name.c_str());
    tile_action->setText(name);
    tile_action->setToolTip(name);
    tile_action->setIcon(picture_icon(QString::fromStdString(actions::tile_picture(action))));
    connect(tile_action, &QAction::triggered, this, [this, id] { emit page_action(id); });
    buttons_.push_back(tile_action);

    auto *tile = new Temp(tile_action, this);
    tile->setObjectName(QStringLiteral("tile.") + QString::number(id));
    tile->move(action.tile_x, action.tile_y);
}

} // namespace tessavo::ui
