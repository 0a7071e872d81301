// Tests of the services the window library installs: message boxes, file
// dialogs, window pictures, the log window and the top-level window for core.
#include "Lib/WinMaker.h"
#include "Lib/WindowServices.h"
#include "Lib/tests/QtTestApp.h"

#include "core/app/AppSettings.h"
#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/files/FileDialog.h"
#include "layout/xdc/FontFamilies.h"
#include "layout/xdc/ImageReader.h"
#include "layout/xdc/MemoryDevices.h"
#include "layout/xdc/XDC.h"
#include "platform/UiServices.h"
#include "testing/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class WindowServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApp();
        InstallWindowServices();
    }
    void TearDown() override { RemoveWindowServices(); }

    // Runs `fn` on the modal widget once it is up.
    template <class Widget>
    void OnModal(std::function<void(Widget*)> fn)
    {
        QTimer::singleShot(0, [fn] {
            if (auto* w = qobject_cast<Widget*>(QApplication::activeModalWidget()))
                fn(w);
        });
    }
    TempFolder folder;
};

TEST_F(WindowServicesTest, MessageBoxesAnswerWithTheButtonPressed)
{
    OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    EXPECT_EQ(TheUi().ShowMessage("Save?", "Tavrin", MessageButtons::YesNoCancel, MessageIcon::Question,
                                  MessageAnswer::Yes),
              MessageAnswer::No);
    OnModal<QMessageBox>([](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(TheUi().ShowMessage("Go on?", "Tavrin", MessageButtons::OkCancel, MessageIcon::None,
                                  MessageAnswer::Ok),
              MessageAnswer::Cancel);
}

TEST_F(WindowServicesTest, TheFileDialogGivesTheChosenPath)
{
    TempFolder::Write(folder / "song.tvn", "x");
    std::string wanted = (folder / "song.tvn").string();
    OnModal<QFileDialog>([wanted](QFileDialog* d) {
        d->selectFile(QString::fromStdString(wanted));
        QMetaObject::invokeMethod(d, "accept");
    });
    FileDialog dialog;
    dialog._folder = folder.Path().string();
    dialog.AddFilter("Tavrin", "*.tvn");
    ASSERT_TRUE(dialog.Run());
    EXPECT_EQ(dialog.GetPath(), wanted);
    OnModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    FileDialog cancelled;
    EXPECT_FALSE(cancelled.Run());
}

TEST_F(WindowServicesTest, TheDrawingServicesAreInstalledAndRemoved)
{
    EXPECT_TRUE(HasMemoryDeviceFactory());
    auto device = MakeMemoryDevice(20, 10);
    EXPECT_NE(device, nullptr);
    RemoveWindowServices();
    EXPECT_FALSE(HasMemoryDeviceFactory());
    InstallWindowServices();
}

TEST_F(WindowServicesTest, AWindowPictureIsWrittenAt96Dpi)
{
    if (!WindowClassDef::IsRegistered("PictureTestClass"))
        WindowClassDef("PictureTestClass", nullptr).Register();
    WinController controller;
    WinMaker maker("PictureTestClass", nullptr);
    maker.SetSize(120, 80);
    maker.ModifyStyle(0, WS_VISIBLE);
    ovWindow window(maker.Create(&controller, "Picture"));
    std::string file = (folder / "window.png").string();
    ASSERT_TRUE(CaptureWindow(&window, file));
    QImage image(QString::fromStdString(file));
    EXPECT_EQ(image.width(), 120);
    EXPECT_EQ(image.height(), 80);
    EXPECT_EQ(image.dotsPerMeterX(), 3780);
    ovWindow gone;
    std::string error;
    EXPECT_FALSE(GrabWindowPicture(&gone, file, &error));
    EXPECT_EQ(error, "The window does not exist.");
    window.Destroy();
}

TEST_F(WindowServicesTest, TheLogWindowShowsTracedText)
{
    OpenLogWin();
    LogWindow* log = LogWindow::Current();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(GetLogWin(), log);
    Trace("first line %d\n", 1);
    Trace("second line\n");
    EXPECT_NE(log->EditText().find("first line 1"), std::string::npos);
    EXPECT_NE(log->EditText().find("second line"), std::string::npos);
    // Closing it unregisters it and remembers it closed; tracing goes on without it.
    AppSettings::_logWinOpen = true;
    SendMessage(log->_h.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(GetLogWin(), nullptr);
    EXPECT_FALSE(AppSettings::_logWinOpen);
    Trace("after close\n");
}

TEST_F(WindowServicesTest, TheAppWindowMovesTheWindowAndForwardsCommands)
{
    if (!WindowClassDef::IsRegistered("AppWindowTestClass"))
        WindowClassDef("AppWindowTestClass", nullptr).Register();
    struct Main : WinController
    {
        std::string command;
        bool OnUserMessage(UINT msg, WPARAM, LPARAM lParam, int* handled) override
        {
            if (msg == WM_USER + 107)
                command = reinterpret_cast<const char*>(lParam);
            *handled = 1;
            return true;
        }
    } controller;
    WinMaker maker("AppWindowTestClass", nullptr);
    maker.SetSize(200, 100);
    HWND h = maker.Create(&controller, "Main");
    WinAppWindow app(h);
    app.MoveTo(30, 40);
    EXPECT_EQ(app.GetScreenRect().left, 30);
    EXPECT_EQ(app.GetScreenRect().top, 40);
    EXPECT_FALSE(app.IsMaximized());
    app.ExecuteCommand("File_Open");
    EXPECT_EQ(controller.command, "File_Open");
    DestroyWindow(h);
}

}  // namespace
