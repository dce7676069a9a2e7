// The main window: its designed controls, start-up, change of level, layout and the game's displays.
#include "window/MainWindow.h"

#include "dialogs/AboutBox.h"
#include "dialogs/RulesWindow.h"
#include "levelwindows/LevelCatalogue.h"
#include "levelwindows/LevelEditor.h"
#include "levelsfile/LevelsFile.h"
#include "levelwindows/RecordEntry.h"
#include "levelwindows/RecordsWindow.h"
#include "kit/CompositorState.h"
#include "kit/FrameBevel.h"
#include "kit/ImageButton.h"
#include "kit/ImageSet.h"
#include "window/LayerView.h"
#include "kit/Look.h"
#include "window/MenuBar.h"
#include "kit/MessageBoxes.h"
#include "kit/PixelLabel.h"
#include "kit/WindowFrame.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>

#include <stdexcept>

namespace brinova {

namespace {

TMultiBtn* makePanel(QWidget* parent, const char* name, int left)
{
    auto* panel = new TMultiBtn(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(left, 40, 161, 161);
    return panel;
}

std::optional<MouseButton> gameButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

}  // namespace

TForm1::TForm1(std::unique_ptr<RandomSource> random, QWidget* parent)
    : QWidget(parent), m_game(std::make_unique<Game>(*this, std::move(random)))
{
    buildDesign();
    connectCommands();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::buildDesign()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Brinova"));
    // No resize handles are asked for; the window manager must still be let to resize
    // the window, or it offers no maximise.
    keepFrameFunctions(this, {.systemMenu = true, .minimise = true, .maximise = true});
    watchCompositorState(this);
    setWindowIcon(QIcon(QPixmap::fromImage(images::image(QStringLiteral("MAINICON")))));
    look::fillBackground(this, look::desktop());
    m_restoreWait = new QTimer(this);
    m_restoreWait->setSingleShot(true);
    m_restoreWait->setInterval(150);
    connect(m_restoreWait, &QTimer::timeout, this, &TForm1::sizeRestored);
    fixClientSize(m_clientSize);

    Bevel1 = new FrameBevel(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(16, 32, 529, 177);

    // Bold "Small Fonts" on yellow: lettered from the picture set's own pixel font.
    Label1 = new PixelLabel(QStringLiteral("Label1"), QStringLiteral(" Мин 25 "), QRect(252, 26, 57, 11), this);
    Label3 = new PixelLabel(QStringLiteral("Label3"), QStringLiteral(" 1 "), QRect(96, 202, 13, 11), this);
    Label4 = new PixelLabel(QStringLiteral("Label4"), QStringLiteral(" 2 "), QRect(274, 202, 13, 11), this);
    Label5 = new PixelLabel(QStringLiteral("Label5"), QStringLiteral(" 3 "), QRect(456, 202, 13, 11), this);

    SpeedButton1 = new ImageButton(QStringLiteral("SpeedButton1"), images::image(QStringLiteral("SMILEY")),
                                   QRect(264, 216, 33, 33), this);
    SpeedButton2 = new ImageButton(QStringLiteral("SpeedButton2"), images::image(QStringLiteral("ARROW_LEFT")),
                                   QRect(32, 216, 41, 33), this);
    SpeedButton3 = new ImageButton(QStringLiteral("SpeedButton3"), images::image(QStringLiteral("ARROW_RIGHT")),
                                   QRect(488, 216, 41, 33), this);
    m_menuBar = new MenuBar(this);
    // Pictures say nothing to a screen reader: each picture button gets its words.
    const std::pair<QWidget*, QString> names[] = {
        {SpeedButton1, QStringLiteral("Новая игра")},
        {SpeedButton2, QStringLiteral("Слои ближе")},
        {SpeedButton3, QStringLiteral("Слои глубже")},
        {m_menuBar->SpeedButton5, QStringLiteral("Меню Игра")},
        {m_menuBar->SpeedButton4, QStringLiteral("Меню Настройки")},
        {m_menuBar->SpeedButton6, QStringLiteral("Меню О программе")},
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(name);
    // The counter's own text ("Мин 25") is its name; this says what it counts.
    Label1->setAccessibleDescription(QStringLiteral("Счётчик мин"));

    // Created last, the panels lie above everything else.
    MultiBtn1 = makePanel(this, "MultiBtn1", 24);
    MultiBtn2 = makePanel(this, "MultiBtn2", 200);
    MultiBtn3 = makePanel(this, "MultiBtn3", 376);

    m_view = std::make_unique<LayerView>(*m_game, std::array<TMultiBtn*, 3>{MultiBtn1, MultiBtn2, MultiBtn3},
                                         std::array<PixelLabel*, 3>{Label3, Label4, Label5});
    m_catalogue = new LevelCatalogue(m_menuBar->N2Menu, *m_game,
                                     [this](int index) { return SwitchLevel(index); }, this);

    // The clock is on from the window's creation, before any game.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
}

void TForm1::connectCommands()
{
    MenuBar& bar = *m_menuBar;
    connect(SpeedButton1, &ImageButton::clicked, this, &TForm1::RestartGame);
    connect(bar.N1, &QAction::triggered, this, &TForm1::RestartGame);
    connect(SpeedButton2, &ImageButton::clicked, this, [this] { guarded(this, [this] { m_view->SpeedButton2Click(); }); });
    connect(SpeedButton3, &ImageButton::clicked, this, [this] { guarded(this, [this] { m_view->SpeedButton3Click(); }); });
    connect(bar.N4, &QAction::triggered, this, &QWidget::close);
    connect(bar.N3, &QAction::triggered, this, [this] {
        if (m_windows.form4)
            m_windows.form4->exec();
    });
    connect(bar.N16, &QAction::triggered, this, [this] {
        if (m_windows.form5)
            m_windows.form5->showRecords();
    });
    connect(bar.N9, &QAction::triggered, this, [this] {
        if (m_windows.pravila)
            m_windows.pravila->showRules();
    });
    connect(bar.N10, &QAction::triggered, this, [this] {
        if (m_windows.aboutBox)
            m_windows.aboutBox->exec();
    });
}

void TForm1::setSecondaryWindows(const SecondaryWindows& windows) { m_windows = windows; }

TMultiBtn* TForm1::panel(int number) const
{
    switch (number) {
    case 1:
        return MultiBtn1;
    case 2:
        return MultiBtn2;
    case 3:
        return MultiBtn3;
    default:
        return nullptr;
    }
}

void TForm1::FormCreate()
{
    // A failing step ends start-up: the window keeps its designed state with whatever was built.
    guarded(this, [this] {
        m_catalogue->LoadLevelMenu();
        LoadLevel(2);
        Game& g = *m_game;
        g.AllocateBoard(g.Depth, g.Rows, g.Cols);
        buildPanels();
        g.NewBoard(g.Depth, g.Rows, g.Cols, g.MineCount);
        g.StartGame();
    });
}

void TForm1::LoadLevel(std::int32_t index)
{
    LevelPlace place;
    const LevelNumbers n = ReadLevel(LevelsFileName, index, place);
    // A file of too few levels at start-up, or one changed under the game since its menu was made.
    if (!place.inFile)
        throw std::runtime_error("В файле " + LevelsFileName.string() + " нет уровня " + std::to_string(index));
    if (const auto message = CheckLevelNumbers(n.Depth, n.Rows, n.Cols, n.MineCount))
        throw std::runtime_error(*message);
    Game& g = *m_game;
    g.Depth = n.Depth;
    g.Rows = n.Rows;
    g.Cols = n.Cols;
    g.MineCount = n.MineCount;
    g.RecordTime = n.RecordTime;
    g.LevelIndex = index;
    m_playedLevel = place;
}

void TForm1::buildPanels()
{
    const Game& g = *m_game;
    for (TMultiBtn* p : {MultiBtn1, MultiBtn2, MultiBtn3}) {
        p->ClearButtons();
        p->CreateButtons(
            g.Rows, g.Cols, [this](PanelItem item, Qt::MouseButton button) { SpeedButton7MouseDown(item, button); },
            [this](PanelItem item) { m_view->SpeedButton7MouseMove(item); });
    }
}

bool TForm1::SwitchLevel(std::int32_t index)
{
    return guarded(this, [this, index] {
        // The level is read and checked before the running board is given up, so a
        // level that cannot be played leaves the previous one loaded and playable.
        LoadLevel(index);
        Game& g = *m_game;
        g.ReleaseBoard();
        g.AllocateBoard(g.Depth, g.Rows, g.Cols);
        buildPanels();
        // Restored first: the window manager brings the window back where it stood
        // before maximising, and it is sized there once it stands there, keeping that
        // top-left corner. A size asked for sooner would carry the maximised position.
        if (isMaximized()) {
            m_restoring = true;
            setWindowState(windowState() & ~Qt::WindowMaximized);
            m_restoreWait->start();
        }
        Bevel1->resize(g.Cols * 48 + 48, g.Rows * 16 + 16);
        fixClientSize(QSize(Bevel1->width() + 32, Bevel1->height() + 80));
        FormResize();
        g.NewBoard(g.Depth, g.Rows, g.Cols, g.MineCount);
        RepaintLayers();
        g.StartGame();
    });
}

void TForm1::fixClientSize(QSize size)
{
    m_clientSize = size;
    // The client size is the least size. Window managers offer no maximise to a window
    // that cannot grow, so no greatest size is set: where one lets the user drag the
    // size, the layout stands centred in whatever size the window has, as when
    // maximised. A maximised window keeps its size; the client size applies on restore,
    // under Wayland once the compositor has granted it.
    if (m_restoring)
        return;
    if (!isMaximized() && !isMinimized() && compositorAllowsResize(this))
        applyClientSize();
    else
        setMinimumSize(size);
}

void TForm1::applyClientSize()
{
    // A least size larger than the window grows it at once where it stands (still at
    // the screen's corner while a restore goes on): it follows the new size and place.
    setMinimumSize(minimumSize().boundedTo(m_clientSize));
    // A level larger than the room right of or below the window would reach off the
    // screen, out of the player's reach: the window moves as little as keeps it on.
    if (const auto corner = clientCornerKeptOnScreen(this, m_clientSize))
        setGeometry(QRect(*corner, m_clientSize));
    else
        resize(m_clientSize);
    setMinimumSize(m_clientSize);
}

void TForm1::sizeRestored()
{
    // A Wayland compositor that still holds the window maximised may let go without
    // a new size or any state the window sees change: it is asked again a moment later.
    if (!compositorAllowsResize(this)) {
        m_restoreWait->start();
        return;
    }
    m_restoring = false;
    applyClientSize();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (Bevel1)
        FormResize();
    restoreGoesOn(event);
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A Wayland compositor may let go of the maximised state without a new size.
    if (event->type() == QEvent::WindowStateChange)
        restoreGoesOn(event);
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    restoreGoesOn(event);
}

void TForm1::restoreGoesOn(const QEvent* event)
{
    // The window manager is still restoring the window: some (fluxbox) restore the
    // width, the height and the place one after the other.
    if (m_restoring && event->spontaneous())
        m_restoreWait->start();
}

void TForm1::FormResize()
{
    const int cw = width();
    const int ch = height();
    const int bw = Bevel1->width();
    const int bh = Bevel1->height();
    Bevel1->move((cw - bw) / 2, (ch - bh) / 2 - 8);
    const int bl = Bevel1->x();
    const int bt = Bevel1->y();
    const int panelWidth = MultiBtn2->width();
    MultiBtn1->move(bl + 8, bt + 8);
    MultiBtn2->move(bl + 24 + panelWidth, bt + 8);
    MultiBtn3->move(bl + 40 + 2 * panelWidth, bt + 8);
    Label1->move(bl + (bw - Label1->width()) / 2, bt - 5);
    const std::array<std::pair<PixelLabel*, TMultiBtn*>, 3> layerLabels{
        {{Label3, MultiBtn1}, {Label4, MultiBtn2}, {Label5, MultiBtn3}}};
    for (const auto& [label, panel] : layerLabels)
        label->move(panel->x() + (panel->width() - label->width()) / 2, bt + bh - 6);
    const int buttonTop = bt + bh + 8;
    SpeedButton1->move((cw - SpeedButton1->width()) / 2, buttonTop);
    SpeedButton2->move(bl + 16, buttonTop);
    SpeedButton3->move(bl + bw - SpeedButton3->width() - 16, buttonTop);
}

void TForm1::RestartGame()
{
    // After a failed start there is no level to restart.
    if (!m_game->HasBoard())
        return;
    guarded(this, [this] { m_game->RestartGame(); });
}

void TForm1::SpeedButton7MouseDown(PanelItem sender, Qt::MouseButton button)
{
    const auto pressed = gameButton(button);
    const int number = m_view->panelNumber(sender.panel);
    if (!pressed || number == 0)
        return;
    guarded(this, [&] { m_game->SpeedButton7MouseDown(number, sender.index, *pressed); });
}

void TForm1::Timer1Timer()
{
    guarded(this, [this] { m_game->Timer1Timer(); });
}

void TForm1::PaintCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col, TPaintKind kind,
                       std::int32_t number)
{
    m_view->PaintCell(layer, row, col, kind, number);
}

void TForm1::RepaintLayers() { m_view->RepaintLayers(); }

void TForm1::SetCaption(const std::string& text)
{
    setWindowTitle(QString::fromStdString(text));
    // Where Qt draws the title bar itself (a Wayland compositor that draws no frame),
    // the bar is drawn anew only with the window's contents: one pixel of them is
    // repainted so the seconds show as they tick.
    if (onNativeWayland())
        update(0, 0, 1, 1);
}

void TForm1::SetMineCounter(const std::string& text) { Label1->setText(QString::fromStdString(text)); }

void TForm1::SetClock(bool on)
{
    // Switching on a running clock keeps its phase.
    if (!on)
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();
}

void TForm1::ShowRecordEntry()
{
    if (m_windows.form6) {
        m_windows.form6->setPlayedLevel(m_playedLevel);
        m_windows.form6->exec();
    }
}

}  // namespace brinova
