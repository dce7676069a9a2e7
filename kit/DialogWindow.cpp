// Secondary windows: frame, colours, first-show centring, Esc.
#include "kit/DialogWindow.h"

#include "kit/Look.h"
#include "kit/OwnFrame.h"
#include "kit/WindowPlacement.h"
#include "kit/WindowSystem.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

namespace brinova {

namespace {

// The program's main window: the one shown top-level window that is not a secondary
// window or a box.
QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::Window && !qobject_cast<QDialog*>(w))
            return w;
    }
    return nullptr;
}

}  // namespace

DialogWindow::DialogWindow(const QString& caption, QSize clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setWindowIcon(QIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, look::desktop());
    pal.setColor(QPalette::WindowText, look::windowText());
    setPalette(pal);
    setAutoFillBackground(true);
    setSizeGripEnabled(false);
    if (windowSystem().drawsOwnFrames())
        m_ownFrame = new OwnFrame(this);
    setClientSize(clientSize);
    windowSystem().decorate(this, {});
}

void DialogWindow::setClientSize(QSize size)
{
    setFixedSize(m_ownFrame ? size.grownBy(OwnFrame::margins()) : size);
}

QFrame* DialogWindow::makeLoweredPanel(QWidget* parent, const QRect& geometry)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    look::fillBackground(panel, look::buttonFace());
    return panel;
}

void DialogWindow::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    // Choosing the font asks the font database, which start-up, creating every
    // window but showing only the main one, must not wake.
    setFont(look::dialogFont());
    buildContents();
    // The controls stand at their places in the client area, which a frame of the
    // window's own moves in from the window's corner.
    if (m_ownFrame) {
        const QPoint client(OwnFrame::margins().left(), OwnFrame::margins().top());
        for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control != m_ownFrame)
                control->move(control->pos() + client);
        }
    }
}

void DialogWindow::setVisible(bool visible)
{
    // Before the window shows, so the new controls are shown with it.
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void DialogWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, &DialogWindow::followOwner);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && event->type() == QEvent::WindowStateChange)
        QTimer::singleShot(0, this, &DialogWindow::followOwner);
    return QDialog::eventFilter(watched, event);
}

// A secondary window has no minimise, yet window managers offer it (openbox and KWin
// to every dialog) and task bars minimise a window with its dialogs: the game is
// never split. Minimised alone, this window comes straight back, so the game never
// hides beyond reach of a desktop without a task bar; minimised with the window it
// belongs to, it stays with it, and comes back with it, above it.
void DialogWindow::followOwner()
{
    if (!isVisible())
        return;
    const bool ownerMinimised = m_owner && m_owner->isMinimized();
    if (ownerMinimised && !isMinimized()) {
        setWindowState(windowState() | Qt::WindowMinimized);
    } else if (!ownerMinimised && isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        if (isModal())
            activateWindow();
    }
}

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    // A dialog's own Esc handling closes it; a window that opts out swallows the key.
    if (!m_closesOnEscape && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::showEvent(QShowEvent* event)
{
    // A window coming back from minimised is shown again by the window system: it
    // stands where it was and belongs where it did.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // Every secondary window belongs to the main window and stays above it, modal or
    // not: under Wayland a window without a parent is the compositor's to stack, and
    // KWin buries the records window behind a main window that is maximised. A modal
    // window made the child of another secondary window would let weston raise that
    // one above it on a click on the main window, and take its keyboard.
    QWidget* owner = parentWidget() ? parentWidget()->window() : mainWindow();
    if (!owner)
        owner = QApplication::activeWindow();
    if (owner == this)
        owner = nullptr;
    if (!parentWidget() && owner && owner->windowHandle())
        windowHandle()->setTransientParent(owner->windowHandle());
    if (owner != m_owner) {
        if (m_owner)
            m_owner->removeEventFilter(this);
        m_owner = owner;
        if (owner)
            owner->installEventFilter(this);
    }
    // Opened again after the window it belongs to went to another monitor, it opens
    // beside that window once more.
    if (!m_placed || screen() != openingScreen(this)) {
        m_placed = true;
        windowSystem().placeOnFirstShow(this);
    }
    QDialog::showEvent(event);
}

void DialogWindow::hideEvent(QHideEvent* event)
{
    // Minimised, the window is still open.
    if (event->spontaneous()) {
        QDialog::hideEvent(event);
        return;
    }
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_owner = nullptr;
    QDialog::hideEvent(event);
}

}  // namespace brinova
