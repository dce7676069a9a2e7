// The frame the program draws itself around a secondary window or box where no window manager frames it (native Wayland).
#pragma once

#include <QMargins>
#include <QWidget>

class QAbstractButton;

namespace brinova {

// Under native Wayland Qt's own title bar offers minimise and maximise to every
// window whatever its flags, and lets every edge be dragged. Maximising a window of
// fixed size there ends the program (the compositor finds the window not at the
// size it configured and drops the connection), and a minimised modal window cannot
// be brought back on a desktop without a task bar. So secondary windows and boxes
// draw their own frame there.
//
// A classic dialog frame drawn inside a frameless top-level window: a raised border
// and a title bar with the window's caption and a close box only. Pressing the title
// bar moves the window through the compositor; the close box closes the window as
// the window manager's would. The frame lies under the window's other children,
// covering the whole window; the client area is the window less `margins()`.
class OwnFrame : public QWidget {
    Q_OBJECT
public:
    // Makes `window` frameless (before it is first shown) and frames it.
    explicit OwnFrame(QWidget* window);

    // The border and the title bar around the client area.
    static QMargins margins();

    QAbstractButton* closeBox() const { return m_closeBox; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Covers the whole window, the close box at the title bar's right end.
    void fit();
    QRect titleBar() const;

    QWidget* m_window;
    QAbstractButton* m_closeBox;
};

}  // namespace brinova
