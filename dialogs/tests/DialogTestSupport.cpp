#include "dialogs/tests/DialogTestSupport.h"

#include "Lib/Dialog.h"
#include "Lib/WinHelpers.h"
#include "testing/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

void EnsureDialogTestApp()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "dialogs_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    std::setlocale(LC_NUMERIC, "C");
    // Dialogs remember where they were left; without a program's user folder
    // that file would land in the folder the tests were started from.
    static TempFolder positions;
    ovDialog::SetPositionsFolder(positions.Path().string());
}

void WhileOpen(std::function<void()> fn)
{
    // Waits until the dialog is shown: a question is built inside the call
    // under test, so the test cannot wait for it otherwise.
    // Owned by the application, so a test that ends its application before the
    // timer's deferred delete ran leaves nothing behind.
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || !d->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        fn();
    });
    timer->start();
}

QWidget* OpenDialog()
{
    return QApplication::activeModalWidget();
}

QWidget* ButtonOf(QWidget* dialog, const QString& text)
{
    if (!dialog)
        return nullptr;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        QString shown = b->text();
        shown.remove('&');
        QString wanted = text;
        wanted.remove('&');
        if (shown.trimmed() == wanted.trimmed())
            return b;
    }
    return nullptr;
}

void ClickButton(const QString& text, Qt::KeyboardModifiers modifiers)
{
    QWidget* button = ButtonOf(OpenDialog(), text);
    if (!button) {
        std::fprintf(stderr, "no button %s in the open dialog\n", text.toUtf8().constData());
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton, modifiers, QPoint(5, 5));
}

QString StaticTexts(QWidget* dialog)
{
    std::vector<QLabel*> labels;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            labels.push_back(l);
    std::stable_sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text();
    return texts.join("\n");
}

QWidget* DialogWidget(const ovDialog& dialog)
{
    return WidgetOf(dialog.GetWindow().Handle());
}

QWidget* NamedControl(const char* name)
{
    QWidget* dialog = OpenDialog();
    return dialog ? dialog->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

namespace {

// The part of a control that shows, in its parent's pixels.
QRect ShownRect(QWidget* w)
{
    QRect r = w->geometry();
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap() && (label->alignment() & Qt::AlignLeft)) {
        QString text = label->text();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        r.setWidth(std::min(r.width(), label->contentsMargins().left() +
                                           label->fontMetrics().horizontalAdvance(text)));
    }
    return r;
}

QString ControlText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

} // namespace

QStringList ControlsCloserThan(QWidget* dialog, int gap)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !qobject_cast<QGroupBox*>(w) && !qobject_cast<QTabWidget*>(w) &&
            !qobject_cast<QTabBar*>(w) && w->width() > 0 && w->height() > 0)
            controls.push_back(w);
    QStringList close;
    for (QWidget* left : controls)
        for (QWidget* right : controls) {
            if (left == right)
                continue;
            const QRect a = ShownRect(left), b = right->geometry();
            const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
            const int room = b.left() - (a.right() + 1);
            if (a.left() < b.left() && overlap > std::min(a.height(), b.height()) / 2 && room >= -2 && room < gap)
                close << ControlText(left) + QStringLiteral(" | ") + ControlText(right);
        }
    return close;
}

bool EnclosedBy(QWidget* inner, QWidget* frame)
{
    const QRect r(inner->mapTo(inner->window(), QPoint(0, 0)), inner->size());
    const QRect f(frame->mapTo(frame->window(), QPoint(0, 0)), frame->size());
    return f.contains(r);
}

QWidget* GroupFrameOf(QWidget* dialog, const QString& title)
{
    for (QGroupBox* g : dialog->findChildren<QGroupBox*>())
        if (g->title() == title)
            return g;
    return nullptr;
}
