// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "timage.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace {

QPixmap readPicture(const QString &path)
{
    return QPixmap::fromImage(QImageReader(path).read());
}

QString doubleResolutionPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return path + QLatin1String("@2x");
    return path.chopped(suffix.size() + 1) + QLatin1String("@2x.") + suffix;
}

// The double-resolution rendering of a picture, marked as such, or null where there is
// none of exactly twice the size: any other size would move and cut what is drawn.
QPixmap loadDense(const QString &path, QSize naturalSize)
{
    QPixmap dense = readPicture(doubleResolutionPath(path));
    if (dense.isNull() || dense.size() != naturalSize * 2)
        return {};
    dense.setDevicePixelRatio(2);
    return dense;
}

} // namespace

QIcon loadPicture(const QString &path)
{
    QIcon renderings;
    const QPixmap natural = readPicture(path);
    if (natural.isNull())
        return renderings;
    renderings.addPixmap(natural);
    // Where no screen is dense, the window's icon offers the plain rendering alone.
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool anyDense = std::any_of(screens.begin(), screens.end(),
        [](const QScreen *screen) { return screen->devicePixelRatio() > 1; });
    if (!anyDense)
        return renderings;
    if (QPixmap dense = loadDense(path, natural.size()); !dense.isNull()) {
        // As a plain larger size rather than a ratio-2 copy of the natural one, it is what
        // the icon picks for any ratio above 1.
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
    m_natural = readPicture(path);
    m_dense = {};
    m_denseLoaded = false;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_natural.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (ratio > 1 && !m_denseLoaded) {
        m_dense = loadDense(m_picture, m_natural.size());
        m_denseLoaded = true;
    }
    if (ratio > 1 && !m_dense.isNull()) {
        // Exact at ratio 2; between ratios the rendering is scaled down, smoothly.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(0, 0, m_dense);
    } else {
        painter.drawPixmap(0, 0, m_natural);
    }
}
