// The hyperlink label: hover underline and opening the link through a replaceable opener.
#include "kit/UrlLink.h"

#include "kit/Look.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace brinova {

UrlLink::UrlLink(const QString& caption, const QUrl& link, QWidget* parent)
    : QLabel(parent), m_link(link), m_focusFont(look::dialogFont()),
      m_opener([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    m_focusFont.setUnderline(true);
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setText(caption);
    adjustSize();
}

void UrlLink::setOpener(Opener opener) { m_opener = std::move(opener); }

void UrlLink::enterEvent(QEnterEvent* event)
{
    // Enter can arrive twice without a Leave between (a window shown under the
    // pointer); saving again would keep the underline for good.
    if (!m_hovered) {
        m_hovered = true;
        m_savedFont = font();
        setFont(m_focusFont);
    }
    QLabel::enterEvent(event);
}

void UrlLink::leaveEvent(QEvent* event)
{
    if (m_hovered) {
        m_hovered = false;
        setFont(m_savedFont);
    }
    QLabel::leaveEvent(event);
}

void UrlLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void UrlLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // A click is a press and a release both on the label.
        if (rect().contains(event->position().toPoint()) && m_opener)
            m_opener(m_link);
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace brinova
