#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QsciScintillaBase;

namespace tessavo::ui {

// Shows `text` as a tip a line below the point `where` of the view's viewport, where it leaves
// the text it speaks of in sight.
void show_tip_under(QsciScintillaBase &view, QPoint where, const QString &text);

// The tip shown where the mouse rests on the text. Several things have something to say about a
// place (a syntax mark's message, what a built-in name is); each adds a source, and one tip shows
// what all of them say, one under the other, so no tip hides another.
class DwellTips : public QObject
{
    Q_OBJECT
public:
    // A source's text for byte position `position`, or an empty string.
    using Source = std::function<QString(long position)>;

    explicit DwellTips(QsciScintillaBase *view);

    // Sources of a lower rank come first in the tip (the syntax marks' messages before the rest).
    void add_source(int rank, Source source);
    // The tip for byte position `position`: every source's text, in rank order.
    QString text_at(long position) const;
    // Shows text_at(position) under the point `where` of the view's viewport.
    void show_at(long position, QPoint where);

    // How long the mouse must rest before the tip shows.
    static constexpr int dwell_ms = 400;

private:
    struct Entry
    {
        int rank;
        Source source;
    };
    QsciScintillaBase *view_;
    std::vector<Entry> sources_;
};

} // namespace tessavo::ui
