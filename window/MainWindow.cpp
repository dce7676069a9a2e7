// The main window: its designed controls, start-up, change of level, layout and the game's displays.
#include "window/MainWindow.h"

#include "dialogs/AboutBox.h"
#include "dialogs/RulesWindow.h"
#include "levelwindows/LevelCatalogue.h"
#include "levelwindows/LevelEditor.h"
#include "levelsfile/LevelsFile.h"
#include "levelwindows/RecordEntry.h"
#include "levelwindows/RecordsWindow.h"
#include "kit/FrameBevel.h"
#include "kit/ImageButton.h"
#include "kit/ImageSet.h"
#include "window/LayerView.h"
#include "kit/Look.h"
#include "window/MenuBar.h"
#include "window/PlayArea.h"
#include "kit/MessageBoxes.h"
#include "kit/PixelLabel.h"
#include "kit/WindowPlacement.h"
#include "kit/WindowSystem.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace brinova {

namespace {

LayerPanel* makePanel(QWidget* parent, const char* name, int left)
{
    auto* panel = new LayerPanel(parent);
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

MainWindow::MainWindow(std::unique_ptr<RandomSource> random, QWidget* parent)
    : QWidget(parent), m_game(std::make_unique<Game>(*this, std::move(random)))
{
    buildDesign();
    connectCommands();
    startFirstGame();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildDesign()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Brinova"));
    // No resize handles are asked for; the window manager must still be let to resize
    // the window, or it offers no maximise.
    windowSystem().decorate(this, {.systemMenu = true, .minimise = true, .maximise = true});
    windowSystem().followGrantedState(this);
    setWindowIcon(QIcon(QPixmap::fromImage(images::image(QStringLiteral("MAINICON")))));
    look::fillBackground(this, look::desktop());
    // Made first, the play area lies below the buttons and the menu bar.
    m_playArea = new PlayArea(this);
    fixClientSize(m_clientSize);

    QWidget* play = m_playArea->content();
    m_layerFrame = new FrameBevel(play);
    m_layerFrame->setObjectName(QStringLiteral("Bevel1"));
    m_layerFrame->setGeometry(16, 32, 529, 177);

    // Bold "Small Fonts" on yellow: lettered from the picture set's own pixel font.
    m_mineCounter = new PixelLabel(QStringLiteral("Label1"), QStringLiteral(" Мин 25 "), QRect(252, 26, 57, 11), play);
    m_leftLayerNumber = new PixelLabel(QStringLiteral("Label3"), QStringLiteral(" 1 "), QRect(96, 202, 13, 11), play);
    m_middleLayerNumber = new PixelLabel(QStringLiteral("Label4"), QStringLiteral(" 2 "), QRect(274, 202, 13, 11), play);
    m_rightLayerNumber = new PixelLabel(QStringLiteral("Label5"), QStringLiteral(" 3 "), QRect(456, 202, 13, 11), play);

    m_newGameButton = new ImageButton(QStringLiteral("SpeedButton1"), images::image(QStringLiteral("SMILEY")),
                                   QRect(264, 216, 33, 33), this);
    m_nearerButton = new ImageButton(QStringLiteral("SpeedButton2"), images::image(QStringLiteral("ARROW_LEFT")),
                                   QRect(32, 216, 41, 33), this);
    m_deeperButton = new ImageButton(QStringLiteral("SpeedButton3"), images::image(QStringLiteral("ARROW_RIGHT")),
                                   QRect(488, 216, 41, 33), this);
    m_menuBar = new MenuBar(this);
    // Pictures say nothing to a screen reader: each picture button gets its words.
    const std::pair<QWidget*, QString> names[] = {
        {m_newGameButton, QStringLiteral("Новая игра")},
        {m_nearerButton, QStringLiteral("Слои ближе")},
        {m_deeperButton, QStringLiteral("Слои глубже")},
        {m_menuBar->gameMenuButton, QStringLiteral("Меню Игра")},
        {m_menuBar->settingsMenuButton, QStringLiteral("Меню Настройки")},
        {m_menuBar->aboutMenuButton, QStringLiteral("Меню О программе")},
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(name);
    // The counter's own text ("Мин 25") is its name; this says what it counts.
    m_mineCounter->setAccessibleDescription(QStringLiteral("Счётчик мин"));

    // Created last, the panels lie above everything else.
    m_leftPanel = makePanel(play, "MultiBtn1", 24);
    m_middlePanel = makePanel(play, "MultiBtn2", 200);
    m_rightPanel = makePanel(play, "MultiBtn3", 376);

    m_view = std::make_unique<LayerView>(*m_game, std::array<LayerPanel*, 3>{m_leftPanel, m_middlePanel, m_rightPanel},
                                         std::array<PixelLabel*, 3>{m_leftLayerNumber, m_middleLayerNumber, m_rightLayerNumber});
    m_catalogue = new LevelCatalogue(m_menuBar->levelsMenu, *m_game,
                                     [this](int index) { return SwitchLevel(index); }, this);

    // The clock is on from the window's creation, before any game.
    m_captionClock = new QTimer(this);
    m_captionClock->setObjectName(QStringLiteral("Timer1"));
    m_captionClock->setInterval(1000);
    connect(m_captionClock, &QTimer::timeout, this, &MainWindow::tickClock);
    m_captionClock->start();
}

void MainWindow::connectCommands()
{
    MenuBar& bar = *m_menuBar;
    connect(m_newGameButton, &ImageButton::clicked, this, &MainWindow::RestartGame);
    connect(bar.newGameAction, &QAction::triggered, this, &MainWindow::RestartGame);
    // The view follows the layers: the nearer arrow shows the left panel, where the newly
    // shown nearest layer appears, the deeper arrow the right one; each with the frame
    // and margin beside it (24 pixels from a panel to the edge of the play area).
    connect(m_nearerButton, &ImageButton::clicked, this, [this] {
        guarded(this, [this] {
            m_view->showNearerLayers();
            m_playArea->showAcross(m_leftPanel, 24);
        });
    });
    connect(m_deeperButton, &ImageButton::clicked, this, [this] {
        guarded(this, [this] {
            m_view->showDeeperLayers();
            m_playArea->showAcross(m_rightPanel, 24);
        });
    });
    connect(bar.quitAction, &QAction::triggered, this, &QWidget::close);
    connect(bar.levelEditorAction, &QAction::triggered, this, [this] {
        if (m_windows.levelEditor)
            m_windows.levelEditor->exec();
    });
    connect(bar.recordsAction, &QAction::triggered, this, [this] {
        if (m_windows.recordsWindow)
            m_windows.recordsWindow->showRecords();
    });
    connect(bar.rulesAction, &QAction::triggered, this, [this] {
        if (m_windows.rulesWindow)
            m_windows.rulesWindow->showRules();
    });
    connect(bar.aboutAction, &QAction::triggered, this, [this] {
        if (m_windows.aboutBox)
            m_windows.aboutBox->exec();
    });
}

void MainWindow::setSecondaryWindows(const SecondaryWindows& windows) { m_windows = windows; }

LayerPanel* MainWindow::panel(int number) const
{
    switch (number) {
    case 1:
        return m_leftPanel;
    case 2:
        return m_middlePanel;
    case 3:
        return m_rightPanel;
    default:
        return nullptr;
    }
}

void MainWindow::startFirstGame()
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

void MainWindow::LoadLevel(std::int32_t index)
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

void MainWindow::buildPanels()
{
    const Game& g = *m_game;
    for (LayerPanel* p : {m_leftPanel, m_middlePanel, m_rightPanel}) {
        p->ClearButtons();
        p->CreateButtons(
            g.Rows, g.Cols, [this](PanelItem item, Qt::MouseButton button) { pressCell(item, button); },
            [this](PanelItem item) { m_view->showNeighbourFrames(item); });
    }
}

bool MainWindow::SwitchLevel(std::int32_t index)
{
    return guarded(this, [this, index] {
        // The level is read and checked before the running board is given up, so a
        // level that cannot be played leaves the previous one loaded and playable.
        LoadLevel(index);
        Game& g = *m_game;
        g.ReleaseBoard();
        g.AllocateBoard(g.Depth, g.Rows, g.Cols);
        buildPanels();
        // Restored first: the window system brings the window back where it stood
        // before maximising, and it is sized there once it stands there, keeping that
        // top-left corner.
        if (isMaximized()) {
            m_restoring = true;
            windowSystem().restoreThen(this, [this] {
                m_restoring = false;
                applyClientSize();
            });
        }
        m_layerFrame->resize(g.Cols * 48 + 48, g.Rows * 16 + 16);
        fixClientSize(QSize(m_layerFrame->width() + 32, m_layerFrame->height() + 80));
        layOutControls();
        g.NewBoard(g.Depth, g.Rows, g.Cols, g.MineCount);
        RepaintLayers();
        g.StartGame();
    });
}

void MainWindow::fixClientSize(QSize size)
{
    m_clientSize = size;
    // The client size is the least size. Window managers offer no maximise to a window
    // that cannot grow, so no greatest size is set: where one lets the user drag the
    // size, the layout stands centred in whatever size the window has, as when
    // maximised. A maximised window keeps its size; the client size applies on restore,
    // under Wayland once the compositor has granted it.
    if (m_restoring)
        return;
    if (!isMaximized() && !isMinimized() && windowSystem().allowsResize(this))
        applyClientSize();
    else
        setMinimumSize(clientOnScreen());
}

QSize MainWindow::clientOnScreen() const
{
    // The room is the screen's free area (less its panels) less the window's frame: a
    // level larger than that would put the window's far side, its buttons or its title
    // bar off the screen, so the window takes the room and the play area scrolls.
    const QScreen* shownOn = screen();
    if (!shownOn)
        return m_clientSize;
    const QRect room = shownOn->availableGeometry().marginsRemoved(windowSystem().frameAround(this));
    return clientWithin(room.size(), m_clientSize, m_playArea->barExtent());
}

void MainWindow::applyClientSize()
{
    const QSize client = clientOnScreen();
    // A least size larger than the window grows it at once where it stands (still at
    // the screen's corner while a restore goes on): it follows the new size and place.
    setMinimumSize(minimumSize().boundedTo(client));
    // A level larger than the room right of or below the window would reach off the
    // screen, out of the player's reach: the window moves as little as keeps it on.
    if (const auto corner = clientCornerKeptOnScreen(this, client))
        setGeometry(QRect(*corner, client));
    else
        resize(client);
    setMinimumSize(client);
}

void MainWindow::showFirst()
{
    moveToOpeningScreen(this);
    fixClientSize(m_clientSize);
    windowSystem().placeOnFirstShow(this);
    windowSystem().whenFramed(this, [this] {
        if (isMaximized() || isMinimized() || m_restoring || clientOnScreen() == size())
            return;
        fixClientSize(m_clientSize);
        // Centred again with its new size, on the same monitor.
        windowSystem().placeOnFirstShow(this);
    });
    show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layerFrame)
        layOutControls();
}

void MainWindow::layOutControls()
{
    // A window smaller than the level's design shows scroll bars; the design's arithmetic
    // then runs on the client area less the bars, with as much of the frame as it shows
    // (where the level fits, the client area and the whole frame, as designed).
    const QSize bars = scrollBarsNeeded(size(), m_clientSize, m_playArea->barExtent());
    const int cw = width() - bars.width();
    const int ch = height() - bars.height();
    const int fw = m_layerFrame->width();
    const int fh = m_layerFrame->height();
    const int bw = bars.height() > 0 ? std::min(fw, cw - 32) : fw;
    const int bh = bars.width() > 0 ? std::min(fh, ch - 80) : fh;
    const int bl = (cw - bw) / 2;
    const int bt = (ch - bh) / 2 - 8;
    // Where the level fits, the play area is the whole client area and its controls stand
    // at the design's places in it. Where it does not, the play area holds the frame with
    // 16 pixels beside it and 8 above and below, and its bars, where the frame shows.
    const bool scrolls = !bars.isNull();
    const QRect area = scrolls ? QRect(bl - 16, bt - 8, bw + 32 + bars.width(), bh + 16 + bars.height()) : rect();
    m_playArea->place(area, scrolls ? m_layerFrame->size() + QSize(32, 16) : size(), bars);
    m_layerFrame->move(QPoint(bl, bt) - area.topLeft());
    const int fl = m_layerFrame->x();
    const int ft = m_layerFrame->y();
    const int panelWidth = m_middlePanel->width();
    m_leftPanel->move(fl + 8, ft + 8);
    m_middlePanel->move(fl + 24 + panelWidth, ft + 8);
    m_rightPanel->move(fl + 40 + 2 * panelWidth, ft + 8);
    m_mineCounter->move(fl + (fw - m_mineCounter->width()) / 2, ft - 5);
    const std::array<std::pair<PixelLabel*, LayerPanel*>, 3> layerLabels{
        {{m_leftLayerNumber, m_leftPanel}, {m_middleLayerNumber, m_middlePanel}, {m_rightLayerNumber, m_rightPanel}}};
    for (const auto& [label, panel] : layerLabels)
        label->move(panel->x() + (panel->width() - label->width()) / 2, ft + fh - 6);
    // The buttons stay in the window, below the frame as it shows and its bar.
    const int buttonTop = bt + bh + 8 + bars.height();
    m_newGameButton->move((cw - m_newGameButton->width()) / 2, buttonTop);
    m_nearerButton->move(bl + 16, buttonTop);
    m_deeperButton->move(bl + bw - m_deeperButton->width() - 16, buttonTop);
}

void MainWindow::RestartGame()
{
    // After a failed start there is no level to restart.
    if (!m_game->HasBoard())
        return;
    guarded(this, [this] { m_game->RestartGame(); });
}

void MainWindow::pressCell(PanelItem sender, Qt::MouseButton button)
{
    const auto pressed = gameButton(button);
    const int number = m_view->panelNumber(sender.panel);
    if (!pressed || number == 0)
        return;
    guarded(this, [&] { m_game->PressCell(number, sender.index, *pressed); });
}

void MainWindow::tickClock()
{
    guarded(this, [this] { m_game->TickClock(); });
}

void MainWindow::PaintCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col, PaintKind kind,
                       std::int32_t number)
{
    m_view->PaintCell(layer, row, col, kind, number);
}

void MainWindow::RepaintLayers() { m_view->RepaintLayers(); }

void MainWindow::SetCaption(const std::string& text)
{
    setWindowTitle(QString::fromStdString(text));
    windowSystem().captionChanged(this);
}

void MainWindow::SetMineCounter(const std::string& text) { m_mineCounter->setText(QString::fromStdString(text)); }

void MainWindow::SetClock(bool on)
{
    // Switching on a running clock keeps its phase.
    if (!on)
        m_captionClock->stop();
    else if (!m_captionClock->isActive())
        m_captionClock->start();
}

void MainWindow::ShowRecordEntry()
{
    if (m_windows.recordEntry) {
        m_windows.recordEntry->setPlayedLevel(m_playedLevel);
        m_windows.recordEntry->exec();
    }
}

}  // namespace brinova
