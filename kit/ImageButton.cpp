// The flat image button: drawn by the shared button rule, clicks on the left button only.
#include "kit/ImageButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace brinova {

namespace {

// A painted widget is a plain client area to assistive technology: this one says it is a button and can be pressed.
class ImageButtonAccessible : public QAccessibleWidget {
public:
    explicit ImageButtonAccessible(ImageButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<ImageButton*>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* imageButtonFactory(const QString& key, QObject* object)
{
    if (object && object->isWidgetType() && key == QLatin1String(ImageButton::staticMetaObject.className()))
        return new ImageButtonAccessible(static_cast<ImageButton*>(object));
    return nullptr;
}

}  // namespace

ImageButton::ImageButton(const QString& objectName, const QImage& image, const QRect& geometry, QWidget* parent)
    : QWidget(parent), m_image(image)
{
    setObjectName(objectName);
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
    static const bool accessible = (QAccessible::installFactory(imageButtonFactory), true);
    (void)accessible;
}

void ImageButton::click()
{
    emit released(Qt::LeftButton);
    emit clicked();
}

ButtonState ImageButton::state() const
{
    if (m_held && m_inside)
        return ButtonState::Down;
    return m_hover ? ButtonState::Hover : ButtonState::Rest;
}

void ImageButton::setFlags(bool hover, bool held, bool inside)
{
    const ButtonState before = state();
    m_hover = hover;
    m_held = held;
    m_inside = inside;
    if (state() != before)
        update();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawButton(painter, rect(), ButtonStyle::Flat, state(), &m_image);
}

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFlags(m_hover, true, true);
}

void ImageButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_held)
        setFlags(m_hover, true, rect().contains(event->position().toPoint()));
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = event->button() == Qt::LeftButton && m_held && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        setFlags(rect().contains(event->position().toPoint()), false, false);
    // Handlers may open a menu or start a game: state is settled before they run.
    emit released(event->button());
    if (click)
        emit clicked();
}

void ImageButton::enterEvent(QEnterEvent*) { setFlags(true, m_held, m_held || m_inside); }

void ImageButton::leaveEvent(QEvent*) { setFlags(false, m_held, false); }

}  // namespace brinova
