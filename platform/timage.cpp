#include "timage.h"

#include <QPainter>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{ }

void TImage::setPicture(const QString &path)
{
    m_picture = path;
    m_pixmap = QPixmap(path);
    update();
}

QSize TImage::pictureSize() const
{
    return m_pixmap.deviceIndependentSize().toSize();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pixmap);
}
