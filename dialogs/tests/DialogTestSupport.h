// DialogTestSupport.h: driving the program's dialogs in tests: the Qt
// application, the dialog that is open, its buttons found by their text.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class ovDialog;

void EnsureDialogTestApp();
// Runs `fn` once the next modal loop runs (the dialog is open then).
void WhileOpen(std::function<void()> fn);
// The modal dialog that is open, or null.
QWidget* OpenDialog();
// The open dialog's button whose text without '&' is `text`; null if none.
QWidget* ButtonOf(QWidget* dialog, const QString& text);
// A left click on the open dialog's button of that text.
void ClickButton(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Every static text of the open dialog, top to bottom, joined by "\n".
QString StaticTexts(QWidget* dialog);
QWidget* DialogWidget(const ovDialog& dialog);

// The open dialog's control of that name (the name the dialog gave it).
QWidget* NamedControl(const char* name);

// The shown controls of `dialog` that stand side by side on one row with less
// than `gap` pixels of room between what they show (a label ends where its
// text ends, trailing blanks left out); each pair as "left | right". Group
// frames and tab pages, which hold other controls, are left out.
QStringList ControlsCloserThan(QWidget* dialog, int gap);
// Whether `inner` lies wholly inside `frame` (both shown in the same window).
bool EnclosedBy(QWidget* inner, QWidget* frame);
// The dialog's group frame of that title; null when there is none.
QWidget* GroupFrameOf(QWidget* dialog, const QString& title);
