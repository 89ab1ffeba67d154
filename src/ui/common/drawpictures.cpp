// Build step: draws pictures beforehand, so that the program need not parse and draw their SVG
// when it first shows them. The arguments are triples SIZE SVG OUTPUT (paths may hold any
// character); OUTPUT receives the raw pixels (see svgdrawing.h) of SVG drawn at SIZE x SIZE. Any
// failure ends the build: a missing or broken picture is an error to fix, not something to ship.

#include "ui/common/svgdrawing.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const char *what, const QString &argument)
{
    std::fprintf(stderr, "tessavo_draw_pictures: %s: %s\n", what, qPrintable(argument));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Text in a picture needs the font database, which needs an application, but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty() || arguments.size() % 3 != 0)
        return fail("expected SIZE SVG OUTPUT ...", arguments.join(QLatin1Char(' ')));
    for (qsizetype i = 0; i < arguments.size(); i += 3) {
        bool number = false;
        const int size = arguments[i].toInt(&number);
        if (!number || size <= 0)
            return fail("not a size", arguments[i]);
        const QString &svg_path = arguments[i + 1];
        const QString &output = arguments[i + 2];
        QFile svg(svg_path);
        if (!svg.open(QIODevice::ReadOnly))
            return fail("cannot read", svg_path);
        const QImage image = tessavo::ui::draw_svg(svg.readAll(), QSize(size, size));
        if (image.isNull())
            return fail("not a valid SVG", svg_path);
        // Written whole or not at all, so that a failed build leaves no truncated picture
        // behind that a later build would take as done.
        QSaveFile out(output);
        const qsizetype bytes = qsizetype(image.width()) * 4;
        bool written = out.open(QIODevice::WriteOnly);
        for (int y = 0; written && y < image.height(); ++y)
            written =
                out.write(reinterpret_cast<const char *>(image.constScanLine(y)), bytes) == bytes;
        if (!written || !out.commit())
            return fail("cannot write", output);
    }
    return 0;
}
