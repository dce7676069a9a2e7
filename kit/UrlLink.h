// UrlLink: a label that underlines under the pointer and hands its link to the desktop when clicked.
#pragma once

#include <QFont>
#include <QLabel>
#include <QUrl>

#include <functional>

namespace brinova {

class UrlLink : public QLabel {
    Q_OBJECT
public:
    // Whatever opens the link; its result is not examined, as a missing mail
    // program is nothing the player needs to hear about.
    using Opener = std::function<void(const QUrl&)>;

    UrlLink(const QString& caption, const QUrl& link, QWidget* parent = nullptr);

    QUrl link() const { return m_link; }
    // The font while the pointer is over the label: the dialog font, underlined.
    QFont focusFont() const { return m_focusFont; }
    // Tests put a recorder here so no mail program starts; the default is
    // QDesktopServices::openUrl.
    void setOpener(Opener opener);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QUrl m_link;
    QFont m_focusFont;
    QFont m_savedFont;
    bool m_hovered = false;
    bool m_pressed = false;
    Opener m_opener;
};

}  // namespace brinova
