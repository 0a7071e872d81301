// ProcessWindow.h: the progress window of long operations: labelled status
// lines, an "Abbruch" button and a list of messages. An operation that ends
// with an error leaves it open and waits until the user dismisses it.
//
// The window belongs to the GUI thread. Other threads report through the
// Post* calls, which copy their text into an event for the GUI thread; they
// never touch the window themselves.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class ProcessWinController : public QWidget
{
public:
    enum State : int { kRunning = 0, kCancelAsked = 1, kWaiting = 2, kDismissed = 3 };

    ProcessWinController();

    // Before Create only.
    void AddLine(const std::string& label);
    void SetWithButton(bool on) { _withButton = on; }
    // Builds the controls and sizes the window to 600 x 400; state := running.
    void Create(QWidget* parent, const std::string& title);

    void SetLineText(int line, const std::string& text);
    void SetLineNumber(int line, int n);
    // One list row per line of the text; the last five rows stay in view.
    void AddMessage(const std::string& text);
    // A nested loop while the state is "waiting".
    void WaitForClose();

    // From any thread: the text travels as an owned copy to the GUI thread.
    void PostLineText(int line, const std::string& text);
    void PostMessageText(const std::string& text);

    int GetState() const { return _state; }
    void SetState(int state) { _state = state; }
    bool IsCancelRequested() const { return _state == kCancelAsked || _state == kDismissed; }

    QListWidget* MessageList() const { return _messages; }
    QPushButton* ActButton() const { return _act; }
    QLabel* LineValue(int line) const;
    int LineCount() const { return static_cast<int>(_labels.size()); }
    int TopIndex() const { return _topIndex; }
    QStringList MessageRows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Dismiss();

    int _state = kRunning;
    bool _withButton = true;
    int _width = 600;
    int _height = 400;
    std::vector<std::string> _labels;
    std::vector<QPointer<QLabel>> _values;
    QPointer<QListWidget> _messages;
    QPointer<QPushButton> _act;
    int _topIndex = 0;
};

// Ticks of a 3 GHz time-stamp counter in milliseconds.
inline int64_t CyclesToMilliseconds(int64_t ticks)
{
    return ticks / 3000 / 1000;
}
