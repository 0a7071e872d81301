// Tests of the window core: dispatch and its return rules, reflection to
// sub-controllers, creation, the loop and its exceptions, posting from other
// threads, and real widgets driven by synthetic mouse and key events.
#include "Lib/MessageLoop.h"
#include "Lib/WinController.h"
#include "Lib/WinControls.h"
#include "Lib/WinMaker.h"
#include "Lib/tests/QtTestApp.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* kClass = "TestCoreWindowClass";

void RegisterTestClass()
{
    if (WindowClassDef::IsRegistered(kClass))
        return;
    WindowClassDef def(kClass, nullptr);
    def.SetClassStyle(CS_DBLCLKS);
    def.Register();
}

// Writes one line per handler call; answers `answer` from every handler.
class Recorder : public WinController
{
public:
    std::vector<std::string> calls;
    bool answer = true;
    int userFlag = 0;

    void Log(const std::string& s) { calls.push_back(s); }
    static std::string N(long long v) { return std::to_string(v); }

    bool OnCreate(CREATESTRUCT* c) override
    {
        Log("Create " + std::string(c->lpszName) + (_h.Handle() ? " bound" : " unbound"));
        return answer;
    }
    bool OnClose() override { Log("Close"); return false; }
    bool OnActivate(int state, bool minimized, ovWindow) override
    {
        Log("Activate " + N(state) + " " + N(minimized));
        return answer;
    }
    bool OnSize(int w, int h, int type) override { Log("Size " + N(w) + " " + N(h) + " " + N(type)); return answer; }
    bool OnCommand(int id, bool accel) override { Log("Command " + N(id) + " " + N(accel)); return answer; }
    bool OnControl(ovWindow, int id, int code) override { Log("Control " + N(id) + " " + N(code)); return answer; }
    bool OnInitPopup(HMENU, int index) override { Log("InitPopup " + N(index)); return answer; }
    bool OnInitSysPopup(HMENU, int index) override { Log("InitSysPopup " + N(index)); return answer; }
    bool OnMenuSelect(int item, int flags, HMENU) override { Log("MenuSelect " + N(item) + " " + N(flags)); return answer; }
    bool OnMouseMove(int x, int y, unsigned k) override { Log("MouseMove " + N(x) + " " + N(y) + " " + N(k)); return answer; }
    bool OnLButtonDown(int x, int y, unsigned k) override { Log("LDown " + N(x) + " " + N(y) + " " + N(k)); return answer; }
    bool OnLButtonDblclk(int x, int y, unsigned k) override { Log("LDbl " + N(x) + " " + N(y) + " " + N(k)); return answer; }
    bool OnLButtonUp(int x, int y, unsigned k) override { Log("LUp " + N(x) + " " + N(y) + " " + N(k)); return answer; }
    bool OnRButtonDown(int x, int y, unsigned k) override { Log("RDown " + N(x) + " " + N(y) + " " + N(k)); return answer; }
    bool OnCaptureChanged(ovWindow w) override { Log(std::string("CaptureChanged ") + (w.Handle() ? "to" : "none")); return answer; }
    bool OnKeyDown(WPARAM vk, LPARAM) override { Log("KeyDown " + N(static_cast<long long>(vk))); return answer; }
    bool OnKeyUp(WPARAM vk, LPARAM) override { Log("KeyUp " + N(static_cast<long long>(vk))); return answer; }
    bool OnChar(WPARAM ch, LPARAM) override { Log("Char " + N(static_cast<long long>(ch))); return answer; }
    bool OnHScroll(int code) override { Log("HScroll " + N(code)); return answer; }
    bool OnMouseWheel(int delta, int x, int y, WPARAM) override { Log("Wheel " + N(delta) + " " + N(x) + " " + N(y)); return answer; }
    bool OnNotify(int id, NMHDR* h) override { Log("Notify " + N(id) + " " + N(h->code)); return answer; }
    bool OnTimer(WPARAM id) override { Log("Timer " + N(static_cast<long long>(id))); return answer; }
    bool OnDrawItem(DRAWITEMSTRUCT* d) override { Log("DrawItem " + N(d->CtlID)); return answer; }
    bool OnUserMessage(UINT msg, WPARAM, LPARAM lParam, int* handled) override
    {
        Log("User " + N(msg - WM_USER) + (lParam && msg == WM_USER + 107 ? std::string(" ") + reinterpret_cast<const char*>(lParam) : ""));
        *handled = userFlag;
        return answer;
    }
    bool OnQueryEndSession(LPARAM, LRESULT* result) override { *result = 1; Log("QueryEnd"); return answer; }
};

