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

SpinEdit* makeSpinEdit(QWidget* panel, const QString& name, const QPoint& at, int minValue, int maxValue,
                        int value)
{
    auto* field = new SpinEdit(minValue, maxValue, value, panel);
    field->setObjectName(name);
    field->setGeometry(QRect(at, QSize(49, 22)));
    return field;
}

}  // namespace

LevelEditor::LevelEditor(RecordsWindow& records, std::function<void(const QString&, int)> addLevelMenuItem, QWidget* parent)
    : DialogWindow(QStringLiteral("Настройка"), QSize(176, 224), parent),
      m_records(records),
      m_addLevelMenuItem(std::move(addLevelMenuItem))
{
    setObjectName(QStringLiteral("Form4"));
}

void LevelEditor::buildContents()
{
    QFrame* panel = makeLoweredPanel(this, QRect(8, 8, 161, 209));

    makeLabel(panel, QStringLiteral("Label4"), QStringLiteral("Имя"), QRect(16, 16, 22, 13));
    m_nameField = new NameEdit(panel);
    m_nameField->setObjectName(QStringLiteral("Edit1"));
    m_nameField->setGeometry(56, 8, 89, 21);
    makeLabel(panel, QStringLiteral("Label3"), QStringLiteral("Глубина"), QRect(16, 48, 41, 13));
    m_depthField = makeSpinEdit(panel, QStringLiteral("SpinEdit1"), {96, 40}, 3, 100, 3);
    makeLabel(panel, QStringLiteral("Label1"), QStringLiteral("Высота"), QRect(16, 80, 38, 13));
    m_rowsField = makeSpinEdit(panel, QStringLiteral("SpinEdit2"), {96, 72}, 3, 20, 3);
    makeLabel(panel, QStringLiteral("Label2"), QStringLiteral("Ширина"), QRect(16, 112, 39, 13));
    m_colsField = makeSpinEdit(panel, QStringLiteral("SpinEdit3"), {96, 104}, 3, 20, 3);
    makeLabel(panel, QStringLiteral("Label5"), QStringLiteral("Мины"), QRect(16, 144, 29, 13));
    m_minesField = makeSpinEdit(panel, QStringLiteral("SpinEdit4"), {96, 136}, 1, 10000, 1);
    makeBevelLine(panel, QStringLiteral("Bevel1"), QRect(24, 168, 113, 9), BevelEdge::Top, QFrame::Sunken);

    auto* addButton = new QPushButton(QStringLiteral("Добавить уровень"), panel);
    addButton->setObjectName(QStringLiteral("Button2"));
    addButton->setGeometry(16, 176, 129, 25);
    // Takes the focus on press, so a field being edited is brought into its bounds
    // before the click; and Enter in a field must not click it.
    addButton->setFocusPolicy(Qt::StrongFocus);
    addButton->setAutoDefault(false);
    connect(addButton, &QPushButton::clicked, this, [this] { guarded(this, [this] { addLevel(); }); });

    QWidget::setTabOrder(m_depthField, m_rowsField);
    QWidget::setTabOrder(m_rowsField, m_colsField);
    QWidget::setTabOrder(m_colsField, m_nameField);
    QWidget::setTabOrder(m_nameField, m_minesField);
    QWidget::setTabOrder(m_minesField, addButton);
    m_depthField->setFocus();

    // The fields' words for a screen reader; their labels stand beside them, not bound to them.
    const std::pair<QWidget*, QString> names[] = {
        {m_depthField, QStringLiteral("Глубина")}, {m_rowsField, QStringLiteral("Высота")},
        {m_colsField, QStringLiteral("Ширина")},  {m_nameField, QStringLiteral("Имя")},
        {m_minesField, QStringLiteral("Мины")},    {addButton, QStringLiteral("Добавить уровень")},
    };
    for (const auto& [field, name] : names)
        field->setAccessibleName(name);
}

void LevelEditor::addLevel()
{
    if (!ValidateLevel()) {
        return;
    }
    const QString name = m_nameField->text();
    int number = 0;
    try {
        number = AppendLevel(LevelsFileName, name.toStdString(), m_depthField->value(), m_rowsField->value(),
                             m_colsField->value(), m_minesField->value(), NoRecordTime);
    } catch (const IoError& e) {
        // The box says what the file holds now: the level is not in it, or no one can tell.
        throw IoError(e.code(),
                      e.what()
                          + std::string(e.outcomeUnknown()
                                            ? ". Неизвестно, добавлен ли уровень: система не подтвердила запись и не "
                                              "дала её отменить. Нажмите «Добавить уровень» ещё раз: игра сначала "
                                              "прочтёт конец файла и не добавит уровень дважды"
                                            : ". Уровень не добавлен"),
                      e.outcomeUnknown());
    }
    m_records.AppendRow(name, number);
    m_addLevelMenuItem(name, number);
    close();
}

bool LevelEditor::ValidateLevel()
{
    // The fields as designed when the window was never shown.
    ensureBuilt();
    if (m_nameField->text().isEmpty()) {
        showInformationBox(this, QStringLiteral("Необходимо ввести имя уровня!"));
        return false;
    }
    const long long cells =
        static_cast<long long>(m_depthField->value()) * m_rowsField->value() * m_colsField->value();
    if (m_minesField->value() >= cells) {
        showInformationBox(this, QStringLiteral("Очень много мин!"));
        return false;
    }
    return true;
}

}  // namespace brinova
