// The layer panel's accessible face: a group named by its layer, one button per cell with its place and look.
#include "window/LayerPanelAccessible.h"

#include "window/LayerPanel.h"
#include "window/LayerView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace brinova {

// Used for the panel's group name unless the widget has been given an accessible name of its own;
// the layer number is read fresh on each asking.
QString panelAccessibleName(std::int32_t layer) { return QStringLiteral("Слой %1").arg(layer); }

QString cellAccessibleName(std::int32_t layer, std::int32_t row, std::int32_t col)
{
    return QStringLiteral("Слой %1, ряд %2, столбец %3").arg(layer).arg(row).arg(col);
}

QString cellAccessibleDescription(const QString& imageName)
{
    // A cell with no picture is still hidden.
    if (imageName.isEmpty())
        return QStringLiteral("закрыта");
    if (imageName == QLatin1String("FLAG"))
        return QStringLiteral("флажок");
    if (imageName == QLatin1String("MINE"))
        return QStringLiteral("взорванная мина");
    // The count pictures are "N0" to "N26".
    const int count = imageName.mid(1).toInt();
    if (count == 0)
        return QStringLiteral("открыта, пусто");
    return QStringLiteral("открыта, мин вокруг: %1").arg(count);
}

namespace {

// Kept in function-local statics, so they exist on first use whatever order the program's statics
// are made in.
AccessibleEventHook& eventHook()
{
    static AccessibleEventHook hook;
    return hook;
}

bool& platformActive()
{
    static bool active = false;
    return active;
}

// The flag stays true while a test hook is set even with no assistive technology running, so the
// panel keeps building events for the hook.
void refreshListening() { detail::accessibilityListening = static_cast<bool>(eventHook()) || platformActive(); }

// About the panel itself, or with `child` about one of its cells.
void send(LayerPanel& panel, QAccessible::Event type, std::int32_t child = -1)
{
    // With a child of -1 the event is about the panel itself; otherwise it is about the cell of
    // that index, which child() turns into an interface when asked.
    QAccessibleEvent event(&panel, type);
    event.setChild(child);
    // A set hook takes every event in Qt's place; Qt then sees none of them.
    if (eventHook())
        eventHook()(event);
    else
        QAccessible::updateAccessibility(&event);
}

class ActivationWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        // Qt calls this whenever assistive technology starts or stops; the flag is recomputed so
        // the panel's one-load check follows it.
        platformActive() = active;
        refreshListening();
    }
};

// One cell of a panel. It holds only its place: everything it says is read from
// the panel when asked, so it stays right across repaints, scrolls and rebuilds.
class LayerCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    LayerCellAccessible(LayerPanel* panel, std::int32_t index) : m_panel(panel), m_index(index) {}

    // The QPointer reads null once the panel is destroyed, and a rebuild to a smaller grid leaves
    // higher indices past cellCount(); either way the cell answers as empty and invisible.
    bool isValid() const override { return m_panel && m_index < m_panel->cellCount(); }
    // Cells are not QObjects, so they have no object of their own; Qt reaches them only through
    // the panel's face.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_panel ? m_panel->window()->windowHandle() : nullptr; }
    // The parent is looked up each time rather than stored, so it is whatever face Qt holds for
    // the panel now.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_panel.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            // Row and column are counted from 1 and computed from the index and the panel's
            // current column count, so a rebuild with other columns changes them at once.
            return cellAccessibleName(m_panel->shownLayer(), RowOfButton(m_index, m_panel->ColCount),
                                      ColOfButton(m_index, m_panel->ColCount));
        case QAccessible::Description:
            return cellAccessibleDescription(m_panel->cellImageName(m_index));
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = m_panel->cellRect(m_index);
        // Qt expects screen coordinates, so the cell's panel-relative rectangle is moved to global
        // by its top-left corner.
        return QRect(m_panel->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !isValid() || !m_panel->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; any other interface type gets nullptr.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Press opens the cell, toggle sets or removes a flag: the two mouse buttons of play.
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    QString localizedActionName(const QString& name) const override
    {
        return wordsFor(name, QStringLiteral("Открыть"), QStringLiteral("Флажок"));
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return wordsFor(name, QStringLiteral("Открыть клетку"), QStringLiteral("Поставить или снять флажок"));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        // Names other than the two actions do nothing.
        if (name == pressAction())
            click(Qt::LeftButton);
        else if (name == toggleAction())
            click(Qt::RightButton);
    }

private:
    static QString wordsFor(const QString& action, const QString& press, const QString& toggle)
    {
        if (action == pressAction())
            return press;
        return action == toggleAction() ? toggle : QString();
    }

    // Through the panel's own mouse handling, as a player's click goes.
    void click(Qt::MouseButton button)
    {
        const QPointF at = QRectF(m_panel->cellRect(m_index)).center();
        const QPointF global = m_panel->mapToGlobal(at);
        // The pressed button is also given as held during the press, and no button is held on the
        // release, matching a real click.
        QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(m_panel.data(), &press);
        // If handling the press destroyed the panel, the QPointer is null here and no release is
        // sent to it.
        if (!m_panel)
            return;
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_panel.data(), &release);
    }

    QPointer<LayerPanel> m_panel;
    std::int32_t m_index;
};