// A sub-controller that answers reflected commands with a chosen status.
class StatusSub : public WinSubController
{
public:
    int status = 1;
    int reflected = 0;
    bool OnReflectCommand(HWND, int, int, int* s) override
    {
        ++reflected;
        *s = status;
        return false;   // ignored: only the status counts
    }
    bool OnReflectDrawItem(DRAWITEMSTRUCT*, int* s) override { ++reflected; *s = status; return true; }
    bool OnReflectMeasureItem(MEASUREITEMSTRUCT* m, int* s) override
    {
        ++reflected;
        m->itemHeight = 17;
        *s = status;
        return true;
    }
};

class WinCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApp();
        RegisterTestClass();
        TakePendingException();
    }

    HWND MakeWindow(Recorder& r, const std::string& title = "Main", bool visible = true)
    {
        WinMaker maker(kClass, nullptr);
        if (visible)
            maker.ModifyStyle(0, WS_VISIBLE);
        maker.SetPosition(10, 10);
        maker.SetSize(300, 200);
        HWND h = maker.Create(&r, title);
        windows.push_back(h);
        return h;
    }

    void TearDown() override
    {
        for (HWND h : windows)
            DestroyWindow(h);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<HWND> windows;
};

TEST_F(WinCoreTest, CreateBindsTheControllerBeforeOnCreateRuns)
{
    Recorder r;
    HWND h = MakeWindow(r, "Score");
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(r._h.Handle(), h);
    ASSERT_FALSE(r.calls.empty());
    EXPECT_EQ(r.calls.front(), "Create Score bound");
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(ovWindow(h).GetText(), "Score");
}

TEST_F(WinCoreTest, CreateOfAnUnknownClassFails)
{
    Recorder r;
    WinMaker maker("NoSuchClass", nullptr);
    try
    {
        maker.Create(&r, "x");
        FAIL();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Internal error: Window Creation Failed.");
    }
    WindowClassDef again(kClass, nullptr);
    EXPECT_THROW(again.Register(), std::runtime_error);
}

TEST_F(WinCoreTest, MakerDefaultsAndChildMaker)
{
    WinMaker maker("X", nullptr);
    EXPECT_EQ(maker._style, 0x00CF0000u);
    EXPECT_EQ(maker._x, CW_USEDEFAULT);
    EXPECT_EQ(maker._width, CW_USEDEFAULT);
    EXPECT_EQ(maker._y, 0);
    Recorder r;
    HWND parent = MakeWindow(r);
    ovChildMaker child("BUTTON", ovWindow(parent), 42);
    EXPECT_EQ(child._style, static_cast<DWORD>(WS_CHILD));
    EXPECT_EQ(child._parent, parent);
    HWND button = child.CreateControl("&Go");
    EXPECT_EQ(GetWindowLongPtr(button, GWL_ID), 42);
    EXPECT_EQ(GetParent(button), parent);
    EXPECT_EQ(GetDlgItem(parent, 42), button);
    ovChildMaker orphan("BUTTON", ovWindow(), 1);
    EXPECT_THROW(orphan.CreateControl("x"), std::logic_error);
}

// Each row: a message, its parameters, the handler line it must produce and
// whether Dispatch reports it handled when the handler answers true.
struct DispatchCase
{
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* call;   // "" when no handler may run
    bool handled;
};

