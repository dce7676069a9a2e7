// The look shared by all secondary windows: fixed dialog frame, desktop background, lowered panel.
#pragma once

#include <QDialog>
#include <QPointer>

class QFrame;

namespace brinova {

class OwnFrame;

// A fixed dialog with a close box only and no icon, on the desktop colour, in the
// dialog font from the time it is first built; centred on the screen the first time
// it is shown and where it was left afterwards. Closing hides it; it lives until the
// program ends. Under native Wayland it draws that frame itself (see OwnFrame).
class DialogWindow : public QDialog {
    Q_OBJECT
public:
    DialogWindow(const QString& caption, QSize clientSize, QWidget* parent = nullptr);

    // Sets a new fixed client size (the records window grows with its table).
    void setClientSize(QSize size);

    // Esc closes a secondary window as its close box does: nothing is lost, since
    // a hidden window keeps its fields. A window that is left only by a click (the
    // record entry, whose close throws the record away, and the about window)
    // turns this off.
    void setClosesOnEscape(bool closes) { m_closesOnEscape = closes; }

    // A lowered panel at `geometry` in the client area, on the button face colour.
    static QFrame* makeLoweredPanel(QWidget* parent, const QRect& geometry);

    // Builds the controls now if the window has not built them yet. A window whose
    // controls are built lazily does so when it is first shown, so that start-up,
    // which creates every window, pays only for the windows it shows and lays out
    // no text.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }
    void setVisible(bool visible) override;

protected:
    // Builds the controls of a window that defers them; runs once.
    virtual void buildContents() {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followOwner();

    // The window this one belongs to, while this one is shown.
    QPointer<QWidget> m_owner;
    OwnFrame* m_ownFrame = nullptr;
    bool m_closesOnEscape = true;
    bool m_placed = false;
    bool m_built = false;
};

}  // namespace brinova
