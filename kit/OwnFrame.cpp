// The classic dialog frame, title bar and close box drawn by the program itself under native Wayland.
#include "kit/OwnFrame.h"

#include "kit/ButtonFace.h"
#include "kit/Look.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace brinova {

namespace {

// The classic desktop's measures: a dialog frame of 3 pixels, a caption of 18, a
// close box of 16 x 14 standing 2 pixels inside the caption's right end.
constexpr int Border = 3;
constexpr int CaptionHeight = 18;
constexpr QSize CloseBoxSize(16, 14);

// The close box: the raised face of every button, a cross on it.
class CloseBox : public QAbstractButton {
public:
    explicit CloseBox(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("CloseBox"));
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Закрыть"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ButtonState state = isDown() ? ButtonState::Down : ButtonState::Rest;
        drawButton(painter, rect(), ButtonStyle::Raised, state, nullptr);
        // An 8 x 7 cross of two-pixel strokes, sinking with the face.
        const QPoint at = QPoint(4, 3) + (state == ButtonState::Down ? QPoint(1, 1) : QPoint());
        painter.setPen(look::windowText());
        for (int i = 0; i < 7; ++i) {
            painter.drawLine(at + QPoint(i, i), at + QPoint(i + 1, i));
            painter.drawLine(at + QPoint(6 - i, i), at + QPoint(7 - i, i));
        }
    }
};

}  // namespace

OwnFrame::OwnFrame(QWidget* window) : QWidget(window), m_window(window), m_closeBox(new CloseBox(this))
{
    setObjectName(QStringLiteral("OwnFrame"));
    // Alone: Qt drops the frameless hint beside hints of a title bar or its buttons.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    fit();
    lower();
    window->installEventFilter(this);
    connect(m_closeBox, &QAbstractButton::clicked, window, &QWidget::close);
}

QMargins OwnFrame::margins() { return QMargins(Border, Border + CaptionHeight, Border, Border); }

QRect OwnFrame::titleBar() const { return QRect(Border, Border, width() - 2 * Border, CaptionHeight); }

void OwnFrame::fit()
{
    setGeometry(m_window->rect());
    m_closeBox->setGeometry(QRect(QPoint(titleBar().right() - 1 - CloseBoxSize.width(), Border + 2), CloseBoxSize));
}

bool OwnFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            fit();
            break;
        case QEvent::WindowTitleChange:
        case QEvent::ActivationChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OwnFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The raised outer edge of a classic window: lit face and white above and left,
    // black and shadow below and right, then a line of face.
    const QRect outer = rect();
    const auto edge = [&painter](QRect r, const QColor& lit, const QColor& dark) {
        painter.setPen(lit);
        painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
        painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
        painter.setPen(dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    edge(outer, look::buttonFace(), look::buttonDarkShadow());
    edge(outer.adjusted(1, 1, -1, -1), look::buttonLight(), look::buttonShadow());
    painter.setPen(look::buttonFace());
    painter.drawRect(outer.adjusted(2, 2, -3, -3));

    const bool active = m_window->isActiveWindow();
    const QRect bar = titleBar();
    painter.fillRect(bar, active ? look::highlight() : look::buttonShadow());
    QFont font = look::dialogFont();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(active ? look::highlightText() : look::buttonFace());
    const QRect text = bar.adjusted(3, 0, -(CloseBoxSize.width() + 4), 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight, text.width()));
}

void OwnFrame::mousePressEvent(QMouseEvent* event)
{
    // The compositor moves the window: the program may not place it itself.
    QWindow* handle = m_window->windowHandle();
    if (event->button() == Qt::LeftButton && titleBar().contains(event->position().toPoint()) && handle &&
        handle->startSystemMove()) {
        event->accept();
        return;
    }
    event->ignore();
}

}  // namespace brinova
