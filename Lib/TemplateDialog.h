// TemplateDialog.h: the in-memory dialog template every dialog starts from:
// a 4096-byte block holding the dialog header (style, no items, caption and
// font) in the dialog manager's byte layout, little-endian. The controls are
// made later in code; the host takes only the caption and whether the dialog
// can be resized from it.
#pragma once

#include "Lib/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// A menu or window class in a template: none, a 16-bit ordinal, or a name.
struct TemplateName
{
    int ordinal = -1;    // >= 0: written as 0xFFFF and the ordinal
    std::string name;    // else a non-empty name is written as UTF-16
};

class TemplateDialog
{
public:
    static constexpr size_t kBlockSize = 4096;
    static constexpr DWORD kResizableStyle = 0x90C40000;   // popup, visible, caption, thick frame
    static constexpr DWORD kFixedStyle = 0x90C00080;       // popup, visible, caption, modal frame
    static constexpr DWORD DS_SETFONT = 0x40;

    // Fills a zeroed block of `blockSize` bytes. Throws when the caption or
    // names do not fit in it.
    void Build(size_t blockSize, int x, int y, int width, int height, DWORD style, DWORD exStyle,
               const TemplateName& menu, const TemplateName& windowClass, const std::string& caption,
               const std::string& faceName, int pointSize);
    // The dialogs' template: 4096 bytes, no menu or class, "MS Sans Serif" 8.
    void Create(const std::string& caption, bool resizable);
    void Free();

    const std::vector<std::uint8_t>& Bytes() const { return _block; }
    // Where item templates would follow: behind the header, a multiple of 4.
    size_t End() const { return _end; }
    bool IsBuilt() const { return !_block.empty(); }
    DWORD Style() const;
    // The caption read back from the block, Windows-1252.
    std::string Caption() const;

private:
    std::vector<std::uint8_t> _block;
    size_t _end = 0;
};

// Windows-1252 text to UTF-16 code units appended to `out`; returns the
// number of units plus one (for the terminating zero).
size_t AnsiToWide(const std::string& text, std::vector<std::uint16_t>& out);