TEST_F(WinCoreTest, DispatchUnpacksEachMessageIntoItsHandler)
{
    const DispatchCase cases[] = {
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "Size 640 480 2", true},
        {WM_COMMAND, MAKEWPARAM(4107, 0), 0, "Command 4107 0", true},
        {WM_COMMAND, MAKEWPARAM(12, 1), 0, "Command 12 1", true},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 300), "LDown -5 300 5", true},
        {WM_MOUSEMOVE, 0, MAKELPARAM(7, -2), "MouseMove 7 -2 0", true},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<unsigned>(-240)), MAKELPARAM(100, 200), "Wheel -240 100 200", true},
        {WM_HSCROLL, MAKEWPARAM(5, 77), 0, "HScroll 5", true},
        {WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0, "Activate 1 1", true},
        {WM_INITMENUPOPUP, 0, MAKELPARAM(3, 0), "InitPopup 3", true},
        {WM_INITMENUPOPUP, 0, MAKELPARAM(2, 1), "InitSysPopup 2", true},
        {WM_MENUSELECT, MAKEWPARAM(0xFFFF, 0xFFFF), 0, "MenuSelect 65535 65535", true},
        {WM_TIMER, 1, 0, "Timer 1", true},
        {WM_KEYDOWN, 'A', 0, "KeyDown 65", true},
        {WM_CHAR, 'a', 0, "Char 97", true},
        // not in the table: default handling
        {WM_SETCURSOR, 0, 0, "", false},
        {WM_MOUSEHWHEEL, MAKEWPARAM(0, 120), 0, "", false},
        // registered messages: handled, no handler
        {0xC0C8, 0, 0, "", true},
        {0x6001, 0, 0, "", true},
    };
    Recorder r;
    HWND h = MakeWindow(r, "Main", false);
    for (const auto& c : cases)
    {
        r.calls.clear();
        LRESULT result = 99;
        bool handled = r.Dispatch(c.msg, c.wParam, c.lParam, &result);
        SCOPED_TRACE(c.msg);
        EXPECT_EQ(handled, c.handled);
        if (*c.call)
        {
            ASSERT_EQ(r.calls.size(), 1u);
            EXPECT_EQ(r.calls[0], c.call);
        }
        else
            EXPECT_TRUE(r.calls.empty());
        if (c.msg > kLastUserMessage)
        {
            EXPECT_EQ(result, 0);
        }
    }
    (void)h;
}

TEST_F(WinCoreTest, UserMessagesCountOnlyWithTheFlagSet)
{
    Recorder r;
    MakeWindow(r, "Main", false);
    LRESULT result = 0;
    r.userFlag = 0;
    EXPECT_FALSE(r.Dispatch(WM_USER + 5, 0, 0, &result));
    r.userFlag = 1;
    EXPECT_TRUE(r.Dispatch(WM_USER + 5, 0, 0, &result));
    r.answer = false;
    EXPECT_FALSE(r.Dispatch(WM_USER + 5, 0, 0, &result));
    EXPECT_EQ(r.calls.back(), "User 5");
    EXPECT_EQ(SendMessage(r._h.Handle(), WM_USER + 5, 0, 0), 0);
}

TEST_F(WinCoreTest, CloseIsAlwaysHandledAndTheWindowStays)
{
    Recorder r;
    r.answer = false;
    HWND h = MakeWindow(r);
    LRESULT result = 0;
    EXPECT_TRUE(r.Dispatch(WM_CLOSE, 0, 0, &result));
    // A real close request from the window system ends in OnClose too.
    EXPECT_FALSE(WidgetOf(h)->close());
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(r.calls.back(), "Close");
}

TEST_F(WinCoreTest, ReflectionStatusDecidesWhoAnswers)
{
    Recorder r;
    HWND parent = MakeWindow(r);
    ovChildMaker maker("BUTTON", ovWindow(parent), 20);
    ovSimpleControl button(maker.CreateControl("OK"));
    StatusSub sub;
    button.Subclass(&sub);
    EXPECT_EQ(sub._h.Handle(), button.Handle());
    struct Row
    {
        int status;
        bool handled;
        bool parentRan;
    } rows[] = {{0, true, true}, {1, true, true}, {2, false, false}};
    for (auto row : rows)
    {
        SCOPED_TRACE(row.status);
        sub.status = row.status;
        r.calls.clear();
        LRESULT result = 5;
        bool handled = r.Dispatch(WM_COMMAND, MAKEWPARAM(20, BN_CLICKED), HandleToLParam(button.Handle()), &result);
        // status 0: consumed by the child; 1: the parent's own handler answers
        EXPECT_EQ(handled, row.status != 2);
        EXPECT_EQ(!r.calls.empty(), row.status == 1);
    }
    // No sub-controller: the parent's handler runs.
    button.Unsubclass();
    r.calls.clear();
    LRESULT result = 0;
    EXPECT_TRUE(r.Dispatch(WM_COMMAND, MAKEWPARAM(20, BN_CLICKED), HandleToLParam(button.Handle()), &result));
    EXPECT_EQ(r.calls.back(), "Control 20 0");
}

