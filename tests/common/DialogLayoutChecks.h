#pragma once
// What a user would miss in a shown window: a control reaching past the window's edge or past
// the box that holds it, two controls lying over each other, a text cut short.
//
//     EXPECT_TRUE(VelmoranTests::ControlsAreLaidOut(dialog));

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace VelmoranTests {

namespace LayoutDetail {

// The controls a user reads or works: the ones inside another control (a spin box's edit, a
// list's scroll bars) belong to it.
inline bool IsControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w);
}

inline QString TextOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

inline QRect RectIn(const QWidget* w, const QWidget* window) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }

inline std::string Describe(const QWidget* w, const QWidget* window)
{
    std::ostringstream s;
    const QRect r = RectIn(w, window);
    s << w->metaObject()->className();
    if (!w->objectName().isEmpty())
        s << " " << w->objectName().toStdString();
    const QString text = TextOf(w);
    if (!text.isEmpty())
        s << " \"" << text.toStdString() << "\"";
    s << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return s.str();
}

// A mnemonic's & takes no room.
inline int TextWidth(const QFontMetrics& fm, QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// An edit shows its text inside its frame and two pixels of margin on each side.
inline int EditNeeds(const QLineEdit* e, const QString& text)
{
    const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    return e->fontMetrics().horizontalAdvance(text) + 2 * frame + 4;
}

// Why the control's text does not show whole, or empty when it does.
inline std::string CutText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
            return {};
        if (l->wordWrap())
            return l->heightForWidth(l->width()) > l->height() ? "its wrapped text needs more height" : "";
        const QSize need = l->sizeHint();
        if (need.width() > l->width() || l->fontMetrics().height() > l->height())
            return "its text needs " + std::to_string(need.width()) + "x" + std::to_string(need.height());
        return {};
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        int need = TextWidth(b->fontMetrics(), b->text());
        if (!b->icon().isNull())
            need += b->iconSize().width() + 4;
        if (need > contents.width() || b->fontMetrics().height() > contents.height())
            return "its text needs " + std::to_string(need) + " of " + std::to_string(contents.width());
        return {};
    }
    if (auto* b = qobject_cast<const QToolButton*>(w)) {
        // A tool button asks for padding around its text, but draws it anywhere inside its frame.
        if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const QSize room = b->size() - QSize(2 * frame, 2 * frame);
        const int need = TextWidth(b->fontMetrics(), b->text());
        if (need > room.width() || b->fontMetrics().height() > room.height())
            return "its text needs " + std::to_string(need) + " of " + std::to_string(room.width());
        return {};
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        // Check boxes and radio buttons: the size they ask for is what they draw.
        if (b->text().isEmpty())
            return {};
        const QSize need = b->sizeHint();
        if (need.width() > b->width() || need.height() > b->height())
            return "it needs " + std::to_string(need.width()) + "x" + std::to_string(need.height());
        return {};
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        const int need = EditNeeds(e, e->text());
        return need > e->width() ? "its text needs " + std::to_string(need) : "";
    }
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
        // The widest value it takes must show, not only the one it has now.
        const QLineEdit* edit = s->findChild<QLineEdit*>();
        if (!edit)
            return {};
        QString widest = s->text();
        if (auto* i = qobject_cast<const QSpinBox*>(s)) {
            for (const int v : {i->minimum(), i->maximum()}) {
                const QString t = i->prefix() + QString::number(v) + i->suffix();
                if (edit->fontMetrics().horizontalAdvance(t) > edit->fontMetrics().horizontalAdvance(widest))
                    widest = t;
            }
        } else if (auto* d = qobject_cast<const QDoubleSpinBox*>(s)) {
            for (const double v : {d->minimum(), d->maximum()}) {
                const QString t = d->prefix() + d->textFromValue(v) + d->suffix();
                if (edit->fontMetrics().horizontalAdvance(t) > edit->fontMetrics().horizontalAdvance(widest))
                    widest = t;
            }
        }
        const int need = EditNeeds(edit, widest);
        return need > edit->width() ? "\"" + widest.toStdString() + "\" needs " + std::to_string(need) + " of " +
                                          std::to_string(edit->width())
                                    : "";
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const int need = c->fontMetrics().horizontalAdvance(c->currentText());
        return need > field.width() ? "its text needs " + std::to_string(need) + " of " + std::to_string(field.width()) : "";
    }
    return {};
}

} // namespace LayoutDetail

/** Every visible control of the shown window lies wholly inside the window and inside each box
 *  that holds it, none lies over another, and none shows its text cut. The failure names each
 *  offending control by class, object name, text and geometry in the window. */
inline ::testing::AssertionResult ControlsAreLaidOut(const QWidget& window)
{
    using namespace LayoutDetail;
    std::vector<const QWidget*> controls;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || !IsControl(w) || w->isWindow())
            continue;
        bool inner = false;
        for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            inner = inner || IsControl(p);
        if (!inner)
            controls.push_back(w);
    }
    std::ostringstream faults;
    for (const QWidget* w : controls) {
        const QRect r = RectIn(w, &window);
        if (r.isEmpty())
            faults << "\n  " << Describe(w, &window) << " has no size";
        for (const QWidget* p = w->parentWidget(); p; p = p == &window ? nullptr : p->parentWidget()) {
            const QRect holder = p == &window ? window.rect() : RectIn(p, &window);
            if (!holder.contains(r)) {
                faults << "\n  " << Describe(w, &window) << " reaches past "
                       << (p == &window ? std::string("the window") : Describe(p, &window));
                break;
            }
        }
        const std::string cut = CutText(w);
        if (!cut.empty())
            faults << "\n  " << Describe(w, &window) << " is cut: " << cut;
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (RectIn(controls[i], &window).intersects(RectIn(controls[j], &window)))
                faults << "\n  " << Describe(controls[i], &window) << " lies over " << Describe(controls[j], &window);
    const std::string all = faults.str();
    if (all.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "in " << window.metaObject()->className() << " "
                                         << window.width() << "x" << window.height() << ":" << all;
}

} // namespace VelmoranTests
