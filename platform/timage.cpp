// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "timage.h"

#include "deferredicon.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>

#include <algorithm>
#include <mutex>

namespace {

// Read by the decoder the file's suffix names and no other. Left to find one itself, Qt
// loads every image plugin installed to ask whether it reads the format.
QImage readImage(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString doubleResolutionPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return path + QLatin1String("@2x");
    return path.chopped(suffix.size() + 1) + QLatin1String("@2x.") + suffix;
}

} // namespace

// A picture read on a pooled thread from the moment it is named, so that decoding it
// overlaps building the window; the pixmap is made on the GUI thread when first needed.
// Whoever comes first reads it, the pool or the one who needs it, and the other waits.
class PendingPicture
{
public:
    explicit PendingPicture(QString path)
        : m_path(std::move(path))
    { }

    static std::shared_ptr<PendingPicture> start(const QString &path)
    {
        auto picture = std::make_shared<PendingPicture>(path);
        QThreadPool::globalInstance()->start([picture] {
            try {
                picture->read();
            } catch (...) {
                // Left unread, so that the one who needs it reads it and meets the failure.
            }
        });
        return picture;
    }

    const QPixmap &pixmap()
    {
        if (!m_made) {
            read();
            m_pixmap = QPixmap::fromImage(std::move(m_image));
            m_made = true;
        }
        return m_pixmap;
    }

private:
    void read()
    {
        std::call_once(m_read, [this] { m_image = readImage(m_path); });
    }

    const QString m_path;
    std::once_flag m_read;
    QImage m_image;
    QPixmap m_pixmap;
    bool m_made = false;
};

namespace {

// The double-resolution rendering of a picture, marked as such, or null where there is
// none of exactly twice the size: any other size would move and cut what is drawn.
QPixmap denseOf(QPixmap dense, QSize naturalSize)
{
    if (dense.isNull() || dense.size() != naturalSize * 2)
        return {};
    dense.setDevicePixelRatio(2);
    return dense;
}

// The pictures named so far, kept as long as the application. Not in QPixmapCache, which
// the application keeps empty.
class PictureCache : public QObject
{
public:
    using QObject::QObject;
    QHash<QString, std::shared_ptr<PendingPicture>> pictures;
};

// The board shows several pictures twice; each is read once and the copies share it.
std::shared_ptr<PendingPicture> sharedPicture(const QString &path)
{
    static QPointer<PictureCache> cache;
    if (!cache)
        cache = new PictureCache(QCoreApplication::instance());
    std::shared_ptr<PendingPicture> &picture = cache->pictures[path];
    if (!picture)
        picture = PendingPicture::start(path);
    return picture;
}

} // namespace

QIcon loadPicture(const QString &path)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool anyDense = std::any_of(screens.begin(), screens.end(),
        [](const QScreen *screen) { return screen->devicePixelRatio() > 1; });
    auto natural = PendingPicture::start(path);
    auto dense = anyDense ? PendingPicture::start(doubleResolutionPath(path)) : nullptr;
    // The window system asks for the icon once the window is made, by which time it is read.
    return QIcon(new DeferredIcon([natural, dense] {
        QIcon renderings;
        const QPixmap &plain = natural->pixmap();
        if (plain.isNull())
            return renderings;
        renderings.addPixmap(plain);
        if (QPixmap sharp = dense ? denseOf(dense->pixmap(), plain.size()) : QPixmap();
            !sharp.isNull()) {
            // As a plain larger size rather than a ratio-2 copy of the natural one, it is
            // what the icon picks for any ratio above 1.
            sharp.setDevicePixelRatio(1);
            renderings.addPixmap(sharp);
        }
        return renderings;
    }));
}

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{ }

TImage::~TImage() = default;

void TImage::setPicture(const QString &path)
{
    m_picture = path;
    m_pending = sharedPicture(path);
    m_dense = {};
    m_denseLoaded = false;
    update();
}

QSize TImage::pictureSize() const
{
    return m_pending ? m_pending->pixmap().size() : QSize();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (!m_pending)
        return;
    const QPixmap &natural = m_pending->pixmap();
    if (natural.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (ratio > 1 && !m_denseLoaded) {
        m_dense = denseOf(
            QPixmap::fromImage(readImage(doubleResolutionPath(m_picture))), natural.size());
        m_denseLoaded = true;
    }
    if (ratio > 1 && !m_dense.isNull()) {
        // Exact at ratio 2; between ratios the rendering is scaled down, smoothly.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(0, 0, m_dense);
    } else {
        painter.drawPixmap(0, 0, natural);
    }
}
