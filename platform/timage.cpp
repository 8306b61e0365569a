#include "timage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {

QString doubleResolutionPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return path + QLatin1String("@2x");
    return path.chopped(suffix.size() + 1) + QLatin1String("@2x.") + suffix;
}

} // namespace

QIcon loadPicture(const QString &path)
{
    QIcon renderings;
    const QPixmap natural(path);
    if (natural.isNull())
        return renderings;
    renderings.addPixmap(natural);
    // A rendering of any other size would move and cut what is drawn, so it is left out.
    QPixmap dense(doubleResolutionPath(path));
    if (!dense.isNull() && dense.size() == natural.size() * 2) {
        // Qt marks the pixmap as ratio 2 from its name, and an icon then counts it as one
        // more copy of the natural size. As a plain larger size it is what the icon picks
        // for any ratio above 1, and what a window icon offers a panel that wants 64 pixels.
        dense.setDevicePixelRatio(1);
        renderings.addPixmap(dense);
    }
    return renderings;
}

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{ }

void TImage::setPicture(const QString &path)
{
    m_picture = path;
    m_renderings = loadPicture(path);
    m_pictureSize = m_renderings.isNull() ? QSize() : QImageReader(path).size();
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_renderings.isNull())
        return;
    // The icon picks the rendering for this screen's density and scales it to fit between
    // densities; at ratio 1 that is the picture itself, unscaled.
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_renderings.pixmap(m_pictureSize, devicePixelRatioF()));
}
