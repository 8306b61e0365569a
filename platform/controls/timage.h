// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

// A picture file together with its rendering at twice the resolution, "name@2x.png" beside
// "name.png", where there is one and a screen is dense, so that dense screens draw it sharp
// instead of enlarged. Null when the picture itself cannot be read.
QIcon loadPicture(const QString &path);

// A picture drawn at its natural size from the top-left corner and cut to the box; where
// the picture is smaller, the surface behind shows through.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit TImage(QWidget *parent = nullptr);

    QString picture() const { return m_picture; }
    void setPicture(const QString &path);
    // In device-independent pixels, whichever rendering the screen gets.
    QSize pictureSize() const { return m_natural.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    QPixmap m_natural;
    // Read on the first paint on a dense screen, so ordinary screens never load it.
    QPixmap m_dense;
    bool m_denseLoaded = false;
};
