// Bitmap.h: a picture of the program's data, for buttons and statics. A name
// with an extension (".bmp") finds the program's own drawing of the same
// stem: "pictures/<stem>.svg", ".png" or ".bmp" in the data folder, or the
// file in the bitmaps folder of the user's configuration. The note-value
// pictures ("notenwert<n>", "notenwertP<n>") are drawn from the music font
// when no such file exists.
#pragma once

#include <memory>
#include <string>

class QPixmap;

class ovBitmap
{
public:
    ovBitmap();
    ~ovBitmap();
    ovBitmap(const ovBitmap& other);
    ovBitmap& operator=(const ovBitmap& other);
    // A picture drawn by the program (palette buttons, symbol pictures).
    explicit ovBitmap(const QPixmap& pixmap);

    // False (and the picture stays empty) when no file of the name is found.
    bool Load(const std::string& name);
    // printf-style name filled with the number ("notenwert%d.bmp", 3).
    bool LoadFormat(const char* format, int number);
    bool IsNull() const;
    int Width() const;
    int Height() const;
    const QPixmap* Pixmap() const { return _pixmap.get(); }

private:
    std::shared_ptr<QPixmap> _pixmap;
};
