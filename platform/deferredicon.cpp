// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "deferredicon.h"

#include <QLibraryInfo>
#include <QVersionNumber>

void DeferredIcon::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredIcon::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, 1.0, mode, state);
}

QPixmap DeferredIcon::scaledPixmap(
    const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // QIcon::pixmap() passes the size in device-independent pixels since Qt 6.8, and in
    // device pixels before; the icon made is asked as QIcon::pixmap() was.
    static const bool logicalSize = QLibraryInfo::version() >= QVersionNumber(6, 8);
    return icon().pixmap(logicalSize ? size : size / scale, scale, mode, state);
}

QSize DeferredIcon::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> DeferredIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

bool DeferredIcon::isNull()
{
    return icon().isNull();
}

QIcon &DeferredIcon::icon()
{
    if (m_make) {
        m_icon = m_make();
        m_make = nullptr;
    }
    return m_icon;
}
