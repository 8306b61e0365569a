#include "tmemo.h"

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // Classic edit boxes keep their text just clear of the frame; a whole pixel a side would
    // wrap the board's ruled heading lines, which are drawn to fill the box.
    document()->setDocumentMargin(0.5);
}
