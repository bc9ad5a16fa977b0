#include "support/UserInput.h"

#include <QRadioButton>
#include <QTest>

#include "platform/RadioGroup.h"

namespace hooptally::testing {

void typeText(QWidget* field, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character past the basic plane is one key, its two halves one text.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

void clickRadioItem(platform::RadioGroup* group, int index)
{
    const auto buttons = group->findChildren<QRadioButton*>();
    QVERIFY(index >= 0 && index < buttons.size());
    QTest::mouseClick(buttons[index], Qt::LeftButton, {}, QPoint(4, buttons[index]->height() / 2));
}

} // namespace hooptally::testing
