#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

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
    QSize pictureSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    QPixmap m_pixmap;
};
