// Modal message boxes and the event-handler guard.
#include "kit/MessageBoxes.h"

#include "kit/OwnFrame.h"
#include "kit/WindowSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>

#include <stdexcept>

namespace brinova {

namespace {

BoxHook& hook()
{
    static BoxHook h;
    return h;
}

// Like the desktop's own message boxes, Ctrl+C copies the box's title and text, so
// a player can paste an error into a report.
// Centred on the screen, not on the window it belongs to, which may not even be
// shown yet when start-up fails.
class CopyableMessageBox : public QMessageBox {
public:
    CopyableMessageBox(Icon icon, const QString& title, const QString& text, QWidget* parent)
        : QMessageBox(icon, title, text, QMessageBox::Ok, parent)
    {
        // A desktop theme names the standard buttons itself (GTK's "&OK" underlines its O).
        button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        windowSystem().decorate(this, {});
        if (windowSystem().drawsOwnFrames()) {
            // The box's layout keeps to the client area inside the frame.
            new OwnFrame(this);
            setContentsMargins(OwnFrame::margins());
        }
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box takes its size here, so it is centred after.
        QMessageBox::showEvent(event);
        windowSystem().placeOnFirstShow(this);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            const QString rule(27, QLatin1Char('-'));
            QApplication::clipboard()->setText(rule + QLatin1Char('\n') + windowTitle() + QLatin1Char('\n') + rule +
                                               QLatin1Char('\n') + text() + QLatin1Char('\n') + rule +
                                               QLatin1Char('\n'));
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    if (hook()) {
        hook()(title, text);
        return;
    }
    CopyableMessageBox box(icon, title, text, parent);
    box.exec();
}

}  // namespace

void showErrorBox(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Critical, QStringLiteral("Brinova"), text + QLatin1Char('.'));
}

void showInformationBox(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

void setMessageBoxHook(BoxHook h) { hook() = std::move(h); }

bool guarded(QWidget* parent, const std::function<void()>& work) noexcept
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        try {
            showErrorBox(parent, QString::fromUtf8(e.what()));
        } catch (...) {
        }
    } catch (...) {
        try {
            showErrorBox(parent, QStringLiteral("Unknown error"));
        } catch (...) {
        }
    }
    return false;
}

}  // namespace brinova
