// The about window: the about picture, the OK button and the contact link on one panel.
#include "dialogs/AboutBox.h"

#include "dialogs/Contact.h"
#include "kit/UrlLink.h"
#include "kit/CaptionButton.h"
#include "kit/DialogWindow.h"
#include "kit/ImageSet.h"

#include <QFrame>
#include <QPainter>

#include <utility>

namespace brinova {

namespace {

// The picture, unscaled at the top-left, its transparent colour left
// undrawn so the panel's face shows around and through it. The picture is decoded
// when the window is first painted, not at start-up, when the window is only created.
class PictureFrame : public QWidget {
public:
    PictureFrame(QString pictureName, QWidget* parent) : QWidget(parent), m_pictureName(std::move(pictureName)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, images::paintable(images::image(m_pictureName)));
    }

private:
    QString m_pictureName;
};

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : DialogWindow(QStringLiteral("Автор программы"), QSize(233, 241), parent)
{
    // No other window of the program takes input while it is open. Nothing in it
    // takes the focus, and no key closes it: OK, the close box or the system's close.
    setWindowModality(Qt::ApplicationModal);
    setClosesOnEscape(false);
}

void AboutBox::buildContents()
{
    QFrame* panel = makeLoweredPanel(this, QRect(8, 8, 217, 225));

    auto* picture = new PictureFrame(QStringLiteral("ABOUT"), panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(16, 8, 193, 185);
    picture->setAccessibleName(QStringLiteral("Картинка игры"));

    auto* ok = new CaptionButton(QStringLiteral("OK"), panel);
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    ok->setGeometry(16, 200, 41, 17);
    ok->setAccessibleName(QStringLiteral("OK, закрыть окно"));
    connect(ok, &QAbstractButton::clicked, this, [this] { closeOnOk(); });

    auto* link = new UrlLink(contact::address(), contact::mailLink(), panel);
    link->setObjectName(QStringLiteral("URLLink1"));
    link->move(104, 200);
    link->setAccessibleName(QStringLiteral("Написать автору: ") + contact::address());
}

void AboutBox::closeOnOk() { reject(); }

}  // namespace brinova
