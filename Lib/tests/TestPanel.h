// TestPanel.h: a plain window of the window core with named controls in one
// row, for tests of controls through real widgets: it relays out on size
// and records the control and user messages that reach it.
#pragma once

#include "Lib/WinMaker.h"
#include "Lib/WindowManager.h"
#include "Lib/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TestPanel : public WinController, public WindowManager
{
public:
    std::vector<std::string> heard;   // "click <id> <code>", "user <n> <wParam>"
    bool OnSize(int, int, int) override
    {
        RelayoutToClient();
        return true;
    }
    bool OnControl(ovWindow, int id, int code) override
    {
        heard.push_back("click " + std::to_string(id) + " " + std::to_string(code));
        return true;
    }
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM, int* handled) override
    {
        heard.push_back("user " + std::to_string(msg - WM_USER) + " " + std::to_string(wParam));
        *handled = 1;
        return true;
    }
};

// Opens the panel with a row box for the test's controls; Finish lays them out.
class TestPanelFixture : public ::testing::Test
{
protected:
    TestPanelFixture(int width, int height) : _width(width), _height(height) {}
    void SetUp() override
    {
        EnsureQtApp();
        if (!WindowClassDef::IsRegistered("TestPanelClass"))
            WindowClassDef("TestPanelClass", nullptr).Register();
        WinMaker maker("TestPanelClass", nullptr);
        maker.ModifyStyle(0, WS_VISIBLE);
        maker.SetSize(_width, _height);
        panel._window = ovWindow(maker.Create(&panel, "Panel"));
        panel._buttonKind = 0;
        panel.BeginLayout();
        panel.BeginHBox(10, 10);
    }
    void Finish()
    {
        panel.EndBox();
        panel.Layout();
        panel.RelayoutToClient();
    }
    void TearDown() override { DestroyWindow(panel._window.Handle()); }

    TestPanel panel;

private:
    int _width;
    int _height;
};
