#include "svgdrawing.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tessavo::ui {

QImage draw_svg(const QByteArray &svg, QSize pixels)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    // Drawn in the painter's own format, as the pictures always were, then reordered into bytes:
    // both are premultiplied 8-bit, so the reordering changes no pixel.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return image.convertToFormat(drawn_picture_format);
}

} // namespace tessavo::ui
