// AboutDialog.h: the program's name, version and build beside its picture;
// opened with Shift held it also offers the system information.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/Dialog.h"

#include <string>

class DlgAbout : public TDialog<DlgAbout>
{
public:
    DlgAbout();
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;

    bool ShiftWasDown() const { return _shift; }
    // "1.1", "1.0": major and minor number without the zeros at the end,
    // keeping one digit after the point.
    static std::string VersionText(int major, int minor);
    // The block the "sys" button shows, one item a line.
    static std::string SystemInformation();

private:
    ovBitmap _picture;
    bool _shift = false;
};
