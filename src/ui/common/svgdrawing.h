#pragma once
// One SVG picture drawn into pixels, shared by the program and the build step that draws the
// pictures beforehand, so that both give the same pixels.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tessavo::ui {

// The format of the pictures drawn beforehand: rows of premultiplied pixels, top to bottom,
// each pixel the bytes R, G, B, A in that order whatever the machine's byte order, nothing
// else. So a resource drawn on one machine reads the same on any other.
constexpr QImage::Format drawn_picture_format = QImage::Format_RGBA8888_Premultiplied;

// `svg` drawn at `pixels` on transparency, in drawn_picture_format; a null image when it is not
// a valid SVG.
QImage draw_svg(const QByteArray &svg, QSize pixels);

} // namespace tessavo::ui
