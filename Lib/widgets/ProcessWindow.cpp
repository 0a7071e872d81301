// ProcessWindow.cpp: the progress window's controls, states and thread-safe reports.
#include "Lib/widgets/ProcessWindow.h"

#include "Lib/widgets/ovMenu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A report from another thread: the text is the event's own copy.
class ReportEvent : public QEvent
{
public:
    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    ReportEvent(int line, std::string text) : QEvent(EventType()), line(line), text(std::move(text)) {}
    const int line;   // -1: a message for the list
    const std::string text;
};

} // namespace

ProcessWinController::ProcessWinController()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
}

void ProcessWinController::AddLine(const std::string& label)
{
    _labels.push_back(label);
}

void ProcessWinController::Create(QWidget* parent, const std::string& title)
{
    if (parent)
        setParent(parent, windowFlags());
    setWindowTitle(MenuLabel(title));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(0);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    for (const std::string& label : _labels) {
        auto* row = new QHBoxLayout;
        auto* name = new QLabel(MenuLabel(label));
        name->setFixedSize(100, 16);
        auto* value = new QLabel;
        value->setMinimumSize(100, 20);
        row->addWidget(name);
        row->addWidget(value, 10);
        lines->addLayout(row);
        _values.push_back(value);
    }
    outer->addLayout(lines);
    if (_withButton) {
        outer->addSpacing(10);
        auto* row = new QHBoxLayout;
        row->addStretch(100);
        _act = new QPushButton("Abbruch");
        _act->setObjectName("act");
        _act->setFixedSize(70, 25);
        _act->setFocusPolicy(Qt::NoFocus);   // Esc and Enter stay with the window
        connect(_act, &QPushButton::clicked, this, [this] { Dismiss(); });
        row->addWidget(_act);
        row->addStretch(100);
        outer->addLayout(row);
    }
    outer->addSpacing(10);
    _messages = new QListWidget;
    _messages->setObjectName("indev");
    _messages->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    _messages->setMinimumSize(250, 100);
    _messages->setFocusPolicy(Qt::NoFocus);
    _messages->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    outer->addWidget(_messages, 1);
    outer->addSpacing(20);
    resize(_width, _height);
    _state = kRunning;
}

QLabel* ProcessWinController::LineValue(int line) const
{
    return line >= 0 && line < static_cast<int>(_values.size()) ? _values[static_cast<size_t>(line)].data() : nullptr;
}

void ProcessWinController::SetLineText(int line, const std::string& text)
{
    if (QLabel* value = LineValue(line))
        value->setText(MenuLabel(text));
}

void ProcessWinController::SetLineNumber(int line, int n)
{
    SetLineText(line, std::to_string(n));
}

void ProcessWinController::AddMessage(const std::string& text)
{
    if (!_messages)
        return;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        _messages->addItem(MenuLabel(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    _topIndex = std::max(0, _messages->count() - 5);
    _messages->verticalScrollBar()->setValue(_topIndex);
    _messages->scrollToItem(_messages->item(_messages->count() - 1));
    _messages->repaint();
}

QStringList ProcessWinController::MessageRows() const
{
    QStringList rows;
    if (_messages)
        for (int i = 0; i < _messages->count(); ++i)
            rows << _messages->item(i)->text();
    return rows;
}

void ProcessWinController::WaitForClose()
{
    QEventLoop loop;
    while (_state == kWaiting && isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void ProcessWinController::Dismiss()
{
    if (_state == kRunning)
        _state = kCancelAsked;
    else if (_state == kWaiting)
        _state = kDismissed;
}

void ProcessWinController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProcessWinController::closeEvent(QCloseEvent* event)
{
    // The window stays until its operation destroys it, and so do its
    // controls; a close request counts as Esc.
    event->ignore();
    Dismiss();
}

void ProcessWinController::PostLineText(int line, const std::string& text)
{
    QCoreApplication::postEvent(this, new ReportEvent(line, text));
}

void ProcessWinController::PostMessageText(const std::string& text)
{
    QCoreApplication::postEvent(this, new ReportEvent(-1, text));
}

bool ProcessWinController::event(QEvent* event)
{
    if (event->type() == ReportEvent::EventType()) {
        const auto* report = static_cast<const ReportEvent*>(event);
        if (report->line < 0)
            AddMessage(report->text);
        else
            SetLineText(report->line, report->text);
        return true;
    }
    return QWidget::event(event);
}
