// The yardstick of the start-up measurement: a bare Qt window of the game's size painting three 10 x 10 grids.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class Grids : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The teal ground behind the three grids.
        p.fillRect(rect(), QColor(0x00, 0x80, 0x80));
        for (int panel = 0; panel < 3; ++panel) {
            for (int r = 0; r < 10; ++r) {
                for (int c = 0; c < 10; ++c) {
                    // Each panel is ten 16-pixel cells plus a 16-pixel gap, 176 pixels in all.
                    // Panel 1, column 2 starts at x = 24 + 176 + 32 = 232.
                    const QRect cell(24 + panel * 176 + c * 16, 39 + r * 16, 16, 16);
                    p.fillRect(cell, QColor(0xC0, 0xC0, 0xC0));
                    // Light top and left edges with dark bottom and right edges give a raised
                    // cell. QRect's bottom() and right() are the last pixels inside the cell (top
                    // + 15), so the dark lines stay within it.
                    p.fillRect(QRect(cell.left(), cell.top(), 16, 1), Qt::white);
                    p.fillRect(QRect(cell.left(), cell.top(), 1, 16), Qt::white);
                    p.fillRect(QRect(cell.left(), cell.bottom(), 16, 1), Qt::black);
                    p.fillRect(QRect(cell.right(), cell.top(), 1, 16), Qt::black);
                }
            }
        }
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Grids window;
    // The third panel ends at 24 + 2 × 176 + 160 = 536 pixels.
    window.setFixedSize(562, 256);
    window.setWindowTitle(QStringLiteral("Brinova"));
    window.show();
    return app.exec();
}