TEST_F(WinCoreTest, DrawAndMeasureItemsAreReflectedByControlId)
{
    Recorder r;
    HWND parent = MakeWindow(r);
    ovChildMaker maker("BUTTON", ovWindow(parent), 30);
    ovSimpleControl button(maker.CreateControl(""));
    StatusSub sub;
    sub.status = 0;
    button.Subclass(&sub);
    DRAWITEMSTRUCT item;
    item.CtlID = 30;
    LRESULT result = 0;
    r.calls.clear();
    EXPECT_TRUE(r.Dispatch(WM_DRAWITEM, 30, reinterpret_cast<LPARAM>(&item), &result));
    EXPECT_TRUE(r.calls.empty());   // consumed by the button's sub-controller
    // A menu item (id 0) finds no child and goes to the parent's handler.
    item.CtlID = 0;
    EXPECT_TRUE(r.Dispatch(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item), &result));
    EXPECT_EQ(r.calls.back(), "DrawItem 0");
    // WM_MEASUREITEM reaching a window of our own classes is never dispatched.
    MEASUREITEMSTRUCT measure;
    int before = sub.reflected;
    SendMessage(parent, WM_MEASUREITEM, 30, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(sub.reflected, before);
    EXPECT_EQ(measure.itemHeight, 0u);
}

TEST_F(WinCoreTest, UnsubclassAfterTheControlIsGoneDoesNothing)
{
    Recorder r;
    HWND parent = MakeWindow(r);
    ovChildMaker maker("BUTTON", ovWindow(parent), 31);
    ovSimpleControl button(maker.CreateControl("x"));
    StatusSub sub;
    button.Subclass(&sub);
    DestroyWindow(button.Handle());
    EXPECT_FALSE(IsWindow(button.Handle()));
    button.Unsubclass();
    ovWindow empty;
    EXPECT_EQ(empty.GetText(), "");
    ovChildMaker labelMaker("STATIC", ovWindow(parent), 32);
    EXPECT_EQ(ovWindow(labelMaker.CreateControl("")).GetText(), "");
}

TEST_F(WinCoreTest, PumpReturnsTheQuitCode)
{
    PostQuitMessage(3);
    MessageLoop loop;
    EXPECT_EQ(loop.Pump(), 3);
}

class Thrower : public Recorder
{
public:
    NestedLoop* nested = nullptr;
    bool OnTimer(WPARAM id) override
    {
        KillTimer(_h.Handle(), id);
        if (id == 1)
            throw std::runtime_error("timer failed");
        if (id == 2 && nested)
        {
            // A handler opens a nested loop; the inner handler throws.
            SetTimer(_h.Handle(), 1, 1);
            nested->Exec();
            Log("not reached");
        }
        return true;
    }
};

TEST_F(WinCoreTest, AHandlersExceptionLeavesThePumpAfterEveryLoopEnds)
{
    Thrower t;
    HWND h = MakeWindow(t);
    SetTimer(h, 1, 1);
    MessageLoop loop;
    try
    {
        loop.Pump();
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "timer failed");
    }
    NestedLoop nested;
    t.nested = &nested;
    SetTimer(h, 2, 1);
    EXPECT_THROW(loop.Pump(), std::runtime_error);
    EXPECT_EQ(LoopDepth(), 0);
    for (auto& c : t.calls)
        EXPECT_NE(c, "not reached");
}

TEST_F(WinCoreTest, PostedTextFromAnotherThreadArrivesAsAnOwnedCopy)
{
    Recorder r;
    r.userFlag = 1;
    HWND h = MakeWindow(r);
    std::thread worker([h] {
        std::string name = "File_Save";
        PostMessageText(h, WM_USER + 107, 0, name);
        name.assign("overwritten");   // the worker's own memory changes at once
        PostMessage(h, WM_USER + 101, 0, 0);
    });
    worker.join();
    QCoreApplication::processEvents();
    auto at = [&](const std::string& s) { return std::find(r.calls.begin(), r.calls.end(), s) - r.calls.begin(); };
    ASSERT_LT(at("User 107 File_Save"), static_cast<long>(r.calls.size()));
    EXPECT_LT(at("User 107 File_Save"), at("User 101"));
    // A message posted to a window that is gone by then is dropped.
    PostMessage(h, WM_USER + 102, 0, 0);
    DestroyWindow(h);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::find(r.calls.begin(), r.calls.end(), "User 102"), r.calls.end());
}

TEST_F(WinCoreTest, SyntheticMouseAndKeysReachTheControllerAsMessages)
{
    Recorder r;
    HWND h = MakeWindow(r);
    QWidget* w = WidgetOf(h);
    w->activateWindow();
    w->setFocus();
    r.calls.clear();
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 25));
    QTest::mouseClick(w, Qt::RightButton, Qt::ControlModifier, QPoint(3, 4));
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(41, 26));
    QTest::keyClick(w, Qt::Key_A);
    QTest::keyClick(w, Qt::Key_F5);
    auto has = [&](const std::string& s) {
        return std::find(r.calls.begin(), r.calls.end(), s) != r.calls.end();
    };
    EXPECT_TRUE(has("LDown 40 25 5"));
    EXPECT_TRUE(has("LUp 40 25 4"));
    EXPECT_TRUE(has("LDbl 41 26 1"));
    EXPECT_TRUE(has("RDown 3 4 10"));
    EXPECT_TRUE(has("KeyDown 65"));
    EXPECT_TRUE(has("Char 97"));
    EXPECT_TRUE(has("KeyUp 65"));
    EXPECT_TRUE(has("KeyDown 116"));
}

