// With a screen reader listening on the desktop's accessibility bus, the cells' changes reach Qt's accessibility layer.
#include "Support.h"

#include "window/LayerPanelAccessible.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace brinova {
namespace {

struct Seen {
    QObject* object;
    int child;
    QString description;
};

std::vector<Seen>& seen()
{
    static std::vector<Seen> events;
    return events;
}

void record(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::DescriptionChanged)
        return;
    QAccessibleInterface* node = event->accessibleInterface();
    seen().push_back({event->object(), event->child(), node ? node->text(QAccessible::Description) : QString()});
}

// Run by bridge.py: under Xvfb, with a session bus whose accessibility bus says a screen reader is on.
TEST(AtSpiBridge, CellChangesReachQtWhileAScreenReaderListens)
{
    testing::PlayDir dir;
    testing::BoxRecorder boxes;
    dir.writeLevels({{3, 3, 3, 1}, {3, 3, 3, 1}});
    auto window = testing::makeWindow({{3, 3, 3}});
    testing::showWindow(*window);
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000))
        << "accessibility never became active: no accessibility bus, or not started by bridge.py";
    EXPECT_TRUE(accessibilityListening()) << "the panels did not hear that a screen reader came";

    // In front of the bridge, so the events are seen as Qt hands them on.
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(record);
    LayerPanel* panel = window->panel(2);
    QTest::mouseClick(panel, Qt::LeftButton, {}, testing::cellCentre(*panel, 4));
    QTest::mouseClick(panel, Qt::RightButton, {}, testing::cellCentre(*panel, 0));
    QAccessible::installUpdateHandler(previous);

    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[0].object, panel);
    EXPECT_EQ(seen()[0].child, 4);
    EXPECT_EQ(seen()[0].description, QStringLiteral("открыта, мин вокруг: 1"));
    EXPECT_EQ(seen()[1].child, 0);
    EXPECT_EQ(seen()[1].description, QStringLiteral("флажок"));
}

}  // namespace
}  // namespace brinova
