// MainWindow: the main window, owner of the game, its layer panels, clock and menu bar.
#pragma once

#include "engine/Game.h"
#include "engine/WindowOps.h"
#include "levelsfile/LevelsFile.h"
#include "window/LayerPanel.h"

#include <QSize>
#include <QWidget>

#include <memory>

class QTimer;

namespace brinova {

class FrameBevel;
class ImageButton;
class LayerView;
class LevelCatalogue;
class PixelLabel;
class PlayArea;
class MenuBar;
class AboutBox;
class RulesWindow;
class LevelEditor;
class RecordsWindow;
class RecordEntry;

class MainWindow : public QWidget, public WindowOps {
    Q_OBJECT
public:
    // Builds the designed window, then runs startFirstGame. `random` replaces the
    // clock-seeded mine placement (tests lay out known boards with it).
    explicit MainWindow(std::unique_ptr<RandomSource> random = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows created after this one; each may be missing and its command then does nothing.
    struct SecondaryWindows {
        AboutBox* aboutBox = nullptr;
        RulesWindow* rulesWindow = nullptr;
        LevelEditor* levelEditor = nullptr;
        RecordsWindow* recordsWindow = nullptr;
        RecordEntry* recordEntry = nullptr;
    };
    void setSecondaryWindows(const SecondaryWindows& windows);

    Game& game() { return *m_game; }
    LevelCatalogue& catalogue() { return *m_catalogue; }
    MenuBar& menuBar() { return *m_menuBar; }
    LayerView& layerView() { return *m_view; }
    LayerPanel* panel(int number) const;

    // Reads and checks level `index`; only an accepted level replaces the level state.
    void LoadLevel(std::int32_t index);
    // Returns false, the previous level still loaded and playable, when the level cannot be read or played.
    bool SwitchLevel(std::int32_t index);
    void layOutControls();
    void RestartGame();
    // Shows the window for the first time: sized for the monitor it opens on (the
    // pointer's), centred there by its outer frame, and sized again to leave room for
    // that frame once the window system tells it.
    void showFirst();

    // WindowOps
    void PaintCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col, PaintKind kind,
                   std::int32_t number) override;
    void RepaintLayers() override;
    void SetCaption(const std::string& text) override;
    void SetMineCounter(const std::string& text) override;
    void SetClock(bool on) override;
    void ShowRecordEntry() override;

signals:
    // The window was closed: the program ends, whatever other window is open.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildDesign();
    void connectCommands();
    void startFirstGame();
    void buildPanels();
    void fixClientSize(QSize size);
    void applyClientSize();
    // The client size the level takes on the window's screen: its design's, or less with scroll bars.
    QSize clientOnScreen() const;
    void pressCell(PanelItem sender, Qt::MouseButton button);
    void tickClock();

    std::unique_ptr<Game> m_game;
    PlayArea* m_playArea = nullptr;
    FrameBevel* m_layerFrame = nullptr;
    LayerPanel* m_leftPanel = nullptr;
    LayerPanel* m_middlePanel = nullptr;
    LayerPanel* m_rightPanel = nullptr;
    PixelLabel* m_mineCounter = nullptr;
    PixelLabel* m_leftLayerNumber = nullptr;
    PixelLabel* m_middleLayerNumber = nullptr;
    PixelLabel* m_rightLayerNumber = nullptr;
    ImageButton* m_newGameButton = nullptr;
    ImageButton* m_nearerButton = nullptr;
    ImageButton* m_deeperButton = nullptr;
    QTimer* m_captionClock = nullptr;
    MenuBar* m_menuBar = nullptr;
    std::unique_ptr<LayerView> m_view;
    LevelCatalogue* m_catalogue = nullptr;
    SecondaryWindows m_windows;
    // The client size of the design when not maximised: the level's, or the designed
    // window's until the first change of level.
    QSize m_clientSize{562, 256};
    // Where the level being played stands in the levels file: its record goes only there.
    LevelPlace m_playedLevel;
    // While a change of level waits for the window system to restore the maximised
    // window, the level's size waits too.
    bool m_restoring = false;
};

}  // namespace brinova
