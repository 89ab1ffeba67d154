// Build step: draws pictures beforehand, so that the program need not parse and draw their SVG
// when it first shows them. Each argument is SIZE:SVG:OUTPUT; OUTPUT receives the raw pixels
// (see svgdrawing.h) of SVG drawn at SIZE x SIZE.

#include "svgdrawing.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Text in a picture needs the font database, which needs an application, but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    for (const QString &argument : arguments) {
        const QStringList parts = argument.split(QLatin1Char(':'));
        bool number = false;
        const int size = parts.value(0).toInt(&number);
        if (parts.size() != 3 || !number || size <= 0) {
            std::fprintf(stderr, "drawpictures: expected SIZE:SVG:OUTPUT, got %s\n",
                         qPrintable(argument));
            return 2;
        }
        QFile svg(parts[1]);
        if (!svg.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "drawpictures: cannot read %s\n", qPrintable(parts[1]));
            return 1;
        }
        const QImage image = tessavo::ui::draw_svg(svg.readAll(), QSize(size, size));
        if (image.isNull()) {
            std::fprintf(stderr, "drawpictures: %s is not a valid SVG\n", qPrintable(parts[1]));
            return 1;
        }
        QFile out(parts[2]);
        const qsizetype bytes = qsizetype(image.width()) * 4;
        bool written = out.open(QIODevice::WriteOnly);
        for (int y = 0; written && y < image.height(); ++y)
            written =
                out.write(reinterpret_cast<const char *>(image.constScanLine(y)), bytes) == bytes;
        if (!written || !out.flush()) {
            std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(parts[2]));
            return 1;
        }
    }
    return 0;
}