TEST_F(WinCoreTest, ClickingARealButtonSendsItsCommandToTheParent)
{
    Recorder r;
    HWND parent = MakeWindow(r);
    ovChildMaker maker("BUTTON", ovWindow(parent), 44);
    maker.ModifyStyle(0, WS_VISIBLE);
    maker.SetPosition(5, 5);
    maker.SetSize(80, 25);
    HWND button = maker.CreateControl("&Apply");
    r.calls.clear();
    QTest::mouseClick(WidgetOf(button), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_FALSE(r.calls.empty());
    EXPECT_EQ(r.calls.back(), "Control 44 0");
    // A sub-controller that consumes the click: the parent hears nothing.
    ovSimpleControl control(button);
    StatusSub sub;
    sub.status = 0;
    control.Subclass(&sub);
    r.calls.clear();
    QTest::mouseClick(WidgetOf(button), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(sub.reflected, 1);
    control.Unsubclass();
}

// A sub-controller that swallows left clicks on its control.
class ClickEater : public WinSubController
{
public:
    int eaten = 0;
    bool OnLButtonDown(int, int, unsigned) override { ++eaten; return true; }
    bool OnLButtonUp(int, int, unsigned) override { return true; }
};

TEST_F(WinCoreTest, ASubclassedControlHandlesItsOwnMouseFirst)
{
    Recorder r;
    HWND parent = MakeWindow(r);
    ovChildMaker maker("BUTTON", ovWindow(parent), 45);
    maker.ModifyStyle(0, WS_VISIBLE);
    maker.SetSize(80, 25);
    ovSimpleControl button(maker.CreateControl("Eat"));
    ClickEater eater;
    button.Subclass(&eater);
    r.calls.clear();
    QTest::mouseClick(WidgetOf(button.Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(eater.eaten, 1);
    EXPECT_TRUE(r.calls.empty());   // the button never saw the click
    button.Unsubclass();
    QTest::mouseClick(WidgetOf(button.Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(eater.eaten, 1);
    EXPECT_EQ(r.calls.back(), "Control 45 0");
}

TEST_F(WinCoreTest, CaptureMovesAndTheLoserHears)
{
    Recorder a, b;
    ovWindow wa(MakeWindow(a)), wb(MakeWindow(b));
    a._h.CaptureMouse();
    EXPECT_EQ(GetCapture(), wa.Handle());
    a.calls.clear();
    b._h.CaptureMouse();
    EXPECT_EQ(a.calls.back(), "CaptureChanged to");
    // Releasing without holding it only counts down.
    a._h.ReleaseMouse();
    EXPECT_EQ(a._h.CaptureCount(), 0);
    a._h.ReleaseMouse();
    EXPECT_EQ(a._h.CaptureCount(), -1);
    EXPECT_EQ(GetCapture(), wb.Handle());
    b._h.ReleaseMouse();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(b.calls.back(), "CaptureChanged none");
}

TEST_F(WinCoreTest, TimersArriveAsTimerMessagesUntilKilled)
{
    Recorder r;
    HWND h = MakeWindow(r);
    SetTimer(h, 7, 1);
    NestedLoop loop;
    QTimer::singleShot(30, [&] { loop.Quit(0); });
    loop.Exec();
    KillTimer(h, 7);
    EXPECT_NE(std::find(r.calls.begin(), r.calls.end(), "Timer 7"), r.calls.end());
}

TEST_F(WinCoreTest, StylesAndVisibility)
{
    Recorder r;
    HWND h = MakeWindow(r);
    ovWindow w(h);
    w.ModifyStyle(0, WS_TABSTOP);
    EXPECT_TRUE(GetWindowLongPtr(h, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(GetWindowLongPtr(h, GWL_STYLE) & WS_VISIBLE);
    w.ModifyStyle(WS_TABSTOP, 0);
    EXPECT_FALSE(GetWindowLongPtr(h, GWL_STYLE) & WS_TABSTOP);
    w.Destroy();
    EXPECT_TRUE(w.IsNull());
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 0);
}

}  // namespace
