#include "svgdrawing.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tessavo::ui {

QImage draw_svg(const QByteArray &svg, QSize pixels)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(pixels, drawn_picture_format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace tessavo::ui
