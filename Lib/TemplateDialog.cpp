// TemplateDialog.cpp: the dialog template's bytes.
#include "Lib/TemplateDialog.h"

#include "core/text/CodePage.h"

#include <stdexcept>

namespace {

class Writer
{
public:
    explicit Writer(std::vector<std::uint8_t>& block) : _block(block) {}

    void U16(std::uint16_t v)
    {
        Need(2);
        _block[_pos++] = static_cast<std::uint8_t>(v & 0xFF);
        _block[_pos++] = static_cast<std::uint8_t>(v >> 8);
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Wide(const std::string& text)
    {
        std::vector<std::uint16_t> units;
        AnsiToWide(text, units);
        for (auto u : units)
            U16(u);
        U16(0);
    }
    void Name(const TemplateName& n)
    {
        if (n.ordinal >= 0)
        {
            U16(0xFFFF);
            U16(static_cast<std::uint16_t>(n.ordinal));
        }
        else if (!n.name.empty())
            Wide(n.name);
        else
            U16(0);
    }
    size_t Pos() const { return _pos; }

private:
    void Need(size_t n)
    {
        if (_pos + n > _block.size())
            throw std::length_error("The dialog title does not fit into its template.");
    }
    std::vector<std::uint8_t>& _block;
    size_t _pos = 0;
};

}  // namespace

size_t AnsiToWide(const std::string& text, std::vector<std::uint16_t>& out)
{
    size_t before = out.size();
    for (unsigned char c : text)
        out.push_back(static_cast<std::uint16_t>(ByteToUnicode(c)));
    return out.size() - before + 1;
}

void TemplateDialog::Build(size_t blockSize, int x, int y, int width, int height, DWORD style, DWORD exStyle,
                           const TemplateName& menu, const TemplateName& windowClass,
                           const std::string& caption, const std::string& faceName, int pointSize)
{
    _block.assign(blockSize, 0);
    Writer w(_block);
    w.U32(faceName.empty() ? style : (style | DS_SETFONT));
    w.U32(exStyle);
    w.U16(0);   // no items: the window manager makes the controls
    w.U16(static_cast<std::uint16_t>(x));
    w.U16(static_cast<std::uint16_t>(y));
    w.U16(static_cast<std::uint16_t>(width));
    w.U16(static_cast<std::uint16_t>(height));
    w.Name(menu);
    w.Name(windowClass);
    w.Wide(caption);
    if (!faceName.empty())
    {
        w.U16(static_cast<std::uint16_t>(pointSize));
        w.Wide(faceName);
    }
    _end = (w.Pos() + 3) & ~static_cast<size_t>(3);
}

void TemplateDialog::Create(const std::string& caption, bool resizable)
{
    Build(kBlockSize, 0, 0, 0, 0, resizable ? kResizableStyle : kFixedStyle, 0, {}, {}, caption,
          "MS Sans Serif", 8);
}

void TemplateDialog::Free()
{
    _block.clear();
    _block.shrink_to_fit();
    _end = 0;
}

DWORD TemplateDialog::Style() const
{
    if (_block.size() < 4)
        return 0;
    return static_cast<DWORD>(_block[0] | (_block[1] << 8) | (_block[2] << 16) |
                              (static_cast<DWORD>(_block[3]) << 24));
}

std::string TemplateDialog::Caption() const
{
    if (_block.size() < 22)
        return {};
    // Skip the menu and class fields (each 0, an ordinal or a name).
    size_t pos = 18;
    for (int field = 0; field < 2; ++field)
    {
        std::uint16_t first = static_cast<std::uint16_t>(_block[pos] | (_block[pos + 1] << 8));
        if (first == 0xFFFF)
            pos += 4;
        else
        {
            while (pos + 1 < _block.size() && (_block[pos] | _block[pos + 1]))
                pos += 2;
            pos += 2;
        }
    }
    std::string caption;
    while (pos + 1 < _block.size())
    {
        char32_t unit = static_cast<char32_t>(_block[pos] | (_block[pos + 1] << 8));
        if (unit == 0)
            break;
        int byte = UnicodeToByte(unit);
        caption += static_cast<char>(byte < 0 ? '?' : byte);
        pos += 2;
    }
    return caption;
}
