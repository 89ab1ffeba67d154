#pragma once
// One SVG picture drawn into pixels, shared by the program and the build step that draws the
// pictures beforehand, so that both give the same pixels.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tessavo::ui {

// The format of the pictures drawn beforehand: rows of premultiplied ARGB32 pixels, top to
// bottom, nothing else.
constexpr QImage::Format drawn_picture_format = QImage::Format_ARGB32_Premultiplied;

// `svg` drawn at `pixels` on transparency; a null image when it is not a valid SVG.
QImage draw_svg(const QByteArray &svg, QSize pixels);

} // namespace tessavo::ui
