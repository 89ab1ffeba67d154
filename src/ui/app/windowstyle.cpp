#include "windowstyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace tessavo::ui {

namespace {

// Stands for the base style's picture and fetches it the first time anything about it is asked.
class DeferredIconEngine : public QIconEngine
{
public:
    DeferredIconEngine(QStyle *base, QStyle::StandardPixmap which) : base_(base), which_(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("tessavo.deferred"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }
    // Asked while laying out the button, long before it is drawn (if ever): the base style has
    // a picture for every button this stands for.
    bool isNull() override { return fetched_ && icon_.isNull(); }

private:
    const QIcon &icon()
    {
        if (!fetched_) {
            fetched_ = true;
            if (base_)
                icon_ = base_->standardIcon(which_);
        }
        return icon_;
    }

    QPointer<QStyle> base_;
    QStyle::StandardPixmap which_;
    bool fetched_ = false;
    QIcon icon_;
};

} // namespace

QIcon WindowStyle::standardIcon(StandardPixmap which, const QStyleOption *option,
                                const QWidget *widget) const
{
    switch (which) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
        return QIcon(new DeferredIconEngine(baseStyle(), which));
    default:
        return QProxyStyle::standardIcon(which, option, widget);
    }
}

} // namespace tessavo::ui