class LayerPanelAccessible : public QAccessibleWidget {
public:
    // The panel is announced as a grouping whose children are its cells.
    explicit LayerPanelAccessible(LayerPanel* panel) : QAccessibleWidget(panel, QAccessible::Grouping) {}

    ~LayerPanelAccessible() override
    {
        // The cells were registered with Qt by id in child(); they are deleted through Qt so its
        // id table forgets them too.
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return panelAccessibleName(panel()->shownLayer());
        return QAccessibleWidget::text(t);
    }

    // One child per cell; the hover frame is not a child.
    int childCount() const override { return panel()->cellCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Repeated asking for the same index returns the same registered interface, so readers
        // that compare interfaces see one object per cell.
        if (const auto found = m_children.constFind(index); found != m_children.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new LayerCellAccessible(panel(), index);
        // Registering hands the cell to Qt's table under an id, which is what the hash keeps and
        // the destructor later deletes.
        m_children.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it) {
            // A linear scan over the made cells; an entry left from a larger grid before a rebuild
            // answers -1 rather than an index the panel no longer has.
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < childCount() ? it.key() : -1;
        }
        return -1;
    }

    // The hover frame is decoration: a point on it finds the cell beneath.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt gives screen coordinates; they are mapped into the panel before the grid lookup.
        const std::int32_t index = panel()->cellAt(panel()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    LayerPanel* panel() const { return static_cast<LayerPanel*>(widget()); }

    // Cells are made on first asking and live as long as the panel's face.
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* panelFactory(const QString& key, QObject* object)
{
    // Qt asks the factory with the object's class name; only an object whose class name is exactly
    // LayerPanel's gets this face, and nullptr lets Qt fall back to its other factories.
    if (object && object->isWidgetType() && key == QLatin1String(LayerPanel::staticMetaObject.className()))
        return new LayerPanelAccessible(static_cast<LayerPanel*>(object));
    return nullptr;
}

}  // namespace

void installLayerPanelAccessibility()
{
    // A function-local static runs its initialiser once, so later calls install neither the
    // factory nor the observer again.
    static const bool installed = [] {
        QAccessible::installFactory(panelFactory);
        // Lives to the end of the program, like the list Qt keeps it in.
        static ActivationWatch watch;
        QAccessible::installActivationObserver(&watch);
        // The observer reports only changes, so the current state is read here to start right when
        // assistive technology is already running.
        platformActive() = QAccessible::isActive();
        refreshListening();
        return true;
    }();
    (void)installed;
}

void notifyCellLookChanged(LayerPanel& panel, std::int32_t index)
{
    // Only the description follows a cell's look; its name and place are unchanged.
    send(panel, QAccessible::DescriptionChanged, index);
}

void notifyShownLayerChanged(LayerPanel& panel)
{
    send(panel, QAccessible::NameChanged);
    // Every cell's name holds the layer.
    for (std::int32_t index = 0; index < panel.cellCount(); ++index)
        send(panel, QAccessible::NameChanged, index);
}

// Tells readers the set of children changed, so they ask for the cells again.
void notifyGridRebuilt(LayerPanel& panel) { send(panel, QAccessible::ObjectReorder); }

void setAccessibleEventHook(AccessibleEventHook hook)
{
    // An empty hook converts to false, which sends events back to Qt and leaves listening to the
    // platform's state alone.
    eventHook() = std::move(hook);
    refreshListening();
}

}  // namespace brinova
