// The level editor: the fields of a new level, its two checks, and the append to file, table and menu.
#include "levelwindows/LevelEditor.h"

#include "kit/DialogParts.h"
#include "levelsfile/LevelsFile.h"
#include "kit/NameEdit.h"
#include "levelwindows/RecordsWindow.h"
#include "kit/SpinEdit.h"
#include "kit/MessageBoxes.h"

#include <QPushButton>

namespace brinova {

namespace {

TSpinEdit* makeSpinEdit(QWidget* panel, const QString& name, const QPoint& at, int minValue, int maxValue,
                        int value)
{
    auto* field = new TSpinEdit(minValue, maxValue, value, panel);
    field->setObjectName(name);
    field->setGeometry(QRect(at, QSize(49, 22)));
    return field;
}

}  // namespace

TForm4::TForm4(TForm5& records, std::function<void(const QString&, int)> addLevelMenuItem, QWidget* parent)
    : DialogWindow(QStringLiteral("Настройка"), QSize(176, 224), parent),
      m_records(records),
      m_addLevelMenuItem(std::move(addLevelMenuItem))
{
    setObjectName(QStringLiteral("Form4"));
}

void TForm4::buildContents()
{
    QFrame* panel = makeLoweredPanel(this, QRect(8, 8, 161, 209));

    makeLabel(panel, QStringLiteral("Label4"), QStringLiteral("Имя"), QRect(16, 16, 22, 13));
    m_edit1 = new NameEdit(panel);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setGeometry(56, 8, 89, 21);
    makeLabel(panel, QStringLiteral("Label3"), QStringLiteral("Глубина"), QRect(16, 48, 41, 13));
    m_spinEdit1 = makeSpinEdit(panel, QStringLiteral("SpinEdit1"), {96, 40}, 3, 100, 3);
    makeLabel(panel, QStringLiteral("Label1"), QStringLiteral("Высота"), QRect(16, 80, 38, 13));
    m_spinEdit2 = makeSpinEdit(panel, QStringLiteral("SpinEdit2"), {96, 72}, 3, 20, 3);
    makeLabel(panel, QStringLiteral("Label2"), QStringLiteral("Ширина"), QRect(16, 112, 39, 13));
    m_spinEdit3 = makeSpinEdit(panel, QStringLiteral("SpinEdit3"), {96, 104}, 3, 20, 3);
    makeLabel(panel, QStringLiteral("Label5"), QStringLiteral("Мины"), QRect(16, 144, 29, 13));
    m_spinEdit4 = makeSpinEdit(panel, QStringLiteral("SpinEdit4"), {96, 136}, 1, 10000, 1);
    makeBevelLine(panel, QStringLiteral("Bevel1"), QRect(24, 168, 113, 9), BevelEdge::Top, QFrame::Sunken);

    auto* button2 = new QPushButton(QStringLiteral("Добавить уровень"), panel);
    button2->setObjectName(QStringLiteral("Button2"));
    button2->setGeometry(16, 176, 129, 25);
    // Takes the focus on press, so a field being edited is brought into its bounds
    // before the click; and Enter in a field must not click it.
    button2->setFocusPolicy(Qt::StrongFocus);
    button2->setAutoDefault(false);
    connect(button2, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button2Click(); }); });

    QWidget::setTabOrder(m_spinEdit1, m_spinEdit2);
    QWidget::setTabOrder(m_spinEdit2, m_spinEdit3);
    QWidget::setTabOrder(m_spinEdit3, m_edit1);
    QWidget::setTabOrder(m_edit1, m_spinEdit4);
    QWidget::setTabOrder(m_spinEdit4, button2);
    m_spinEdit1->setFocus();

    // The fields' words for a screen reader; their labels stand beside them, not bound to them.
    const std::pair<QWidget*, QString> names[] = {
        {m_spinEdit1, QStringLiteral("Глубина")}, {m_spinEdit2, QStringLiteral("Высота")},
        {m_spinEdit3, QStringLiteral("Ширина")},  {m_edit1, QStringLiteral("Имя")},
        {m_spinEdit4, QStringLiteral("Мины")},    {button2, QStringLiteral("Добавить уровень")},
    };
    for (const auto& [field, name] : names)
        field->setAccessibleName(name);
}

void TForm4::Button2Click()
{
    if (!ValidateLevel()) {
        return;
    }
    const QString name = m_edit1->text();
    const int number = AppendLevel(LevelsFileName, name.toStdString(), m_spinEdit1->value(), m_spinEdit2->value(),
                                   m_spinEdit3->value(), m_spinEdit4->value(), NoRecordTime);
    m_records.AppendRow(name, number);
    m_addLevelMenuItem(name, number);
    close();
}

bool TForm4::ValidateLevel()
{
    // The fields as designed when the window was never shown.
    ensureBuilt();
    if (m_edit1->text().isEmpty()) {
        showInformationBox(this, QStringLiteral("Необходимо ввести имя уровня!"));
        return false;
    }
    const long long cells =
        static_cast<long long>(m_spinEdit1->value()) * m_spinEdit2->value() * m_spinEdit3->value();
    if (m_spinEdit4->value() >= cells) {
        showInformationBox(this, QStringLiteral("Очень много мин!"));
        return false;
    }
    return true;
}

}  // namespace brinova
